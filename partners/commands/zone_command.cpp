/*
 * Builds a zone at a given distance around a partner's object and stores it as an object of its
 * own: a circle around a point, an envelope polygon around a polyline or polygon. The request is
 * parsed, checked for rights and shaped before anything is stored; an earlier zone named by the
 * partner is then kept, replaced or left alone. One Zone record carries the result through these
 * steps and owns the point handle, which HandleNBH releases. The current object file is shared
 * state, so steps that read an object select its file first.
 */
#include "partners/commands/zone_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exchange/search/show_on_map.h"
#include "geometry/distance_units.h"
#include "geometry/envelope.h"
#include "partners/commands/object_lines.h"
#include "partners/commands/partner_numbers.h"
#include "partners/commands/partner_reply.h"
#include "partners/commands/partner_rights.h"
#include "partners/greetings.h"
#include "partners/message_text.h"
#include "render/display_settings.h"
#include "render/draw_state.h"
#include "render/view.h"
#include "resources/message_numbers.h"
#include "store/edits/object_create.h"
#include "store/edits/object_find.h"
#include "store/edits/object_remove.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

const i16 kMilesUnit = 5;
// The colour is the Color menu's red, stored as its colour number.
const i16 kZoneColourIndex = 15, kZoneLineStyle = 2, kZoneFill = 4;

// HandleNBH starts it zeroed, so the name is empty and points is null until set, and cleaning up
// works after a return at any step.
struct Zone {
  i32 mapID, layerID;
  u8 type;
  WRect rect;
  Handle points;  // the polygon's; null for a circle
  char name[50];
  ObjectID id;
  // Sixteen digits and a terminator: the text form of id, sent in the reply and used to find the
  // zone again.
  char idText[17];
};

// Makes the object file of this map and layer the current one. The pointer is set even on failure,
// so the status must be tested before it is used.
i32 ObjectFile(i32 mapID, i32 layerID, BufferedFile** file) {
  i32 mapIndex = 0, fileIndex = 0;
  i32 status = AllocateSpaceForFile(mapID, layerID, kObjFileType, 10000, &mapIndex, &fileIndex);
  *file = CurrentObjFile();
  return status;
}

WRect PointBounds(Handle points) {
  WPoint* p = (WPoint*)*points;
  i32 n = GetHandleSize(points) / (i32)sizeof(WPoint);
  WRect r = EmptyWRect;
  for (i32 i = 0; i < n; i++) {
    // The flag for the start of a piece is kept inside x. Left in, it would distort the bounds at
    // the first vertex of a ring.
    i32 x = (i32)((u32)p[i].x & ~kPieceStartFlag);
    // The first point seeds all four edges, so the values of EmptyWRect never take part in the
    // comparison; with no points it is returned as it is.
    if (i == 0 || x < r.xMin) r.xMin = x;
    if (i == 0 || x > r.xMax) r.xMax = x;
    if (i == 0 || p[i].y < r.yMin) r.yMin = p[i].y;
    if (i == 0 || p[i].y > r.yMax) r.yMax = p[i].y;
  }
  return r;
}

// Compares vertex by vertex in order. The same ring begun at another vertex counts as different,
// which only leads to the zone being made again.
i32 SamePoints(Handle a, Handle b) {
  i32 n = GetHandleSize(a) / (i32)sizeof(WPoint);
  if (n != GetHandleSize(b) / (i32)sizeof(WPoint)) return 0;
  const WPoint *p = (WPoint*)*a, *q = (WPoint*)*b;
  for (i32 i = 0; i < n; i++) {
    // The exclusive or leaves the bits that differ and the mask drops the piece flag, so two
    // vertices that differ only in that flag are equal.
    if ((((u32)p[i].x ^ (u32)q[i].x) & ~kPieceStartFlag) != 0 || p[i].y != q[i].y) return 0;
  }
  return 1;
}

