#include "exchange/import/old_import.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render/invalidation.h"
#include "exchange/import/import_tokens.h"
#include "exchange/import/import_record.h"
#include "exchange/import/import_store.h"
#include "exchange/search/show_on_map.h"
#include "render/view.h"
#include "resources/message_numbers.h"
#include "store/edits/object_create.h"
#include "store/edits/object_find.h"
#include "store/records/object_types.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_record.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/undo_list.h"
#include "toolbox/files/file_access.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Line {
  const char* s;
  i32 n;
};

bool IsSep(char c) { return c == ' ' || c == ',' || c == '\t'; }

// The next field of a line: separators skipped, up to the next one.
bool NextField(const Line& line, i32* at, std::string* field) {
  while (*at < line.n && IsSep(line.s[*at])) ++*at;
  i32 start = *at;
  while (*at < line.n && !IsSep(line.s[*at])) ++*at;
  if (*at == start) return false;
  field->assign(line.s + start, *at - start);
  return true;
}

bool FieldLong(const std::string& f, i32* value) {
  char* end;
  long v = strtol(f.c_str(), &end, 10);
  if (end == f.c_str() || *end) return false;
  *value = (i32)v;
  return true;
}

double MilesFactor(char unit) {
  switch (unit) {
    case 'E': return 1609.344;
    case 'K': return 1.609344;
    case 'M': return 1.0;
    case 'Y': return 1760.0;
  }
  return 0;
}

// A latitude and a west-positive longitude text to a world point.
bool ToWorld(const std::string& latText, const std::string& lonText, const OldImportOptions& o, i32* x, i32* y) {
  if (o.convert) {
    char* e1;
    char* e2;
    double north = strtod(latText.c_str(), &e1), east = strtod(lonText.c_str(), &e2);
    if (*e1 || *e2) return false;
    double f = MilesFactor(o.unit);
    double lat = o.originLatitude + north / (f * 69.0);
    double lonWest = o.originLongitude - east / (f * 69.0 * cos(o.originLatitude * kPi / 180.0));
    double wx = -lonWest * 1e6 + kWorldOriginX, wy = lat * 1e6 + kWorldOriginY;
    if (!std::isfinite(wx) || !std::isfinite(wy)) return false;
    *x = (i32)(wx < 0 ? 0 : wx > kWorldMaxX ? kWorldMaxX : wx);
    *y = (i32)(wy < 0 ? 0 : wy > kWorldMaxY ? kWorldMaxY : wy);
    return true;
  }
  i64 mx, my;
  if (DecimalTextToMicro(lonText.c_str(), 1, &mx) != noErr || DecimalTextToMicro(latText.c_str(), 0, &my) != noErr)
    return false;
  *x = MicroToWorldX(mx);
  *y = MicroToWorldY(my);
  return true;
}

// Line style numbers as pen settings: line style, and width when non-zero.
void ApplyLineStyle(i32 style, ObjectGraphics* g) {
  static const i16 kStyles[11][2] = {{-1, 0}, {1, 1}, {2, 0}, {1, 2}, {1, 3}, {1, 4},
                                     {4, 0},  {5, 0}, {3, 0}, {7, 0}, {10, 0}};
  if (style < 1 || style > 10) return;
  g->v[kGraphicsLineStyle] = kStyles[style][0];
  if (kStyles[style][1]) g->v[kGraphicsSize] = kStyles[style][1];
}

struct OldRecord {
  std::string id;
  i32 layerNumber = 0, typeCode = -1;
  std::string coords[4];
  i32 values[8] = {};
  std::string name;
};

bool ParseFirstLine(const Line& line, OldRecord* r) {
  i32 at = 0;
  std::string f;
  if (!NextField(line, &at, &r->id)) return false;
  if (!NextField(line, &at, &f) || !FieldLong(f, &r->layerNumber)) return false;
  if (!NextField(line, &at, &f) || !FieldLong(f, &r->typeCode)) return false;
  for (i32 i = 0; i < 4; ++i)
    if (!NextField(line, &at, &r->coords[i])) return false;
  for (i32 i = 0; i < 8; ++i)
    if (!NextField(line, &at, &f) || !FieldLong(f, &r->values[i])) return false;
  while (at < line.n && (line.s[at] == ' ' || line.s[at] == '\t')) ++at;
  r->name.assign(line.s + at, line.n - at);
  if (r->name.size() > 31) r->name.resize(31);
  while (!r->name.empty() && r->name.back() == ' ') r->name.pop_back();
  return true;
}

