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
#include "store/edits/object_create.h"
#include "store/edits/object_find.h"
#include "store/records/object_types.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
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

enum : i16 { kMsgCannotCreateLayer = 114, kMsgOldFormatError = 115, kMsgLayersCreated = 116 };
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

}  // namespace

Handle OldImportObjects(Handle text, VolumeIndex volume, DirRef folder, const char* fileName, const OldImportOptions& o,
                        char* layerNameOut, i32* status) {
  *status = kFailed;
  std::string data;
  if (text) {
    data.assign(*text, strnlen(*text, GetHandleSize(text)));
    DisposeHandle(text);
  } else {
    FileRef ref;
    i32 err = hopendf(volume, folder, fileName, 1, &ref);
    if (err) {
      ReportTechError("OldImportObjects()", "hopendf()", err);
      return nullptr;
    }
    i32 length = 0;
    err = GetEOF(ref, &length);
    if (!err) {
      data.resize(length);
      err = FSRead(ref, &length, &data[0]);
    }
    FSClose(ref);
    if (err) {
      ReportTechError("OldImportObjects()", "GetEOF()", err);
      return nullptr;
    }
  }
  // Refusals before anything is read.
  bool modeKnown = o.mode == 'N' || o.mode == 'R' || o.mode == 'M';
  bool unitKnown = !o.convert || MilesFactor(o.unit) != 0;
  bool originUsable = !o.convert || fabs(cos(o.originLatitude * kPi / 180.0)) > 1e-6;
  i32 mapIndex = MapIDToIndex(o.mapID);
  if (!modeKnown || !unitKnown || !originUsable || mapIndex < 0) {
    StopAlert(GetMessageString(kMsgOldFormatError, nullptr));
    return nullptr;
  }
  // Lines; a run of line breaks is one.
  std::vector<Line> lines;
  for (size_t i = 0; i < data.size();) {
    size_t j = i;
    while (j < data.size() && data[j] != '\r' && data[j] != '\n') ++j;
    if (j > i) lines.push_back(Line{data.data() + i, (i32)(j - i)});
    i = j + 1;
  }
  std::string returned;
  std::vector<TableLayer> table;
  std::vector<i32> createdLayers;
  size_t k = 1;  // the version line
  for (; k < lines.size() && lines[k].s[0] == '*'; ++k) {
    Line l = {lines[k].s + 1, lines[k].n - 1};
    i32 at = 0;
    std::string number;
    TableLayer t;
    if (!NextField(l, &at, &number) || !FieldLong(number, &t.number)) continue;
    while (at < l.n && (l.s[at] == ' ' || l.s[at] == '\t')) ++at;
    t.name.assign(l.s + at, std::min<i32>(l.n - at, 38));
    while (!t.name.empty() && t.name.back() == ' ') t.name.pop_back();
    if (t.name.size() > 31) t.name.resize(31);
    table.push_back(t);
  }
  if (o.select) {
    RemoveAllSelectedObjects();
    BeginSelectingObjects();
  }
  i32 warned = ExtendMapWarned;
  ExtendMapWarned = 1;
  // Every object of the file is one edit of its layer files: each .LYR is
  // written once for all of them.
  BeginLayerFileBatch();
  bool formatError = lines.empty();
  i32 storeError = noErr;
  MapRecord* map = MapAt(mapIndex);
  char mapCode[6];
  snprintf(mapCode, sizeof mapCode, "%s", map->code);
  while (k < lines.size() && !formatError && !storeError) {
    if (lines[k].s[0] == ' ' || lines[k].s[0] == '\t') {
      ++k;
      continue;
    }
    OldRecord r;
    if (!ParseFirstLine(lines[k], &r)) {
      formatError = true;
      break;
    }
    ++k;
    // Layer: by the table's name, else a layer ID of this run.
    i32 layerIndex = -1;
    for (const TableLayer& t : table)
      if (t.number == r.layerNumber) {
        layerIndex = LayerNameToIndex(t.name.c_str());
        if (layerIndex < 0) {
          char name[32];
          snprintf(name, sizeof name, "%s", t.name.c_str());
          if (AddLayer(name, 1, 0, 0, 0, &layerIndex) == noErr) {
            createdLayers.push_back(LayerAt(layerIndex)->layerID);
          } else {
            StopAlert(GetMessageString(kMsgCannotCreateLayer, nullptr));
            layerIndex = ChooseImportLayer();
          }
          RebuildLayerIDCache();
        }
        break;
      }
    if (layerIndex < 0) layerIndex = LayerIDToIndex(r.layerNumber);
    if (layerIndex < 0) layerIndex = ChooseImportLayer();
    if (layerIndex < 0) {
      storeError = kFailed;
      break;
    }
    ShowLayerAlways(layerIndex);
    LayerRecord* layer = LayerAt(layerIndex);
    i32 layerID = layer->layerID;
    if (layerNameOut) snprintf(layerNameOut, 32, "%s", layer->name);
    i16 type = ConvertTypeCode(r.typeCode);
    if (!type) {
      formatError = true;
      break;
    }
    ObjectGraphics g = layer->defaultGraphics;
    bool allGiven = true;
    const i32* v = r.values;
    for (i32 idx : {0, 4, 5, 6, 7})
      if (v[idx] == -1) allGiven = false;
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

    ObjectRef found = NoObjectRef();
    i32 isFound = 0;
    if (o.mode != 'N' && r.id != "-1") {
      if (FindObjectByID(r.id.c_str(), 0, layerID, &found, &isFound) != noErr) {
        formatError = true;
        break;
      }
    }
    bool skip = o.mode == 'M' && !isFound;
    i32 targetMap = o.mapID;
    if (!skip && !ImportMayChange(targetMap, layerID)) skip = true;
    if (!skip && isFound && !ImportMayChange(found.mapID, found.layerID)) skip = true;
    // Position.
    bool given = r.coords[0] != "-1";
    WRect rect = {0, 0, 0, 0};
    if (given) {
      i32 x1, y1, x2, y2;
      if (!ToWorld(r.coords[0], r.coords[1], o, &x1, &y1) || !ToWorld(r.coords[2], r.coords[3], o, &x2, &y2)) {
        formatError = true;
        break;
      }
      rect = WRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    }
    // Vertices: the count is checked against what the line can hold.
    std::vector<WPoint> points;
    if (type == kObjectPolyline || type == kObjectPolygon) {
      if (k >= lines.size()) {
        formatError = true;
        break;
      }
      const Line& vl = lines[k++];
      i32 at = 0, count = 0;
      std::string f, lat, lon;
      if (!NextField(vl, &at, &f) || !FieldLong(f, &count) || count < 1 || count > vl.n / 4) {
        formatError = true;
        break;
      }
      for (i32 i = 0; i < count; ++i) {
        i32 x, y;
        if (!NextField(vl, &at, &lat) || !NextField(vl, &at, &lon) || !ToWorld(lat, lon, o, &x, &y)) {
          formatError = true;
          break;
        }
        points.push_back(WPoint{x, y});
      }
      if (formatError) break;
      if (points.size() == 1) points.push_back(points[0]);
      if (type == kObjectPolyline && points.size() > 2 && points.front().x == points.back().x &&
          points.front().y == points.back().y)
        type = kObjectPolygon;
      rect = EmptyWRect;
      for (const WPoint& p : points) ExtendWRect(p.y, p.x, &rect);
      points[0].x = (i32)((u32)points[0].x | kPieceStartFlag);
    }
    // The seven further lines.
    for (i32 i = 0; i < 7 && k < lines.size() && (lines[k].s[0] == ' ' || lines[k].s[0] == '\t'); ++i) ++k;

    ObjectID id;
    if (o.mode == 'N' || r.id == "-1")
      NewObjectID(&id);
    else {
      NewObjectID(&id);
      TextToObjectID(r.id.c_str(), &id);
    }
    if (skip) {
      if (o.mode == 'M' && !isFound && o.returnIDs) returned += r.id + "\r";
      continue;
    }
    Handle pointList = nullptr;
    if (!points.empty()) {
      pointList = MyNewHandle((i32)(points.size() * sizeof(WPoint)));
      if (!pointList) {
        ReportTechError("OldImportObjects()", "MyNewHandle()", memFullErr);
        storeError = memFullErr;
        break;
      }
      memcpy(*pointList, points.data(), points.size() * sizeof(WPoint));
    }
    ObjectRef stored = found;
    if (isFound) {
      storeError =
          RewriteObject(&stored, targetMap, 0, "", r.name.c_str(), nullptr, CurrentUser.header.code, nullptr, nullptr,
                        allGiven ? &g : nullptr, nullptr, nullptr, given ? &rect : nullptr, 0, 0, nullptr, pointList);
    } else {
      ObjectParams p = {};
      p.mapID = targetMap;
      p.layerID = layerID;
      p.type = type;
      p.prefix = "";
      p.name = r.name.c_str();
      p.key1 = CurrentUser.header.code;
      p.key3 = mapCode;
      p.id = id;
      p.graphics = g;
      p.digitizationScale = GetMapScale();
      p.cfcc = (const u8*)"X00";
      p.rect = rect;
      p.points = pointList;
      p.outPosition = &stored.position;
      stored.mapID = targetMap;
      stored.layerID = layerID;
      storeError = CreateObject(p);
    }
    if (pointList) DisposeHandle(pointList);
    if (storeError) break;
    if (o.returnIDs && o.mode != 'M') {
      char idText[kObjectIDTextSize];
      returned += std::string(ObjectIDToText(id, idText)) + "\r";
    }
    if (o.select) AddSelectedObject(stored.mapID, stored.layerID, stored.position);
    ShowOnMap(stored.mapID, stored.layerID, stored.position, o.select ? kSelectReplace : kSelectLeave, kZoomShow,
              kShowAdd, nullptr);
  }
  ExtendMapWarned = warned;
  i32 closed = EndLayerFileBatch();
  if (!storeError) storeError = closed;
  if (o.select) EndSelectingObjects();
  // Layers made here are locked once their records are in.
  for (i32 layerID : createdLayers) {
    i32 index = LayerIDToIndex(layerID);
    if (index >= 0) LayerAt(index)->lockState = o.partner ? 3 : 1;
  }
  if (formatError) StopAlert(GetMessageString(kMsgOldFormatError, nullptr));
  if (!createdLayers.empty()) {
    RebuildLayerIDCache();
    NoteAlert(GetMessageString(kMsgLayersCreated, nullptr));
  }
  ShowInMessageBar("");
  InvalidateMapWindow();
  SetUndoNothing();
  FlushBufferedFiles();
  *status = formatError ? kFailed : storeError;
  if (!o.returnIDs) return nullptr;
  Handle result = MyNewHandle((i32)returned.size() + 1);
  if (result) memcpy(*result, returned.c_str(), returned.size() + 1);
  return result;
}
