/*
 * Keeps the run's maps as an array of records behind one handle, with a count beside it, and
 * answers questions about them by index, ID, name or rectangle. ID look-ups go through a cache of
 * positions, and many of the other queries first turn an ID or name into an index and then read
 * the record directly. PutMapTableInPlace and TakeMapRecord rebuild that cache themselves;
 * ReplaceMapTable, AppendMapRecord, RemoveMapRecord and KeepFirstMaps do not touch it, so their
 * callers must see to it. A separate MapTableCopy can be edited with parallel functions and then
 * swapped in whole.
 */
#include "store/tables/map_table.h"

#include <cstdlib>
#include <cstring>

#include "geometry/proximity.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/record_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/char_sets.h"
#include "toolbox/text/collation.h"
#include "toolbox/memory/tech_error.h"

// The one map table of the run; this file is its only writer.
struct MapTable {
  Handle list;
  i32 count;
};
static MapTable gMapTable = {0, 0};

// References, not copies: readers see each change of the table at once but cannot assign to it.
const Handle& MapList = gMapTable.list;
const i32& MapCount = gMapTable.count;

// Keyed by the absolute ID: the user's own map has the negated counter value.
static IDIndexCache gMapIDCache = {0, 0, -1};
// Result of the last name look-up. It is only a hint: MapNameToIndex checks it against the count
// and the name before using it.
static i32 gRememberedNameIndex = -1;

// The handle is dereferenced anew on each call. Take the pointer again after anything that resizes
// or replaces the table.
const MapRecord* MapAt(i32 index) { return reinterpret_cast<const MapRecord*>(*MapList) + index; }

MapRecord* EditMapAt(i32 index) { return reinterpret_cast<MapRecord*>(*MapList) + index; }

const LayerFileRecord* LayerFileAt(i32 mapIndex, i32 fileIndex) {
  return reinterpret_cast<const LayerFileRecord*>(*MapAt(mapIndex)->layerFiles) + fileIndex;
}

LayerFileRecord* EditLayerFileAt(i32 mapIndex, i32 fileIndex) {
  return reinterpret_cast<LayerFileRecord*>(*MapAt(mapIndex)->layerFiles) + fileIndex;
}

void SetMapLocked(i32 mapIndex, i32 locked) { EditMapAt(mapIndex)->locked = locked; }

static i32 NamesEqual(const char* a, const char* b) { return CompareCollated(a, b, -1, 0) == 0; }

// Map bounds that hold nothing (EmptyWRect, or any inverted rect) meet no
// rect, not even one that touches their inverted corners.
static i32 BoundsMeet(WRect bounds, WRect rect) {
  if (bounds.xMin > bounds.xMax || bounds.yMin > bounds.yMax) return 0;
  return WRectsOverlap(bounds, rect) ? 1 : 0;
}

Handle ReplaceMapTable(Handle list, i32 count) {
  Handle old = gMapTable.list;
  gMapTable.list = list;
  // No list forces the count to 0, so loops bounded by MapCount alone never reach through a null
  // handle.
  gMapTable.count = list ? count : 0;
  return old;
}

// The count rises only once the record is written: with 3 maps the new one lands at index 3 and
// the count becomes 4.
i32 AppendMapRecord(const MapRecord& rec) {
  MapTable& t = gMapTable;
  if (AppendTableRecord(&t.list, t.count, (i32)sizeof(MapRecord)) != 0) return memFullErr;
  *EditMapAt(t.count) = rec;
  t.count += 1;
  return 0;
}

i32 CopyMapTable(MapTableCopy* copy, const char* caller) {
  *copy = MapTableCopy();
  // An empty table is a success that leaves maps null, so check the copy's count before calling
  // MapCopyAt.
  if (!MapList || MapCount == 0) return 0;
  Handle maps = MyNewHandle(MapCount * (i32)sizeof(MapRecord));
  if (!maps) {
    ReportTechError(caller, "MyNewHandle()", memFullErr);
    return memFullErr;
  }
  memcpy(*maps, *MapList, MapCount * sizeof(MapRecord));
  copy->maps = maps;
  copy->count = MapCount;
  return 0;
}