// The zone's shape around the source: a circle's rectangle or envelope rings.
i32 ShapeZone(const ObjectRef& source, u8 sourceType, float radius, Zone* zone) {
  BufferedFile* file = nullptr;
  i32 status = ObjectFile(source.mapID, source.layerID, &file);
  if (status != 0) return status;
  if (sourceType == kObjectPoint) {
    WRect at;
    if ((status = FSGetObjectWorldRect(file, source.position, &at)) != 0) return status;
    zone->type = kObjectCircle;
    // The minimum corner of a point's rectangle serves as its position, and so as the centre of
    // the circle.
    zone->rect = RadiusRectAroundPoint(radius, at.xMin, at.yMin);
    return 0;
  }
  Handle vertices = FSGetObjectPoints(file, source.position);
  if (!vertices) return kFailed;
  zone->points = ComputeEnvelope(vertices, radius);
  // The source vertices are needed only for the envelope and are released whether or not it
  // succeeded.
  DisposeHandle(vertices);
  // An empty handle is left in the zone; HandleNBH disposes of it with the rest.
  if (!zone->points || GetHandleSize(zone->points) == 0) return kFailed;
  zone->type = kObjectPolygon;
  zone->rect = PointBounds(zone->points);
  return 0;
}

// The store keeps a circle's rectangle about its whole centre, which may
// move each edge by one unit; any other rectangle is kept as given.
i32 SameZoneRect(const WRect& stored, const WRect& wanted, u8 type) {
  if (type != kObjectCircle) return EqualWRects(stored, wanted);
  // If 100 is wanted for xMin, a stored 99 or 101 passes and 98 does not. Without this tolerance
  // an unchanged circle could be made again on every request.
  return abs(stored.xMin - wanted.xMin) <= 1 && abs(stored.xMax - wanted.xMax) <= 1 &&
         abs(stored.yMin - wanted.yMin) <= 1 && abs(stored.yMax - wanted.yMax) <= 1;
}

// 1 unchanged, 0 to be made again, -1 of another type (never replaced).
i32 CompareWithStored(const Zone& zone, const ObjectRef& stored) {
  BufferedFile* file = nullptr;
  // Stored data that cannot be read counts as changed, here and below, so the zone is made again.
  if (ObjectFile(stored.mapID, stored.layerID, &file) != 0) return 0;
  u8 type = 0;
  WRect rect;
  char prefix[kObjectNameBufferSize] = "", name[kObjectNameBufferSize] = "";
  if (FSGetObjectType(file, stored.position, &type) != 0) return 0;
  // Tested before the other properties, so that an object of another type is never reported as
  // merely changed and then deleted.
  if (type != zone.type) return -1;
  if (FSGetObjectWorldRect(file, stored.position, &rect) != 0 ||
      FSGetObjectName(file, stored.position, prefix, name, nullptr) != 0)
    return 0;
  // MakeZone stores an empty prefix, so an object with one differs. Colour, line style and fill
  // are not compared: a zone whose look alone has changed is kept.
  if (!SameZoneRect(rect, zone.rect, zone.type) || strcmp(name, zone.name) != 0 || prefix[0]) return 0;
  // A circle is fully described by its rectangle; only a polygon needs its vertices compared.
  if (zone.type != kObjectPolygon) return 1;
  Handle points = FSGetObjectPoints(file, stored.position);
  if (!points) return 0;
  i32 same = SamePoints(points, zone.points);
  DisposeHandle(points);
  return same;
}