// Old type codes; 0 for a code that names no type.
i16 ConvertTypeCode(i32 code) {
  switch (code) {
    case 0:
    case 2: return kObjectRect;
    case 1: return kObjectCircle;
    case -1:
    case 3:
    case 5: return kObjectPoint;
    case 4:
    case 6: return kObjectPolyline;
    case 7: return kObjectPolygon;
  }
  return 0;
}

struct TableLayer {
  i32 number;
  std::string name;
};

// The name the Part's reports of this import give, whichever phase reports.
constexpr char kCaller[] = "OldImportObjects()";

// One call's text, its lines and what the records have done so far.
struct OldImportRun {
  const OldImportOptions* o;
  std::string data;
  std::vector<Line> lines;  // a run of line breaks is one
  size_t next = 0;          // the line to read next
  std::vector<TableLayer> table;
  std::vector<i32> createdLayers;
  std::string returned;  // the IDs given back
  char mapCode[6] = "";
  char* layerNameOut = nullptr;
  bool formatError = false;
  i32 storeError = noErr;
};

// One record as read, ready to be stored.
struct OldObject {
  OldRecord r;
  const LayerRecord* layer = nullptr;
  i16 type = 0;
  ObjectGraphics graphics = {};
  bool allGraphicsGiven = true;
  ObjectRef found = {};
  i32 isFound = 0;
  bool skip = false;
  bool positionGiven = false;
  WRect rect = {0, 0, 0, 0};
  std::vector<WPoint> points;
  ObjectID id = {};
};

// The text the call was given (and frees), or the file's; 0 or the failure, reported.
i32 ReadOldImportText(Handle text, VolumeIndex volume, DirRef folder, const char* fileName, std::string* data) {
  if (text) {
    data->assign(*text, strnlen(*text, GetHandleSize(text)));
    DisposeHandle(text);
    return noErr;
  }
  FileRef ref;
  i32 err = hopendf(volume, folder, fileName, 1, &ref);
  if (err) {
    ReportTechError(kCaller, "hopendf()", err);
    return err;
  }
  i32 length = 0;
  err = GetEOF(ref, &length);
  if (!err) {
    data->resize(length);
    err = FSRead(ref, &length, &(*data)[0]);
  }
  FSClose(ref);
  if (err) ReportTechError(kCaller, "GetEOF()", err);
  return err;
}

// Options that no record could be read under; the map's index, or -1 after the alert.
i32 RefuseOldImport(const OldImportOptions& o) {
  bool modeKnown = o.mode == 'N' || o.mode == 'R' || o.mode == 'M';
  bool unitKnown = !o.convert || MilesFactor(o.unit) != 0;
  bool originUsable = !o.convert || fabs(cos(o.originLatitude * kPi / 180.0)) > 1e-6;
  i32 mapIndex = MapIDToIndex(o.mapID);
  if (!modeKnown || !unitKnown || !originUsable || mapIndex < 0) {
    StopAlert(GetMessageString(kMsgOldFormatError, nullptr));
    return -1;
  }
  return mapIndex;
}

void SplitOldImportLines(const std::string& data, std::vector<Line>* lines) {
  for (size_t i = 0; i < data.size();) {
    size_t j = i;
    while (j < data.size() && data[j] != '\r' && data[j] != '\n') ++j;
    if (j > i) lines->push_back(Line{data.data() + i, (i32)(j - i)});
    i = j + 1;
  }
}

// The layer table after the version line; the run goes on at the first record.
void ReadOldLayerTable(OldImportRun* run) {
  size_t k = 1;  // the version line
  for (; k < run->lines.size() && run->lines[k].s[0] == '*'; ++k) {
    Line l = {run->lines[k].s + 1, run->lines[k].n - 1};
    i32 at = 0;
    std::string number;
    TableLayer t;
    if (!NextField(l, &at, &number) || !FieldLong(number, &t.number)) continue;
    while (at < l.n && (l.s[at] == ' ' || l.s[at] == '\t')) ++at;
    t.name.assign(l.s + at, std::min<i32>(l.n - at, 38));
    while (!t.name.empty() && t.name.back() == ' ') t.name.pop_back();
    if (t.name.size() > 31) t.name.resize(31);
    run->table.push_back(t);
  }
  run->next = k;
}

