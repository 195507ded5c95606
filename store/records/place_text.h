// Census places: the name of the place an object lies in, from a place
// object of the "Places" layer on the object's own map (by its place field)
// or on the map "CENSUS" (by the code in its ObjectID), and the small cache
// that keeps the texts of the list rows around the last row asked for.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_id.h"
#include "toolbox/files/buffered_file.h"

constexpr i32 kPlaceCacheEntries = 80;
constexpr i32 kPlaceTextSize = 64;  // a cache entry's text; longer texts are not kept
// What a place text may need: a full name (prefix, blank, name) and ", ...".
constexpr i32 kPlaceTextBufferSize = 261;

// The census place code in an ID's text form (digits 12-16 after two state
// digits); -1 when it holds none.
i32 PlaceCodeFromObjectID(const ObjectID& id, i32* code);

// The full name of the place object with that code (out holds
// kPlaceTextBufferSize bytes); out is left as it was when none is found. The caller's .OBJ file is selected again at
// the end.
i32 FindPlaceName(i32 mapID, i32 layerID, i32 code, char* out, WRect rect);

void ClearPlaceTextCache();                                            // every entry empty (the base row stays)
i32 LookUpPlaceText(i32 code, WRect rect, i32 row, char* out);         // 1 and the text on a hit
void StorePlaceText(i32 code, WRect rect, i32 row, const char* text);  // keeps the text for the row

// The place text of an object for a list row; the column text of a list
// (the map's name on the Places layer itself); out holds kPlaceTextBufferSize bytes.
i32 GetObjectPlaceText(i32 mapID, i32 layerID, BufferedFile* objFile, i32 position, char* out, i32 row);
i32 GetPlaceColumnText(i32 mapID, i32 layerID, BufferedFile* objFile, i32 position, char* out, i32 row);