const MapRecord* MapCopyAt(const MapTableCopy& copy, i32 index) {
  return reinterpret_cast<const MapRecord*>(*copy.maps) + index;
}

// The const covers the copy's handle and count, not the records behind them, which stay writable.
MapRecord* EditMapCopyAt(const MapTableCopy& copy, i32 index) {
  return reinterpret_cast<MapRecord*>(*copy.maps) + index;
}

i32 AppendMapCopyRecord(MapTableCopy* copy, const MapRecord& rec) {
  if (AppendTableRecord(&copy->maps, copy->count, (i32)sizeof(MapRecord)) != 0) return memFullErr;
  *EditMapCopyAt(*copy, copy->count) = rec;
  copy->count += 1;
  return 0;
}

i32 RemoveMapCopyRecord(MapTableCopy* copy, i32 index) {
  if (index < 0 || index >= copy->count) return -1;
  if (DeleteMapFromMapList(copy->maps, index) != 0) return -1;
  copy->count -= 1;
  return 0;
}

void PutMapTableInPlace(MapTableCopy* copy, MapTableCopy* replaced) {
  // MapCount refers to the live count, so it must be read before ReplaceMapTable overwrites it.
  replaced->count = MapCount;
  replaced->maps = ReplaceMapTable(copy->maps, copy->count);
  if (!replaced->maps) replaced->count = 0;
  *copy = MapTableCopy();
  RebuildMapIDCache();
}

void DisposeMapTableCopy(MapTableCopy* copy) {
  if (copy->maps) DisposeHandle(copy->maps);
  *copy = MapTableCopy();
}

i32 TakeMapRecord(i32 index, MapRecord* out) {
  if (index < 0 || index >= MapCount) return -1;
  // Saved first, because after the removal this index no longer stands for the same map. The
  // caller's out is written only on success.
  MapRecord taken = *MapAt(index);
  if (RemoveMapRecord(index) != 0) return -1;
  *out = taken;
  RebuildMapIDCache();
  return 0;
}

i32 RemoveMapRecord(i32 index) {
  if (index < 0 || index >= gMapTable.count) return -1;
  if (DeleteMapFromMapList(gMapTable.list, index) != 0) return -1;
  gMapTable.count -= 1;
  return 0;
}

void KeepFirstMaps(i32 count) {
  MapTable& t = gMapTable;
  // This can only shrink the table. Passing the check means there is at least one record, so the
  // list is not null. Layer-file handles of the dropped records are not released here.
  if (count < 0 || count >= t.count) return;
  t.count = count;
  MySetHandleSize(t.list, count * (i32)sizeof(MapRecord));
}

static i32 AbsoluteMapIDAt(i32 index) { return abs(MapAt(index)->mapID); }

void DisposeMapIDCache() { DisposeIDIndexCache(&gMapIDCache); }

void RebuildMapIDCache() {
  // Without a list the count passed is 0, since AbsoluteMapIDAt would reach through the null
  // handle.
  RebuildIDIndexCache(&gMapIDCache, gSettings.NextMapID, MapList ? MapCount : 0, AbsoluteMapIDAt);
}

// Both signs share one cache key: asking for 1003 when the table holds -1003 finds that record,
// but the sign test turns the answer into -1.
i32 MapIDToIndex(i32 mapID) {
  if (!MapList) return -1;
  i32 index = LookUpIDIndex(&gMapIDCache, abs(mapID), gSettings.NextMapID, MapCount, AbsoluteMapIDAt);
  // IDs are unique by their absolute value, so the one record found is the
  // only candidate; its sign must match too.
  return index >= 0 && MapAt(index)->mapID == mapID ? index : -1;
}

