// The editing fixture with a street whose first segment carries census
// attributes, for the Segment Settings tests and pictures.
#pragma once
#include "store/records/object_vertex_edit.h"
#include "editing_fixture.h"

class StreetEditingTest : public EditingTest {
 protected:
  // A street through the points; vertex 1 carries the first segment's
  // addresses (100-198 and 101-199), ZIP codes, TLID 777 and version 1094.
  ObjectRef Street(i32 layer, std::vector<Pt> pts) {
    ObjectRef r = Make(alpha_, layer, kObjectPolyline, pts, "Main St");
    AttributeRecord a = {};
    a.values[kAttrTLID] = 777;
    a.values[kAttrVERS] = 1094;
    a.values[kAttrSAL] = 100;
    a.values[kAttrEAL] = 198;
    a.values[kAttrSAR] = 101;
    a.values[kAttrEAR] = 199;
    a.values[kAttrZCL] = 12345;
    a.values[kAttrZCR] = 54321;
    AttributeRecord previous;
    EXPECT_EQ(SetObjectSegAttributes(&r, 1, a, &previous), 0);
    return r;
  }
};