i32 MakeZone(const Zone& zone, i32 sourceMapID, i32 sourceLayerID) {
  char mapCode[6] = "";
  i32 sourceMap = MapIDToIndex(sourceMapID);
  // The code is that of the source object's map, not of the map that receives the zone; it stays
  // empty when the source map is not in the table.
  if (sourceMap >= 0) strcpy(mapCode, MapAt(sourceMap)->code);
  ObjectParams params = {};
  params.mapID = zone.mapID;
  params.layerID = zone.layerID;
  params.type = zone.type;
  params.prefix = "";
  params.name = zone.name;
  params.key1 = CurrentUser.header.code;
  params.key3 = mapCode;
  params.id = zone.id;
  i32 layer = LayerIDToIndex(sourceLayerID);
  // The source layer's defaults must be copied first, because the three settings below overwrite
  // parts of them. For an unknown layer the rest stays zero.
  if (layer >= 0) params.graphics = LayerAt(layer)->defaultGraphics;
  params.graphics.v[kGraphicsColor] = ColorIndexToNum(kZoneColourIndex);
  params.graphics.v[kGraphicsLineStyle] = kZoneLineStyle;
  params.graphics.v[kGraphicsFill] = kZoneFill;
  params.digitizationScale = GetMapScale();
  static const u8 kCFCC[4] = {'X', '0', '0', 0};
  params.cfcc = kCFCC;
  params.rect = zone.rect;
  params.points = zone.points;
  i32 position = 0;
  params.outPosition = &position;
  i32 status = CreateObject(params);
  FlushBufferedFiles();
  return status;
}

i32 ReplyNBH(const char* line) {
  IACParam params[] = {{"OBJ2", kIACTextKind, line}, {"", 0, nullptr}};
  return ReplyToPartner("NBH!", params);
}

// Steps 2 to 10; 0 with the zone made or kept, else no zone.
i32 BuildZone(const char* message, const ObjectLine& source, Zone* zone, char* show) {
  char layerName[32] = "", mapName[42] = "", radiusText[20] = "", id2[20] = "";
  if (GetIACParam(message, "LYR2", layerName, 31, 1) != 0) return kFailed;
  // Results are ignored for the optional parameters, whose empty text then selects the default.
  // Only LYR2 and "RAD " are required.
  GetIACParam(message, "MAP2", mapName, 41, 0);
  GetIACParam(message, "NAME", zone->name, 49, 0);
  if (GetIACParam(message, "RAD ", radiusText, 19, 1) != 0) return kFailed;
  GetIACParam(message, "SHOW", show, 1, 0);
  GetIACParam(message, "ID2 ", id2, 19, 0);
  float miles = 0;
  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  // The limit is checked while the value is still in miles.
  if (ParsePartnerFloat(radiusText, &miles) != 0 || !(miles > 0) || miles > kLargestZoneRadius) return kFailed;
  float radius = ConvertDistance(miles, kMilesUnit, GetDistanceUnit());
  ObjectRef ref;
  i32 found = 0;
  i32 status = FindObjectByID(source.idText, source.mapID, source.layerID, &ref, &found);
  if (status != 0) return status;
  char alert[kResourceStringSize];
  if (!found || source.mapID == -1 || source.layerID == -1) {
    StopAlert(GetMessageString(kMsgZoneObjectNotFound, alert));
    return kFailed;
  }
  BufferedFile* file = nullptr;
  u8 type = 0;
  if ((status = ObjectFile(ref.mapID, ref.layerID, &file)) != 0) return status;
  if ((status = FSGetObjectType(file, ref.position, &type)) != 0) return status;
  // A circle is not accepted as a source, so a zone made around a point cannot get a zone of its
  // own, while a polygon zone can.
  if (type != kObjectPoint && type != kObjectPolyline && type != kObjectPolygon) {
    StopAlert(GetMessageString(kWrongTypeMessage, alert));
    return kFailed;
  }
  zone->mapID = mapName[0] ? MapNameToID(mapName) : -1;
  // Serves both a missing MAP2 and a name that is not known. An unknown layer name likewise falls
  // back to the source object's layer.
  if (zone->mapID == -1) zone->mapID = MapNameToID(kUserMapName);
  zone->layerID = LayerNameToID(layerName);
  if (zone->layerID == -1) zone->layerID = ref.layerID;
  char psig[5];
  ReadSenderPSIG(message, psig);
  // Rights are checked on the map and layer that result from these fallbacks, before any shape is
  // computed or stored.
  if (zone->mapID == -1 || !PartnerMayEdit(zone->mapID, zone->layerID, kPartnerAddRight, psig)) return kFailed;
  if ((status = ShapeZone(ref, type, radius, zone)) != 0) return status;
  SetExtendMapWarned(1);
  i32 reuse = 0;
  ObjectRef stored;
  // Becomes 1 when ID2 is found on the target layer and -1 when no object has it, so that the new
  // zone may take it. It stays 0 without a usable ID; reuse has a meaning only when held is 1.
  i32 held = 0;
  // Only a whole 16-digit ID names an earlier zone.
  if (strlen(id2) == 16 && FindObjectByID(id2, zone->mapID, zone->layerID, &stored, &held) == 0 && held) {
    reuse = CompareWithStored(*zone, stored);
  } else if (strlen(id2) == 16) {
    ObjectRef anywhere;
    i32 elsewhere = 0;
    // An ID another object holds is not taken over.
    if (FindObjectByID(id2, 0, 0, &anywhere, &elsewhere) == 0 && !elsewhere) held = -1;
  }
  // The stored zone already matches, so nothing is written and its ID goes back to the partner.
  if (reuse == 1) {
    TextToObjectID(id2, &zone->id);
    strcpy(zone->idText, id2);
    return 0;
  }
  if ((held == 1 && reuse == 0) || held == -1) {
    TextToObjectID(id2, &zone->id);
    // The old zone goes before the new one is created, so the layer never holds two objects with
    // this ID. The partner's ID2 remains good for the next request.
    if (held == 1) DeleteObjectsOnLayer(zone->mapID, zone->layerID, id2);
  } else {
    // Reached without a full ID2, when it belongs to an object elsewhere, or when the stored
    // object is of another type. That object stays, and the partner learns the new ID from the
    // reply.
    NewObjectID(&zone->id);
  }
  ObjectIDToText(zone->id, zone->idText);
  return MakeZone(*zone, ref.mapID, ref.layerID);
}

}  // namespace