void RecomputeNextMapID() {
  // The cache is built with NextMapID, so it is dropped before that value changes. Example: IDs
  // 1004 and -1007 give 1008.
  DisposeMapIDCache();
  i32 next = kFirstRunID;
  for (i32 i = 0; MapList && i < MapCount; ++i) {
    i32 absolute = abs(MapAt(i)->mapID);
    if (absolute + 1 > next) next = absolute + 1;
  }
  EditSettings().NextMapID = next;
}

// Tries three ways in order: the user's own map by its ID, whatever its record is called; the
// index remembered from the last call; then a scan from the start of the table.
i32 MapNameToIndex(const char* name) {
  // Copied without padding the rest (a look-up per imported object).
  char text[256];
  // At most 255 characters are taken, leaving room for the terminator; a longer name is compared
  // by its first 255.
  size_t n = strnlen(name, sizeof text - 1);
  memcpy(text, name, n);
  text[n] = 0;
  FixUserMapApostrophe(text);
  i32 result = -1;
  if (strcmp(text, kUserMapName) == 0) {
    i32 id = UserMapID();
    result = id ? MapIDToIndex(id) : -1;
  } else if (gRememberedNameIndex >= 0 && gRememberedNameIndex < MapCount &&
             NamesEqual(MapAt(gRememberedNameIndex)->name, text)) {
    result = gRememberedNameIndex;
  } else {
    for (i32 i = 0; MapList && i < MapCount; ++i)
      if (NamesEqual(MapAt(i)->name, text)) {
        result = i;
        break;
      }
  }
  // A miss stores -1, which makes the next ordinary look-up scan the table.
  gRememberedNameIndex = result;
  return result;
}

i32 MapNameExists(const char* name) { return MapNameToIndex(name) >= 0; }

// No length is passed, so out must have room for a whole map name.
char* MapIDToName(i32 mapID, char* out) {
  i32 index = MapIDToIndex(mapID);
  out[0] = 0;
  if (index >= 0) strcpy(out, MapAt(index)->name);
  return out;
}

i32 MapNameToID(const char* name) {
  i32 index = MapNameToIndex(name);
  return index < 0 ? -1 : MapAt(index)->mapID;
}

i32 GetCensusMapID() { return MapNameToID(kCensusMapName); }

i32 CensusMapHasPlaces() {
  i32 mapID = GetCensusMapID();
  i32 layerID = LayerNameToID(kPlacesLayerName);
  // Compared with exactly -1, since other negative map IDs belong to real maps.
  if (mapID == -1 || layerID == -1) return 0;
  return MapHasLayer(mapID, layerID);
}

i32 LayerIDToFileIndex(i32 mapIndex, i32 layerID) {
  if (mapIndex < 0 || mapIndex >= MapCount) return -1;
  const MapRecord* map = MapAt(mapIndex);
  for (i32 i = 0; i < map->layerFileCount; ++i)
    if (LayerFileAt(mapIndex, i)->layerID == layerID) return i;
  return -1;
}

struct HasLayerData {
  i32 layerID;
  i32 found;
};

static i32 NoteLayerFound(LayerFileRecord file, void* data) {
  HasLayerData* d = static_cast<HasLayerData*>(data);
  if (file.layerID == d->layerID) d->found = 1;
  return 0;
}

// An unknown map ID gives 0, but ForEachFileInMap also reports it as an error.
i32 MapHasLayer(i32 mapID, i32 layerID) {
  HasLayerData d = {layerID, 0};
  ForEachFileInMap(mapID, NoteLayerFound, &d);
  return d.found;
}

// A 0 for either ID means no filter, and either output may be null. With two maps holding 3 and 2
// files, no filter counts 5 files; one layer counts at most 2.
void CountLayerObjects(i32 layerID, i32 mapID, i32* objectSum, i32* fileCount) {
  i32 sum = 0, files = 0;
  for (i32 m = 0; MapList && m < MapCount; ++m) {
    const MapRecord* map = MapAt(m);
    if (mapID != 0 && map->mapID != mapID) continue;
    for (i32 f = 0; f < map->layerFileCount; ++f) {
      const LayerFileRecord* file = LayerFileAt(m, f);
      if (layerID != 0 && file->layerID != layerID) continue;
      sum += file->objectCount;
      ++files;
      if (layerID != 0) break;
    }
  }
  if (objectSum) *objectSum = sum;
  if (fileCount) *fileCount = files;
}

