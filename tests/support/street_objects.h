// Streets for the tests: polylines and polygons of one part written
// through the store's own create, aliases of objects, and streets whose
// vertices carry census attributes as an import writes them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "store/edits/object_create.h"
#include "store/records/object_copy.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/records/summary_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "support/object_alias.h"

// Bit 31 of a point's x marks the start of a later piece; the first point
// starts one anyway. vertexBytes: room for the vertices (0: no attributes).
inline ObjectRef MakePolyline(i32 map, i32 layer, const char* name, std::vector<WPoint> pts, u8 type = kObjectPolyline,
                              i32 vertexBytes = 0) {
  ObjectParams p = {};
  p.mapID = map;
  p.layerID = layer;
  p.type = type;
  p.prefix = "";
  p.name = name;
  NewObjectID(&p.id);
  p.graphics = ObjectGraphics{{51, 3, 1, 1, 2, 3, 0, 1}};
  p.digitizationScale = 24000;
  WRect r = EmptyWRect;
  for (const WPoint& q : pts) ExtendWRect(q.y, (i32)((u32)q.x & 0x7FFFFFFFu), &r);
  p.rect = r;
  pts[0].x = (i32)((u32)pts[0].x | 0x80000000u);
  p.vertexBytes = vertexBytes;
  Handle points = MyNewHandle((i32)pts.size() * 8);
  std::memcpy(*points, pts.data(), pts.size() * 8);
  p.points = points;
  i32 pos = -1;
  p.outPosition = &pos;
  EXPECT_EQ(CreateObject(p), 0) << name;
  DisposeHandle(points);
  ObjectRef ref;
  MakeObjectRef(&ref, map, layer, pos);
  return ref;
}

// An ALIAS of the object at target named name, its summary keyed by the
// name as an import keys it; the target's alias count goes up by one. The
// alias's position.
inline i32 MakeAlias(const ObjectRef& target, const char* name) {
  i32 pos = MakeAliasObject(target, name), mi, fi;
  // The new record is the last of the .SUM.
  EXPECT_EQ(AllocateSpaceForFile(target.mapID, target.layerID, kSumFileType, 1024, &mi, &fi), 0);
  i32 last = CurrentSumFile()->fileLength - kSummaryRecordSize;
  SummaryRecord rec;
  EXPECT_EQ(FSGetSummaryRecord(CurrentSumFile(), last, &rec), 0);
  EXPECT_EQ(rec.position, pos);
  MakeNameKey(name, rec.nameKey);
  EXPECT_EQ(FSSetSummaryRecord(CurrentSumFile(), last, rec), 0);
  return pos;
}

// A polyline whose vertices carry the attributes given (mask and values of
// each record; the points and part starts come from the records too), in
// their short form as an import writes them.
inline ObjectRef MakeAttributedStreet(i32 map, i32 layer, const char* name, const std::vector<AttributeRecord>& recs) {
  std::vector<WPoint> pts;
  i32 bytes = 0;
  for (const AttributeRecord& r : recs) {
    pts.push_back(WPoint{(i32)((u32)r.x | (r.partStart ? 0x80000000u : 0)), r.y});
    bytes += SegRecordSize(r.mask);
  }
  ObjectRef ref = MakePolyline(map, layer, name, pts, kObjectPolyline, bytes);
  i32 pos = ref.position;
  i32 mi, fi;
  EXPECT_EQ(AllocateSpaceForFile(map, layer, kObjFileType, 1024, &mi, &fi), 0);
  EXPECT_EQ(FSInitObjectSegsA(CurrentObjFile(), pos, recs.data(), (i32)recs.size()), 0) << name;
  return ref;
}
