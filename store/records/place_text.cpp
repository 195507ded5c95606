/*
 * Finds the text that names the place an object lies in and keeps recent texts in a window of list
 * rows. GetObjectPlaceText reads the object's place code and rectangle, tries the cache, and
 * otherwise has FindPlaceName walk a Places layer with one of two callbacks. That walk selects
 * another object file, so the caller's file is selected again before reading goes on. The cache is
 * shared static state, matched by code and rectangle; the row only decides the slot.
 */
#include "store/records/place_text.h"

#include <cstdio>
#include <cstring>

#include "geometry/proximity.h"
#include "resources/message_numbers.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/tables/summary_walks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

struct PlaceEntry {
  i32 row;
  i32 code;
  WRect rect;
  i32 valid;
  char text[kPlaceTextSize];
};

// Slot k of gPlaces belongs to row gBaseRow + k; the two must change together.
static i32 gBaseRow = 0;
static PlaceEntry gPlaces[kPlaceCacheEntries];

i32 PlaceCodeFromObjectID(const ObjectID& id, i32* code) {
  char text[kObjectIDTextSize];
  ObjectIDToText(id, text);
  // The last seven hex digits must all be decimal ones, though only the last five form the code. A
  // second word of 0x10655000 gives 55000; one ending in ABCD gives -1.
  for (int i = 9; i < 16; ++i)
    if (text[i] < '0' || text[i] > '9') {
      *code = -1;
      return -1;
    }
  i32 value = 0;
  for (int i = 11; i < 16; ++i) value = value * 10 + (text[i] - '0');
  *code = value;
  return 0;
}

static const char* PlacesLayerName() {
  static char name[256];
  GetMessageString(kMsgPlacesLayer, name);
  // The built-in name stands in when the message text is empty. The result points to a static
  // buffer that the next call fills again.
  if (name[0] == 0) strcpy(name, kPlacesLayerName);
  return name;
}

// Passed to the walk callbacks as their data pointer. OwnMapPlace does not look at rect, while
// CensusPlace needs it.
struct PlaceSearch {
  i32 wanted;
  WRect rect;
  char* out;
};

static i32 OwnMapPlace(const SummaryRecord& rec, i32, void* data) {
  PlaceSearch* s = static_cast<PlaceSearch*>(data);
  if (IsSummaryRecordDeleted(rec) || EqualWRects(rec.rect, ZeroWRect)) return 0;
  BufferedFile* f = CurrentObjFile();
  u8 type = 0;
  i32 status = FSGetObjectType(f, rec.position, &type);
  if (status != 0) return status;
  // An alias is passed over, so only a real object can supply the name.
  if (type == kObjectAlias) return 0;
  i32 place = 0, more = 0;
  status = FSGetObjectPlace2(f, rec.position, &place, &more);
  if (status != 0) return status;
  if (place != s->wanted) return 0;
  char name[kObjectFullNameSize];
  status = FSGetObjectFullName(f, rec.position, name);
  if (status != 0) return status;
  snprintf(s->out, kPlaceTextBufferSize, "%s", name);
  return 1;
}

static i32 CensusPlace(const SummaryRecord& rec, i32, void* data) {
  PlaceSearch* s = static_cast<PlaceSearch*>(data);
  if (IsSummaryRecordDeleted(rec) || EqualWRects(rec.rect, ZeroWRect)) return 0;
  // The code leaves out the two state digits, so IDs ending in 0655000 and 1255000 both give
  // 55000. The overlap with the object's rectangle narrows the choice.
  if (!WRectsOverlap(rec.rect, s->rect)) return 0;
  i32 code = -1;
  if (PlaceCodeFromObjectID(rec.id, &code) != 0) {
    StopAlert("Programmer error in CensusMapPlaceOneSummaryRecord");
    return -1;
  }
  if (code != s->wanted) return 0;
  char name[kObjectFullNameSize];
  i32 status = FSGetObjectFullName(CurrentObjFile(), rec.position, name);
  if (status != 0) return status;
  snprintf(s->out, kPlaceTextBufferSize, "%s", name);
  return 1;
}

// Walks one layer file's summaries with its object file selected for reading.
static void WalkPlaces(i32 mapID, i32 layerID, SummaryRecordProc proc, PlaceSearch* search) {
  i32 m = -1, f = -1;
  // A file that cannot be selected ends the search as if no place had matched.
  if (AllocateSpaceForFile(mapID, layerID, kObjFileType, -kMaxCacheBuffer, &m, &f) != 0) return;
  // The walk reads the .SUM set and the callbacks the .OBJ set: neither
  // moves the other out of its slot 0.
  ForEachSummaryRecordAll(mapID, layerID, proc, search, nullptr, nullptr);
}

