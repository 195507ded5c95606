// A saved view and its 134-byte stored form (.VEW).
#pragma once
#include <cstdint>

#include "geometry/world_coords.h"

struct ViewRecord {
  char viewName[32];  // at most 31 characters
  char mapName[42];   // at most 41 characters
  WRect rect;
  int32_t bitmapMarker;  // -1 no view, 0 the whole-world view
  int32_t inUserFolder;  // 1 = the file lies in the user's VIEWS folder
  int32_t thirdFlag;
  char fileName[32];  // at most 31 characters
  int16_t volume;
  int32_t dirRef;
};

constexpr int kViewRecordSize = 134;

// The stored 134 bytes to memory; the one-byte flags are sign-extended.
void ViewRecordFromDisk(const uint8_t* in, ViewRecord* v);

// Memory to the stored 134 bytes; the flags are stored as their low bytes.
void ViewRecordToDisk(const ViewRecord& v, uint8_t* out);