// The record's layer: by the table's name (made when missing), else a layer
// ID of this run, else the one the user picks; -1 when none.
i32 FindOldRecordLayer(OldImportRun* run, i32 layerNumber) {
  i32 layerIndex = -1;
  for (const TableLayer& t : run->table)
    if (t.number == layerNumber) {
      layerIndex = LayerNameToIndex(t.name.c_str());
      if (layerIndex < 0) {
        char name[32];
        snprintf(name, sizeof name, "%s", t.name.c_str());
        if (AddLayer(name, 1, 0, 0, 0, &layerIndex) == noErr) {
          run->createdLayers.push_back(LayerAt(layerIndex)->layerID);
        } else {
          StopAlert(GetMessageString(kMsgCannotCreateLayer, nullptr));
          layerIndex = ChooseImportLayer();
        }
        RebuildLayerIDCache();
      }
      break;
    }
  if (layerIndex < 0) layerIndex = LayerIDToIndex(layerNumber);
  if (layerIndex < 0) layerIndex = ChooseImportLayer();
  return layerIndex;
}

// The layer's default graphics with the record's given values over them.
void ResolveOldGraphics(OldObject* obj) {
  ObjectGraphics g = obj->layer->defaultGraphics;
  const i32* v = obj->r.values;
  for (i32 idx : {0, 4, 5, 6, 7})
    if (v[idx] == -1) obj->allGraphicsGiven = false;
  if (v[0] >= 1 && v[0] <= 17) g.v[kGraphicsColor] = (i16)v[0];
  if (v[4] != -1) {
    i32 fill = v[4] == 0 ? 2 : v[4];
    if (fill >= 0 && fill <= 15) g.v[kGraphicsFill] = (i16)fill;
  }
  if (v[5] != -1) ApplyLineStyle(v[5], &g);
  if (v[6] != -1) {
    i32 width = v[6] >= 3 ? (v[6] + 2) / 2 : v[6];
    if (width >= 0 && width <= 15) g.v[kGraphicsSize] = (i16)width;
  }
  if (v[7] >= 0 && v[7] <= 255) g.v[kGraphicsSymbol] = (i16)v[7];
  obj->graphics = g;
}

// The object of the record's ID by mode, and whether the record is skipped;
// false when the lookup failed.
bool FindOldRecordObject(const OldImportOptions& o, OldObject* obj) {
  i32 layerID = obj->layer->layerID;
  obj->found = NoObjectRef();
  if (o.mode != 'N' && obj->r.id != "-1") {
    if (FindObjectByID(obj->r.id.c_str(), 0, layerID, &obj->found, &obj->isFound) != noErr) return false;
  }
  obj->skip = o.mode == 'M' && !obj->isFound;
  if (!obj->skip && !ImportMayChange(o.mapID, layerID)) obj->skip = true;
  if (!obj->skip && obj->isFound && !ImportMayChange(obj->found.mapID, obj->found.layerID)) obj->skip = true;
  return true;
}

// The two corners as a rect, when the position is given; false on a bad number.
bool ReadOldPosition(const OldImportOptions& o, OldObject* obj) {
  const OldRecord& r = obj->r;
  obj->positionGiven = r.coords[0] != "-1";
  if (!obj->positionGiven) return true;
  i32 x1, y1, x2, y2;
  if (!ToWorld(r.coords[0], r.coords[1], o, &x1, &y1) || !ToWorld(r.coords[2], r.coords[3], o, &x2, &y2)) return false;
  obj->rect = WRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  return true;
}

