// Testing one object of the current layer file against the hit-test's
// shape, by object type, and filing a hit: into the ranking slots of a
// click, the pending selection, or as the end of a reference walk.
#pragma once
#include "geometry/world_coords.h"
#include "render/hit_test/hit_test_context.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/status.h"

// Whether areas count as filled whatever their pattern; the search
// installs its setting (0 until then).
typedef i32 (*AreasAsFilledProc)();
AreasAsFilledProc InstallAreasAsFilledTest(AreasAsFilledProc proc);
AreasAsFilledProc InstalledAreasAsFilledTest();  // null when none is installed

// How an object's graphics make it answer a hit.
struct ObjectFill {
  i16 fillClass = kFillOutline;  // kFillOutline, kFillSolid or kFillOther
  i16 lineNone = 0;              // drawn without an outline
  i16 allRings = 1;              // every ring's edges count, not the outer ring's alone
};
// The object's fill from its graphics (the layer's when they are common);
// 0 or a read failure.
i32 GetObjectFillClass(BufferedFile* f, i32 pos, u8 type, i32 layerID, ObjectFill* out);
// 1 for a polyline or polygon of feature class "V00", drawn as vectors.
i16 IsVectorObject(BufferedFile* f, i32 pos);

// Tests the object at pos against the shape; with a reference rectangle the
// object must first be near it. 0 to go on, -1 on a hit that ends the walk
// (collect mode, pre-pass) or on a user stop, or a failing read's status.
i32 HitTestObject(BufferedFile* f, i32 pos, const WRect* reference, i32 layerID);

// One path segment against the shape by shape kind.
i16 HitTestEdge(Segment s);