i32 HandleNBH(const char* message) {
  char objectText[200] = "";
  if (GetIACParam(message, "OBJ1", objectText, 199, 1) != 0) return ReplyNBH("");
  ObjectLine source;
  if (ParseObjectLine(objectText, &source) != 0) return kFailed;
  Zone zone = {};
  char show[2] = "";
  // Clears what an earlier request left behind, so that TellPartnerRefusal at the end speaks only
  // of this one.
  ForgetPartnerRefusal();
  i32 status = BuildZone(message, source, &zone, show);
  // Stays empty when no zone results, which is how OBJ2 tells the partner of a failure.
  char line[120] = "";
  if (status == 0) {
    char layer[40] = "", map[48] = "";
    snprintf(line, sizeof line, "%s\t%s\t%s", zone.idText, LayerIDToName(zone.layerID, layer),
             MapIDToName(zone.mapID, map));
    // A missing SHOW means yes; any first character other than a capital Y leaves the map as it
    // is.
    if (!show[0] || show[0] == 'Y') {
      SuspendDrawingUntilShown();
      BringMainWindowToFront();
      ObjectRef made;
      i32 found = 0;
      // BuildZone hands back no position for a new or a kept zone, so the object is looked up by
      // its ID.
      if (FindObjectByID(zone.idText, zone.mapID, zone.layerID, &made, &found) == 0 && found) {
        ShowRequest show;
        show.operation = kShowReplace;
        show.object = made;
        show.selectMode = kSelectReplace;
        show.zoomMode = kZoomShow;
        ShowOnMap(show);
      }
    }
  }
  // BuildZone can fail after the shape exists, so the points are released whatever the status.
  if (zone.points) DisposeHandle(zone.points);
  ReplyNBH(line);
  TellPartnerRefusal();
  return status;
}
