// A saved view and its 134-byte stored form (.VEW), the name of its
// thumbnail (.BTS) beside it, and the records every view list starts from.
#pragma once
#include <cstdint>

#include "geometry/world_coords.h"
#include "store/tables/layer_lists.h"

struct SettingsView;

struct ViewRecord {
  char viewName[32];  // at most 31 characters
  char mapName[42];   // at most 41 characters; empty for the world view
  WRect rect;
  int32_t bitmapMarker;  // the scale 1:N it was saved at; -1 no view, 0 the last (world) view
  int32_t inUserFolder;  // 1 = the file lies in the user's VIEWS folder (the private flag)
  int32_t thirdFlag;     // reserved: carried through the file as one byte
  char fileName[32];     // at most 31 characters; empty for records without a file
  int16_t volume;
  int32_t dirRef;
};

constexpr int kViewRecordSize = 134;
constexpr u32 kViewFileType = FourChars('.', 'V', 'E', 'W');
constexpr u32 kViewBitmapFileType = FourChars('.', 'B', 'T', 'S');  // the view's picture
constexpr int32_t kNoViewScale = -1;
constexpr int32_t kLastViewScale = 0;
constexpr int32_t kEntireMapViewScale = 100000;
constexpr int kViewFileNameLimit = 31;     // the record's file name field
constexpr int kViewBitmapLimit = 4 << 20;  // a thumbnail file larger than this is not read

// The stored 134 bytes to memory; the one-byte flags are sign-extended.
void ViewRecordFromDisk(const uint8_t* in, ViewRecord* v);

// Memory to the stored 134 bytes; the flags are stored as their low bytes.
void ViewRecordToDisk(const ViewRecord& v, uint8_t* out);

// Writes the record as its own .VEW file (134 bytes) where the record
// names it; 0 or the write's code.
i32 WriteViewFile(const ViewRecord& view);

// An all-zero record with the zero rect and scale -1 (no view).
ViewRecord MakeEmptyView();
// An all-zero record with the whole world and scale 0 (the last view).
ViewRecord MakeWorldView();

// A rect read from a file: sides put in order and held inside the world.
void PinViewRect(WRect* r);
// Grows the rect on every side by a thirtieth of its height (truncated).
void PadViewRect(WRect* r);

// True for names whose text from the last "." is ".VEW", in any case.
bool IsViewFileName(const char* name);
// The thumbnail's name: the text from the last "." replaced by ".BTS" (out
// holds at least 36 bytes); false when the name has no ".".
bool MakeViewBitmapName(const char* viewFileName, char* out);

// Between the settings block's packed form of a view and the record.
ViewRecord ViewFromSettings(const SettingsView& s);
void ViewToSettings(const ViewRecord& v, SettingsView* s);
