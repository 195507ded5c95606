// The map table's row and the stored records of a map folder: NAME.MAP
// (56 bytes), a layer file's .LYR image (52 bytes) and a row of
// XTRAMAPS.VDN (298 bytes).
#pragma once
#include <cstdint>

#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"

struct MapRecord {
  char name[42];  // at most 41 characters
  int32_t mapID;  // negative for the user's own map; 0 = skipped by walks
  char code[6];   // at most 5 characters, "00000" for an ordinary map
  int32_t inUse;
  int32_t searchFlag;
  int32_t workingFlag;
  uint8_t universal;  // 'Y', 'N' or 0
  int16_t mark;
  int16_t volume;
  int32_t folder;
  int32_t layerFileCount;
  Handle layerFiles;  // LayerFileRecords sorted by base name
  int32_t locked;
  int32_t indexed;
  WRect bounds;
  int16_t permissions[5];
};

struct LayerFileImage {
  char name[32];  // the layer's name, at most 31 characters
  WRect bounds;
  int32_t objectCount;  // live objects
};

constexpr int kNameDotMapSize = 56;
constexpr int kLayerFileImageSize = 52;
constexpr int kExtraMapRecordSize = 298;

// Sets the fields NAME.MAP holds to their defaults: name empty, map ID -1,
// code "00000", in use 1, search and working flags 0, universal 0.
void DefaultMapRecordHead(MapRecord* rec);

// NAME.MAP to the fields it holds (map ID -1, in use 1, the flags 0); the
// typographic apostrophe of "User's Map" becomes a plain one.
void MapRecordFromDisk(const uint8_t* in, MapRecord* rec);

// The fields NAME.MAP holds to its 56 bytes.
void MapRecordToDisk(const MapRecord& rec, uint8_t* out);

// The stored .LYR image to a zeroed memory image.
void LayerFileImageFromDisk(const uint8_t* in, LayerFileImage* img);

// The memory image to the stored 52 bytes.
void LayerFileImageToDisk(const LayerFileImage& img, uint8_t* out);

// A row of XTRAMAPS.VDN: the NAME.MAP path (at most 255 characters) and the
// map name (at most 41), each zero-padded to its field.
void MakeExtraMapRecord(const char* path, const char* mapName, uint8_t* out);
