// The layer table's row and its stored forms: the 88-byte record of
// LAYERS2.VDN, DEFAULTS.VDN and .LNX lists, and the 84-byte record of the
// older LAYERS.VDN (read only).
#pragma once
#include <cstdint>

#include "store/records/object_types.h"

struct LayerRecord {
  char name[32];          // at most 31 characters
  int32_t layerID;        // run ID, 1000 upward
  uint8_t alternateFont;  // index into the alternate fonts, 100 = none; not saved
  uint8_t showMode;       // 0 hidden, 1 between limits, 2 always, 3 always with names
  int32_t lowScale;
  int32_t highScale;
  int32_t nameScale;
  int32_t dotScale;
  int32_t flags;      // bit 0 no deletion, bit 1 not in the legend
  int32_t lockState;  // 0-3
  int32_t temporary;
  ObjectGraphics defaultGraphics;
  int16_t commonGraphics;
  char defaultCFCC[4];  // 3 characters
  int32_t searchFlag;
  int32_t workingFlag;
  int16_t savedSearchFlag;
  int16_t groupMark;
  uint8_t colour[3];  // red, green, blue
};

constexpr int kLayerRecordSize = 88;
constexpr int kOldLayerRecordSize = 84;

// The stored 88 bytes to a zeroed record (alternate font and group mark 0).
void LayerRecordFromDisk(const uint8_t* in, LayerRecord* rec);

// The stored 84 bytes of the older form; its colour is 0, 0, 0.
void LayerRecordFromOldDisk(const uint8_t* in, LayerRecord* rec);

// The record to its stored 88 bytes (the two unused bytes written as 0).
void LayerRecordToDisk(const LayerRecord& rec, uint8_t* out);