// A polyline's or polygon's vertex line; false on a format error. The count
// is checked against what the line can hold.
bool ReadOldVertices(OldImportRun* run, OldObject* obj) {
  if (obj->type != kObjectPolyline && obj->type != kObjectPolygon) return true;
  if (run->next >= run->lines.size()) return false;
  const Line& vl = run->lines[run->next++];
  i32 at = 0, count = 0;
  std::string f, lat, lon;
  if (!NextField(vl, &at, &f) || !FieldLong(f, &count) || count < 1 || count > vl.n / 4) return false;
  std::vector<WPoint>& points = obj->points;
  for (i32 i = 0; i < count; ++i) {
    i32 x, y;
    if (!NextField(vl, &at, &lat) || !NextField(vl, &at, &lon) || !ToWorld(lat, lon, *run->o, &x, &y)) return false;
    points.push_back(WPoint{x, y});
  }
  if (points.size() == 1) points.push_back(points[0]);
  if (obj->type == kObjectPolyline && points.size() > 2 && points.front().x == points.back().x &&
      points.front().y == points.back().y)
    obj->type = kObjectPolygon;
  obj->rect = EmptyWRect;
  for (const WPoint& p : points) ExtendWRect(p.y, p.x, &obj->rect);
  points[0].x = (i32)((u32)points[0].x | kPieceStartFlag);
  return true;
}

// The seven further lines of a record.
void SkipOldFurtherLines(OldImportRun* run) {
  for (i32 i = 0; i < 7 && run->next < run->lines.size() &&
                  (run->lines[run->next].s[0] == ' ' || run->lines[run->next].s[0] == '\t');
       ++i)
    ++run->next;
}

// Reads the record that begins at the run's line into obj; false with the
// run's format or store error set when it cannot be.
bool ParseOldRecord(OldImportRun* run, OldObject* obj) {
  const OldImportOptions& o = *run->o;
  if (!ParseFirstLine(run->lines[run->next], &obj->r)) {
    run->formatError = true;
    return false;
  }
  ++run->next;
  i32 layerIndex = FindOldRecordLayer(run, obj->r.layerNumber);
  if (layerIndex < 0) {
    run->storeError = kFailed;
    return false;
  }
  ShowLayerAlways(layerIndex);
  obj->layer = LayerAt(layerIndex);
  if (run->layerNameOut) snprintf(run->layerNameOut, 32, "%s", obj->layer->name);
  obj->type = ConvertTypeCode(obj->r.typeCode);
  if (!obj->type) {
    run->formatError = true;
    return false;
  }
  ResolveOldGraphics(obj);
  if (!FindOldRecordObject(o, obj) || !ReadOldPosition(o, obj) || !ReadOldVertices(run, obj)) {
    run->formatError = true;
    return false;
  }
  SkipOldFurtherLines(run);
  NewObjectID(&obj->id);
  if (o.mode != 'N' && obj->r.id != "-1") TextToObjectID(obj->r.id.c_str(), &obj->id);
  return true;
}

// A new object, or the found one rewritten; 0 or the store's failure.
i32 StoreOldObject(OldImportRun* run, OldObject* obj, ObjectRef* stored) {
  const OldImportOptions& o = *run->o;
  Handle pointList = nullptr;
  if (!obj->points.empty()) {
    pointList = MyNewHandle((i32)(obj->points.size() * sizeof(WPoint)));
    if (!pointList) {
      ReportTechError(kCaller, "MyNewHandle()", memFullErr);
      return memFullErr;
    }
    memcpy(*pointList, obj->points.data(), obj->points.size() * sizeof(WPoint));
  }
  i32 err;
  *stored = obj->found;
  if (obj->isFound) {
    ObjectAttributes imported;
    imported.prefix = "";
    imported.name = obj->r.name.c_str();
    imported.key1 = CurrentUser.header.code;
    imported.graphics = obj->allGraphicsGiven ? &obj->graphics : nullptr;
    imported.rect = obj->positionGiven ? &obj->rect : nullptr;
    imported.points = pointList;
    err = RewriteObject(stored, o.mapID, nullptr, imported);
  } else {
    ObjectParams p = {};
    p.mapID = o.mapID;
    p.layerID = obj->layer->layerID;
    p.type = obj->type;
    p.prefix = "";
    p.name = obj->r.name.c_str();
    p.key1 = CurrentUser.header.code;
    p.key3 = run->mapCode;
    p.id = obj->id;
    p.graphics = obj->graphics;
    p.digitizationScale = GetMapScale();
    p.cfcc = (const u8*)"X00";
    p.rect = obj->rect;
    p.points = pointList;
    p.outPosition = &stored->position;
    stored->mapID = o.mapID;
    stored->layerID = obj->layer->layerID;
    err = CreateObject(p);
  }
  if (pointList) DisposeHandle(pointList);
  return err;
}

