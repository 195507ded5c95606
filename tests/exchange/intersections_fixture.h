// Streets for the intersection and address tests: polylines and polygons
// of one part written through the store's own create.
#pragma once
#include <cstring>
#include <vector>

#include "search_fixture.h"
#include "store/edits/object_create.h"
#include "store/records/object_types.h"

inline ObjectRef MakePolyline(i32 map, i32 layer, const char* name, std::vector<WPoint> pts,
                              u8 type = kObjectPolyline) {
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
  for (const WPoint& q : pts) ExtendWRect(q.y, q.x, &r);
  p.rect = r;
  pts[0].x = (i32)((u32)pts[0].x | 0x80000000u);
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
