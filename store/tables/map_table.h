// The map table: one MapRecord per map of the run, each owning a handle of
// LayerFileRecords (one per layer file of the map, sorted by base name).
// Lookups by ID and by name with the ID-to-index cache, the tests on a map,
// its bounds, the choice of the map that receives new objects, and the walk
// over one map's layer files. Adding and removing maps live in map_list.h.
#pragma once
#include "geometry/world_coords.h"
#include "store/tables/map_record.h"
#include "toolbox/memory/memory.h"

struct LayerFileRecord {
  WRect bounds;  // union of the live objects' rects, as in the .LYR
  i32 mapID;     // the owning map
  i32 layerID;   // the layer it represents
  i16 volume;    // the map folder
  i32 folder;
  char baseName[32];       // the files are base + .LYR, .SUM, .OBJ (.SM2, .FNT)
  i32 objectCount;         // live objects, as in the .LYR
  i32 importMark;          // 1 written to, 2 created by the running import
  i32 indexFlag;           // the Y/N flag of its CD-maps index line
  i32 controlNumber;       // thematic mapping by a partner while non-zero
  i32 controllingPartner;  // -1 none
  WRect controlBounds;
  Handle blockBounds;  // the .SM2 rects once read (memory order), 0 until then
};

constexpr char kUserMapName[] = "User's Map";
constexpr char kTemporaryLayerName[] = "Temporary Layer";
constexpr char kPlacesLayerName[] = "Places";
constexpr char kCensusMapName[] = "CENSUS";

// The table: a handle of MapRecords back to back and their count, for
// reading. Both change only through the functions below, which keep the
// count equal to the records the handle holds.
extern const Handle& MapList;
extern const i32& MapCount;

// Makes list (count records) the table; returns the table it replaces, the
// caller's to dispose (0 when there was none).
Handle ReplaceMapTable(Handle list, i32 count);
// Appends a copy of rec; the table is made when there is none. 0, or
// memFullErr with the table unchanged (the caller reports).
i32 AppendMapRecord(const MapRecord& rec);
// Removes the record at index and lowers the count; 0, or -1 after a report.
i32 RemoveMapRecord(i32 index);
// Keeps the first count records (the caller has moved the kept ones there).
void KeepFirstMaps(i32 count);

// The records for reading (no check). They are written only through
// EditMapAt and EditLayerFileAt, so a search for those names finds every writer.
const MapRecord* MapAt(i32 index);                                // the map at index
const LayerFileRecord* LayerFileAt(i32 mapIndex, i32 fileIndex);  // a layer file of a map
// The same records for writing.
MapRecord* EditMapAt(i32 index);
LayerFileRecord* EditLayerFileAt(i32 mapIndex, i32 fileIndex);
// The map at index (no check) becomes locked (1) or unlocked (0).
void SetMapLocked(i32 mapIndex, i32 locked);

// The map table as a record apart from the live one: the copy the Map List
// edits while the map and every other reader go on seeing the live table,
// and the table OK puts in its place. Its records share the layer-file
// handles of the live records of the same ID; a record whose ID the live
// table does not hold (a map found while the dialog is open) owns its own.
struct MapTableCopy {
  Handle maps = nullptr;
  i32 count = 0;
};
// Copies the live table's records into copy. 0, or memFullErr after a report
// naming caller (copy stays empty then).
i32 CopyMapTable(MapTableCopy* copy, const char* caller);
// The records of a copy (no check), for reading and for writing.
const MapRecord* MapCopyAt(const MapTableCopy& copy, i32 index);
MapRecord* EditMapCopyAt(const MapTableCopy& copy, i32 index);
// Appends a copy of rec; 0, or memFullErr with the copy unchanged (the caller reports).
i32 AppendMapCopyRecord(MapTableCopy* copy, const MapRecord& rec);
// Removes the record at index (later ones move up); 0, or -1 after a report.
i32 RemoveMapCopyRecord(MapTableCopy* copy, i32 index);
// The copy becomes the live table (the ID cache is rebuilt); replaced
// receives the table it replaces, the caller's to release and dispose, and
// copy is emptied.
void PutMapTableInPlace(MapTableCopy* copy, MapTableCopy* replaced);
// Frees a copy's handle, not the layer files its records share; copy is emptied.
void DisposeMapTableCopy(MapTableCopy* copy);
// Takes the record at index out of the live table with everything it holds
// (its layer files are then the caller's); 0, or -1 after a report.
i32 TakeMapRecord(i32 index, MapRecord* out);

// Lookups: an index, or -1.
i32 MapIDToIndex(i32 mapID);  // through the ID cache (absolute IDs), verified
void RebuildMapIDCache();
void DisposeMapIDCache();
void RecomputeNextMapID();             // one more than the largest absolute ID, at least 1000
i32 MapNameToIndex(const char* name);  // "User's Map" always names the user's own map
i32 MapNameExists(const char* name);
char* MapIDToName(i32 mapID, char* out);  // the name, empty when not found; returns out
i32 MapNameToID(const char* name);
i32 GetCensusMapID();      // the map named "CENSUS", or -1
i32 CensusMapHasPlaces();  // 1 when it holds a layer file of "Places"
i32 LayerIDToFileIndex(i32 mapIndex, i32 layerID);
i32 MapHasLayer(i32 mapID, i32 layerID);
// Sums object counts and counts layer files over every map (or one) and
// every layer (or one; each map then gives its first matching file).
void CountLayerObjects(i32 layerID, i32 mapID, i32* objectSum, i32* fileCount);
i32 MapHasShownLayer(i32 mapID);  // in use and holding a layer shown at the current scale

// Tests by index (no bounds check unless said).
i32 IsMapLocked(i32 mapIndex);
i32 IsIndexedMap(i32 mapIndex);
i32 IsPartnerMap(i32 mapIndex);  // a four-character code with a non-digit: a partner's signature
i32 IsPartnerMapRecord(const MapRecord& rec);
i32 MapRecordObjectCount(const MapRecord& rec);  // the live objects of its layer files
i32 IsUniversalMapRecord(const MapRecord& rec);
i32 IsUniversalMap(i32 mapIndex);  // 0 outside the table

// Bounds and extent.
WRect GetMapWRect(i32 mapIndex);  // EmptyWRect outside the table; ZeroWRect when the walk fails
WRect GetMapWRectByID(i32 mapID);
i32 MapIntersectsRect(i32 mapIndex, WRect rect);
i32 CountMapsInRect(char* outName, i32* outMapID, WRect rect, i32 includeUniversal);  // 0, 1 or 2
i32 NoMapInRect(WRect rect, i32* outMapID);

// The map that receives new objects, or -1; may run "Edit Which Map?".
i32 ChooseEditMap();
// Runs "Edit Which Map?" (dialog 4600) over the maps whose mark is
// non-zero, in table order; the chosen map's index, or -1.
i32 ChooseMapDialog(i32 rowCount);

// Calls the callback with a copy of each layer file of the map in table
// order; the first non-zero result ends the walk and is returned. An ID not
// in the table is reported and gives -1.
typedef i32 (*LayerFileProc)(LayerFileRecord file, void* data);
i32 ForEachFileInMap(i32 mapID, LayerFileProc proc, void* data);

// Every change of MapList calls it; nothing listens yet.
void NoteMapListChange();