// One record: read, then stored, selected and shown; false ends the loop.
bool ImportOldRecord(OldImportRun* run) {
  const OldImportOptions& o = *run->o;
  OldObject obj;
  if (!ParseOldRecord(run, &obj)) return false;
  if (obj.skip) {
    if (o.mode == 'M' && !obj.isFound && o.returnIDs) run->returned += obj.r.id + "\r";
    return true;
  }
  ObjectRef stored;
  run->storeError = StoreOldObject(run, &obj, &stored);
  if (run->storeError) return false;
  if (o.returnIDs && o.mode != 'M') {
    char idText[kObjectIDTextSize];
    run->returned += std::string(ObjectIDToText(obj.id, idText)) + "\r";
  }
  if (o.select) AddSelectedObject(stored.mapID, stored.layerID, stored.position);
  ShowRequest show;
  show.operation = kShowAdd;
  show.object = stored;
  show.selectMode = o.select ? kSelectReplace : kSelectLeave;
  show.zoomMode = kZoomShow;
  ShowOnMap(show);
  return true;
}

// Every record, as one edit of the layer files: each .LYR is written once for all of them.
void ImportOldRecords(OldImportRun* run) {
  const OldImportOptions& o = *run->o;
  if (o.select) {
    RemoveAllSelectedObjects();
    BeginSelectingObjects();
  }
  i32 warned = ExtendMapWarned;
  SetExtendMapWarned(1);
  BeginLayerFileBatch();
  run->formatError = run->lines.empty();
  while (run->next < run->lines.size() && !run->formatError && !run->storeError) {
    const Line& line = run->lines[run->next];
    if (line.s[0] == ' ' || line.s[0] == '\t') {
      ++run->next;
      continue;
    }
    if (!ImportOldRecord(run)) break;
  }
  SetExtendMapWarned(warned);
  i32 closed = EndLayerFileBatch();
  if (!run->storeError) run->storeError = closed;
  if (o.select) EndSelectingObjects();
}

// The end of every import that got past its refusals: layers locked, the
// alerts, and the map window, Undo and the buffers brought up to date.
void FinishOldImport(OldImportRun* run) {
  // Layers made here are locked once their records are in.
  for (i32 layerID : run->createdLayers) {
    i32 index = LayerIDToIndex(layerID);
    if (index >= 0) SetLayerLockState(index, run->o->partner ? kLockPartnerLocked : kLockOwnLocked);
  }
  if (run->formatError) StopAlert(GetMessageString(kMsgOldFormatError, nullptr));
  if (!run->createdLayers.empty()) {
    RebuildLayerIDCache();
    NoteAlert(GetMessageString(kMsgLayersCreated, nullptr));
  }
  ShowInMessageBar("");
  InvalidateMapWindow();
  SetUndoNothing();
  FlushBufferedFiles();
}

}  // namespace

Handle OldImportObjects(const OldImportSource& source, const OldImportOptions& o, char* layerNameOut, i32* status) {
  *status = kFailed;
  OldImportRun run;
  run.o = &o;
  run.layerNameOut = layerNameOut;
  if (ReadOldImportText(source.text, source.volume, source.folder, source.fileName, &run.data) != noErr) return nullptr;
  i32 mapIndex = RefuseOldImport(o);
  if (mapIndex < 0) return nullptr;
  SplitOldImportLines(run.data, &run.lines);
  ReadOldLayerTable(&run);
  snprintf(run.mapCode, sizeof run.mapCode, "%s", MapAt(mapIndex)->code);
  ImportOldRecords(&run);
  FinishOldImport(&run);
  *status = run.formatError ? kFailed : run.storeError;
  if (!o.returnIDs) return nullptr;
  Handle result = MyNewHandle((i32)run.returned.size() + 1);
  if (result) memcpy(*result, run.returned.c_str(), run.returned.size() + 1);
  return result;
}