i32 MapHasShownLayer(i32 mapID) {
  i32 index = MapIDToIndex(mapID);
  if (index < 0 || !MapAt(index)->inUse) return 0;
  for (i32 f = 0; f < MapAt(index)->layerFileCount; ++f) {
    // A file whose layer is not in the layer table is passed over.
    i32 layer = LayerIDToIndex(LayerFileAt(index, f)->layerID);
    if (layer >= 0 && IsLayerShown(layer)) return 1;
  }
  return 0;
}

i32 IsMapLocked(i32 mapIndex) { return MapAt(mapIndex)->locked; }

i32 IsIndexedMap(i32 mapIndex) { return MapAt(mapIndex)->indexed; }

// The length is bounded by the field, so a code without a terminator is not read past its end.
// "12A4" gives 1; "1234" and "AB" give 0.
i32 IsPartnerMapRecord(const MapRecord& rec) {
  if (strnlen(rec.code, sizeof rec.code) != 4) return 0;
  for (int i = 0; i < 4; ++i)
    if (rec.code[i] < '0' || rec.code[i] > '9') return 1;
  return 0;
}

i32 IsPartnerMap(i32 mapIndex) { return IsPartnerMapRecord(*MapAt(mapIndex)); }

i32 MapRecordObjectCount(const MapRecord& rec) {
  if (!rec.layerFiles) return 0;
  const LayerFileRecord* files = reinterpret_cast<const LayerFileRecord*>(*rec.layerFiles);
  i32 sum = 0;
  for (i32 f = 0; f < rec.layerFileCount; ++f) sum += files[f].objectCount;
  return sum;
}

// An explicit 'N' or 'Y' settles it before the code or the user's map is considered, so 'N' holds
// even for the user's own map.
i32 IsUniversalMapRecord(const MapRecord& rec) {
  if (rec.universal == 'N') return 0;
  if (rec.universal == 'Y') return 1;
  if (strcmp(rec.code, "FNRA") == 0 || strcmp(rec.code, "FFAM") == 0) return 1;
  i32 userMap = UserMapID();
  return userMap != 0 && rec.mapID == userMap;
}

i32 IsUniversalMap(i32 mapIndex) {
  if (!MapList || mapIndex < 0 || mapIndex >= MapCount) return 0;
  return IsUniversalMapRecord(*MapAt(mapIndex));
}

static i32 WidenBounds(LayerFileRecord file, void* data) {
  WRect* acc = static_cast<WRect*>(data);
  *acc = UnionWRect(*acc, file.bounds);
  return 0;
}

WRect GetMapWRect(i32 mapIndex) {
  if (!MapList || mapIndex < 0 || mapIndex >= MapCount) return EmptyWRect;
  const MapRecord* map = MapAt(mapIndex);
  // Only a map both indexed and locked answers from its stored bounds; for others the union is
  // worked out from the layer files on each call.
  if (map->indexed && map->locked) return map->bounds;
  WRect acc = EmptyWRect;
  if (ForEachFileInMap(map->mapID, WidenBounds, &acc) != 0) return ZeroWRect;
  return acc;
}

WRect GetMapWRectByID(i32 mapID) {
  i32 index = MapIDToIndex(mapID);
  if (index < 0) {
    // The null is never used: with an unknown ID the walk returns before calling WidenBounds.
    ForEachFileInMap(mapID, WidenBounds, nullptr);  // reports the unknown ID
    return ZeroWRect;
  }
  return GetMapWRect(index);
}

i32 MapIntersectsRect(i32 mapIndex, WRect rect) {
  if (mapIndex == -1) return 0;
  if (IsUniversalMap(mapIndex)) return 1;
  return BoundsMeet(GetMapWRect(mapIndex), rect);
}