i32 FindPlaceName(i32 mapID, i32 layerID, i32 code, char* out, WRect rect) {
  i32 placesID = LayerNameToID(PlacesLayerName());
  if (placesID == -1) return 0;
  char found[kPlaceTextBufferSize] = "";
  PlaceSearch search = {code & 0x7FFFFFFF, rect, found};
  // The map's own Places layer takes precedence: when it exists, the census map is not searched,
  // even if no place there has the code.
  if (MapHasLayer(mapID, placesID)) {
    WalkPlaces(mapID, placesID, OwnMapPlace, &search);
  } else if (CensusMapHasPlaces()) {
    WalkPlaces(GetCensusMapID(), placesID, CensusPlace, &search);
  }
  if (found[0]) strcpy(out, found);
  i32 m = -1, f = -1;
  // The status is that of selecting the caller's file again, not of the search; an unmatched code
  // shows only in out being unchanged.
  return AllocateSpaceForFile(mapID, layerID, kObjFileType, -kMaxCacheBuffer, &m, &f);
}

void ClearPlaceTextCache() {
  for (PlaceEntry& e : gPlaces) e.valid = 0;
}

static i32 Matches(const PlaceEntry& e, i32 code, WRect rect) {
  return e.valid && e.code == code && EqualWRects(e.rect, rect);
}

i32 LookUpPlaceText(i32 code, WRect rect, i32 row, char* out) {
  if (row < 0) return 0;
  i32 k = row - gBaseRow;
  if (k >= 0 && k < kPlaceCacheEntries && Matches(gPlaces[k], code, rect)) {
    strcpy(out, gPlaces[k].text);
    return 1;
  }
  // Another row may already hold the text for the same place and rectangle, which saves a walk
  // through the layer.
  for (const PlaceEntry& e : gPlaces)
    if (Matches(e, code, rect)) {
      strcpy(out, e.text);
      return 1;
    }
  return 0;
}

void StorePlaceText(i32 code, WRect rect, i32 row, const char* text) {
  if (code <= 0 || row < 0 || strlen(text) >= (size_t)kPlaceTextSize) return;
  if (row < gBaseRow || row >= gBaseRow + kPlaceCacheEntries) {
    // Centres the window on the row: from base 0, row 100 gives base 60, and the entry in slot 70
    // moves to slot 10. Rows below 40 give base 0. A negative shift moves entries up.
    i32 newBase = row - kPlaceCacheEntries / 2 > 0 ? row - kPlaceCacheEntries / 2 : 0;
    i32 shift = newBase - gBaseRow;  // entries move down by shift places
    PlaceEntry moved[kPlaceCacheEntries];
    // Slots that receive no entry must be zero, so that valid is 0 there.
    memset(moved, 0, sizeof moved);
    for (i32 i = 0; i < kPlaceCacheEntries; ++i) {
      i32 j = i - shift;
      if (j >= 0 && j < kPlaceCacheEntries) moved[j] = gPlaces[i];
    }
    memcpy(gPlaces, moved, sizeof gPlaces);
    gBaseRow = newBase;
  }
  PlaceEntry& e = gPlaces[row - gBaseRow];
  e.row = row;
  e.code = code;
  e.rect = rect;
  e.valid = 1;
  strcpy(e.text, text);
}

i32 GetObjectPlaceText(i32 mapID, i32 layerID, BufferedFile* objFile, i32 position, char* out, i32 row) {
  out[0] = 0;
  u8 type = 0;
  i32 status = FSGetObjectType(objFile, position, &type);
  if (status != 0) return status;
  i32 code = 0, more = 0;
  status = FSGetObjectPlace2(objFile, position, &code, &more);
  if (status != 0) return status;
  WRect rect;
  if (type == kObjectAlias) {
    i32 m = MapIDToIndex(mapID);
    i32 f = m < 0 ? -1 : LayerIDToFileIndex(m, layerID);
    // Without the layer file there are no bounds to use for the alias, so the code number is left
    // as text along with the error.
    if (f < 0) {
      snprintf(out, kPlaceTextBufferSize, "%ld", (long)code);
      return -1;
    }
    rect = LayerFileAt(m, f)->bounds;
  } else {
    status = FSGetObjectWorldRect(objFile, position, &rect);
    if (status != 0) return status;
  }
  if (LookUpPlaceText(code, rect, row, out)) {
    // A hit may come from another row's slot; storing it again fills this row's own slot and moves
    // the window when the row lies outside it.
    StorePlaceText(code, rect, row, out);
    return 0;
  }
  if (code > 0) {
    status = FindPlaceName(mapID, layerID, code, out, rect);
    if (status != 0) return status;
    if (out[0] == 0) snprintf(out, kPlaceTextBufferSize, "%ld", (long)code);
  } else {
    MapIDToName(mapID, out);
  }
  // The limit leaves space for the terminator: after 255 characters exactly the five of ", ..."
  // still fit.
  if (out[0] && more) strncat(out, ", ...", kPlaceTextBufferSize - strlen(out) - 1);
  // Map names and texts of 64 characters or more are refused there and worked out again on the
  // next request.
  StorePlaceText(code, rect, row, out);
  return 0;
}

i32 GetPlaceColumnText(i32 mapID, i32 layerID, BufferedFile* objFile, i32 position, char* out, i32 row) {
  out[0] = 0;
  if (layerID == LayerNameToID(PlacesLayerName())) {
    MapIDToName(mapID, out);
    return 0;
  }
  return GetObjectPlaceText(mapID, layerID, objFile, position, out, row);
}