// Stops at the second hit, so 2 means two or more. The outputs describe the first hit unless the
// second passes the WRectInWRect test, and stay untouched when nothing is hit.
i32 CountMapsInRect(char* outName, i32* outMapID, WRect rect, i32 includeUniversal) {
  i32 count = 0;
  for (i32 i = 0; MapList && i < MapCount && count <= 1; ++i) {
    const MapRecord* map = MapAt(i);
    if (!map->inUse || map->mapID == 0) continue;
    if (!includeUniversal && (map->mapID < 0 || IsUniversalMapRecord(*map))) continue;
    WRect bounds = GetMapWRect(i);
    if (!BoundsMeet(bounds, rect)) continue;
    ++count;
    if (WRectInWRect(bounds, rect) || count == 1) {
      if (outName) strcpy(outName, map->name);
      if (outMapID) *outMapID = map->mapID;
    }
  }
  return count;
}

// Universal maps are tried only when no ordinary map meets the rectangle; outMapID is filled by
// whichever pass finds one.
i32 NoMapInRect(WRect rect, i32* outMapID) {
  if (CountMapsInRect(nullptr, outMapID, rect, 0) == 0 && CountMapsInRect(nullptr, outMapID, rect, 1) == 0) return 1;
  return 0;
}

static i32 MeetsView(i32 index, WRect view) { return BoundsMeet(GetMapWRect(index), view); }

// Asks the user only when no edit map is set and several maps in use meet the view. Otherwise it
// falls back in steps: the remembered map, an unlocked map in view, the remembered map out of
// view, then the first unlocked map in use. Only the dialog's choice is stored in EditMapID here.
i32 ChooseEditMap() {
  WRect view = StoreCurrentView();
  if (gSettings.EditMapID == -1) {
    i32 marked = 0;
    // The dialog lists maps by their marks, so one left from an earlier call would add a row that
    // marked does not count.
    for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->mark = 0;
    for (i32 i = 0; i < MapCount; ++i)
      if (MapAt(i)->inUse && MeetsView(i, view)) {
        EditMapAt(i)->mark = 1;
        ++marked;
      }
    if (marked > 1) {
      i32 chosen = ChooseMapDialog(marked);
      // Cancelling leaves EditMapID at -1, so the next call can ask again.
      if (chosen < 0) return -1;
      EditSettings().EditMapID = MapAt(chosen)->mapID;
      return chosen;
    }
  }
  i32 remembered = gSettings.EditMapID == -1 ? -1 : MapIDToIndex(gSettings.EditMapID);
  if (remembered >= 0 && MapAt(remembered)->inUse) {
    // The user's own map, with its negative ID, need not meet the view.
    if (MapAt(remembered)->mapID < 0 || MeetsView(remembered, view)) return remembered;
  }
  for (i32 i = 0; i < MapCount; ++i)
    if (MapAt(i)->inUse && !MapAt(i)->locked && MeetsView(i, view)) return i;
  if (remembered >= 0 && !MapAt(remembered)->locked && MapAt(remembered)->inUse) return remembered;
  for (i32 i = 0; i < MapCount; ++i)
    if (MapAt(i)->inUse && !MapAt(i)->locked) return i;
  StopAlert("There must be at least one map in use and editable to add an object or perform other edits.");
  return -1;
}

i32 ForEachFileInMap(i32 mapID, LayerFileProc proc, void* data) {
  i32 index = MapIDToIndex(mapID);
  if (index < 0) {
    ReportTechError("ForEachFileInMap()", "MapIDToIndex()", -1);
    return -1;
  }
  // Records are fetched again on each round, but index is found only once, so proc must not shift
  // the map's place in the table.
  for (i32 f = 0; f < MapAt(index)->layerFileCount; ++f) {
    i32 result = proc(*LayerFileAt(index, f), data);
    if (result != 0) return result;
  }
  return 0;
}

void NoteMapListChange() {}
