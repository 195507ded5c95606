// Moving and reshaping selected objects with the arrow tool, their undo,
// and the drag image that leaves no trace.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/vector_field.h"
#include "render/world_screen.h"
#include "shell/tools/object_drag.h"
#include "shell/tools/stretch_handle.h"
#include "store/edits/undo.h"
#include "map_tools_fixture.h"

namespace {

// The whole canvas row by row, so that two moments of it can be compared with ==.
std::vector<COLORREF> Pixels(const DrawingCanvas& c) {
  std::vector<COLORREF> out;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) out.push_back(c.At(x, y));
  return out;
}

// Gives each test a rectangle, a closed polygon and an open polyline on the editable layer, well
// apart, so that a press at a known pixel can hit only one of them.
class ObjectDrag : public MapToolsTest {
 protected:
  void SetUp() override {
    MapToolsTest::SetUp();
    rect_ = AddBox("Things", kObjectRect, PixelWRect(50, 50, 100, 100), Graphics(kRed, 1, 1, 1), "Lake");
    polygon_ = AddLine("Things", kObjectPolygon,
                       {{50, 200, true}, {100, 200, false}, {100, 250, false}, {50, 250, false}, {50, 200, false}},
                       Graphics(kBlue), "Field");
    line_ = AddLine("Things", kObjectPolyline, {{200, 50, true}, {250, 50, false}, {250, 100, false}}, Graphics(kBlack),
                    "Road");
    FlushBufferedFiles();
  }
  // Out of the way of the next case.
  void DeleteObjectForTest(i32 position) {
    // The object is not deleted: it shrinks to a 5 pixel box near the corner of the canvas and
    // keeps its position in the file.
    WRect away = PixelWRect(390, 290, 395, 295);
    ASSERT_EQ(ChangeObjectWRect(map_, things_, position, &away, 0, 0), 0);
  }
  void SelectOnly(i32 layer, i32 position) {
    RemoveAllSelectedObjects();
    AddSelectedObject(map_, layer, position);
  }
  // An earlier edit's undo, which a drag that changes nothing keeps.
  void RecordEarlierUndo() {
    SetUndoNothing();
    // The two 7s only make the entry recognisable. ExpectEarlierUndo looks for them, so an entry
    // that was replaced by another of the same kind and count would still be noticed.
    AppendUndoEntry(map_, things_, rect_, 7, 7, "test");
    EditSettings().UndoKind = kUndoFill;
  }
  void ExpectEarlierUndo() {
    EXPECT_EQ(gSettings.UndoKind, kUndoFill);
    ASSERT_EQ(CountUndoEntries(), 1);
    EXPECT_EQ(UndoEntryAt(0)->before1, 7);
  }
  i32 rect_ = -1, polygon_ = -1, line_ = -1;
};

TEST_F(ObjectDrag, AMoveShiftsTheSelectionAndUndoTakesItBackAndForth) {
  SelectOnly(things_, rect_);
  AddSelectedObject(map_, things_, line_);
  std::vector<uint8_t> rectBefore = RecordBytesBesidesTime(things_, rect_);
  WRect r0 = RectOf(things_, rect_), l0 = RectOf(things_, line_);
  // The press falls inside the rectangle, and only the first and last steps count: 95 - 75 is 20
  // pixels east and 65 - 75 is 10 pixels up the screen. World y grows northwards, so yMin rises by
  // 10 pixels' worth.
  Drag({{75, 75}, {80, 70}, {95, 65}});
  WRect r1 = RectOf(things_, rect_), l1 = RectOf(things_, line_);
  EXPECT_EQ(r1.xMin - r0.xMin, 20 * kUnitsPerPixel);
  EXPECT_EQ(r1.yMin - r0.yMin, 10 * kUnitsPerPixel);
  EXPECT_EQ(l1.xMax - l0.xMax, 20 * kUnitsPerPixel);
  EXPECT_EQ(gSettings.UndoKind, kUndoDragMove);
  ASSERT_EQ(CountUndoEntries(), 2);
  // The entry holds the distance moved, not the old place, which lets the same entry serve for
  // undo and redo.
  EXPECT_EQ(UndoEntryAt(0)->before1, 20 * kUnitsPerPixel);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(RecordBytesBesidesTime(things_, rect_), rectBefore);
  EXPECT_TRUE(EqualWRects(RectOf(things_, line_), l0));
  // A second Undo takes back the first, so the objects are at the moved place again.
  ASSERT_EQ(Undo(), 0);
  EXPECT_TRUE(EqualWRects(RectOf(things_, rect_), r1));
}

TEST_F(ObjectDrag, AMovePastTheWorldsEdgeStopsThereAndUndoesExactly) {
  // The view at each edge of the world, the object 10 pixels in from it
  // and dragged 35 pixels towards it.
  const i32 u = kUnitsPerPixel, east = kWorldMaxX - kCanvasW * u, north = kWorldMaxY - kCanvasH * u;
  // Each track asks for 35 pixels, but the object has only 10 before the edge. In the west case it
  // starts at 10 * u, so the move that is left is -10 * u and not -35 * u.
  const struct {
    const char* what;
    i32 viewX, viewY;
    WRect start;
    std::vector<TrackStep> track;
    i32 dx, dy;  // the move that is left
  } cases[] = {
      {"west", 0, kY0, {10 * u, kY0 + 100 * u, 60 * u, kY0 + 200 * u}, {{35, 150}, {20, 150}, {0, 150}}, -10 * u, 0},
      {"east",
       east,
       kY0,
       {east + 340 * u, kY0 + 100 * u, kWorldMaxX - 10 * u, kY0 + 200 * u},
       {{365, 150}, {380, 150}, {399, 150}},
       10 * u,
       0},
      {"north",
       kX0,
       north,
       {kX0 + 100 * u, north + 240 * u, kX0 + 200 * u, kWorldMaxY - 10 * u},
       {{150, 35}, {150, 20}, {150, 0}},
       0,
       10 * u},
      {"south", kX0, 0, {kX0 + 100 * u, 10 * u, kX0 + 200 * u, 60 * u}, {{150, 265}, {150, 280}, {150, 299}}, 0,
       -10 * u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The view is placed with its own edge on the world's edge, so that the mouse can reach it
    // within the canvas.
    SetCurrentView(WRect{c.viewX, c.viewY, c.viewX + kCanvasW * u, c.viewY + kCanvasH * u});
    i32 edge = AddBox("Things", kObjectRect, c.start, Graphics(kRed, 1, 1, 1), "Edge");
    std::vector<uint8_t> before = RecordBytesBesidesTime(things_, edge);
    SelectOnly(things_, edge);
    Drag(c.track);
    WRect moved = RectOf(things_, edge);
    // Both sides shift by the same amount: the object stops at the edge whole and is not squeezed
    // against it.
    EXPECT_EQ(moved.xMin, c.start.xMin + c.dx);
    EXPECT_EQ(moved.xMax, c.start.xMax + c.dx);
    EXPECT_EQ(moved.yMin, c.start.yMin + c.dy);
    EXPECT_EQ(moved.yMax, c.start.yMax + c.dy);
    // Undo has to take back the shortened move. Taking back the 35 pixels asked for would leave
    // the west rectangle 25 pixels too far east.
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(RecordBytesBesidesTime(things_, edge), before);
    ASSERT_EQ(Undo(), 0);
    EXPECT_TRUE(EqualWRects(RectOf(things_, edge), moved));
    DeleteObjectForTest(edge);
  }
}

TEST_F(ObjectDrag, NothingChangedKeepsTheEarlierUndo) {
  i32 locked = AddBox("Locked", kObjectRect, PixelWRect(150, 120, 180, 150), Graphics(kRed, 1, 1, 1), "Fence");
  struct Case {
    const char* what;
    i32 layer, position;
    std::vector<TrackStep> track;
  } cases[] = {
      {"released at the start", things_, rect_, {{75, 75}, {90, 80}, {75, 75}}},
      {"a locked layer", locked_, locked, {{165, 135}, {180, 150}, {200, 160}}},
      {"a reshape of a locked layer", locked_, locked, {{180, 120}, {200, 110}}},
  };
  // The first track wanders to 90, 80 but ends where it began, so its move is zero. The last one
  // starts on the north-east corner of the locked rectangle, where an unlocked one would be
  // reshaped.
  for (const Case& c : cases) {
    SelectOnly(c.layer, c.position);
    // The modification time is compared here too: a drag that changes nothing must not even stamp
    // the record.
    std::vector<uint8_t> before = RecordBytes(c.layer, c.position);
    RecordEarlierUndo();
    Drag(c.track);
    EXPECT_EQ(RecordBytes(c.layer, c.position), before) << c.what;
    ExpectEarlierUndo();
  }
}

TEST_F(ObjectDrag, ACornerReshapesTheRectangleAndUndoPutsItBack) {
  SelectOnly(things_, rect_);
  WRect before = RectOf(things_, rect_);
  // The corner goes from pixel 100, 50 to 120, 40 while the south-west corner stays. Results are
  // compared to within one pixel, since the mouse gives only whole pixels.
  Drag({{100, 50}, {110, 45}, {120, 40}});  // the north-east corner
  WRect now = RectOf(things_, rect_);
  EXPECT_NEAR(now.xMin, before.xMin, kUnitsPerPixel);
  EXPECT_NEAR(now.yMin, before.yMin, kUnitsPerPixel);
  EXPECT_NEAR(now.xMax, WX(120), kUnitsPerPixel);
  EXPECT_NEAR(now.yMax, WY(40), kUnitsPerPixel);
  EXPECT_EQ(gSettings.UndoKind, kUndoReshape);
  ASSERT_EQ(Undo(), 0);
  EXPECT_TRUE(EqualWRects(RectOf(things_, rect_), before));
}

TEST_F(ObjectDrag, CirclesTextsAndPicturesReshapeByTheirCorners) {
  struct Case {
    u8 type;
    const char* text;
  } cases[] = {{kObjectCircle, nullptr}, {kObjectText, "Harbour"}, {kObjectPicture, "PIC.BMP"}};
  for (const Case& c : cases) {
    // The box is 40 by 20 pixels, which is where the 2 to 1 below comes from.
    i32 pos = AddBox("Things", c.type, PixelWRect(150, 150, 190, 170), Graphics(kRed, 1, 1, 1), "Shape", c.text);
    SelectOnly(things_, pos);
    WRect before = RectOf(things_, pos);
    // Here the earlier undo must give way: the drag does change the object, so the kind has to
    // become kUndoReshape.
    RecordEarlierUndo();
    {
      // The south-east corner (a circle's rect is round on the ground), from the north-west.
      Point corner = WorldToScreenPoint(before.xMax, before.yMin);
      // The track ends 80 pixels east and 50 south of the fixed corner, which is not 2 to 1, so a
      // text or picture passes only if its proportions are enforced. The track must live through
      // DragStretch, because its destructor removes the scripted mouse.
      ToolTrack track({{corner.h, corner.v}, {(i16)(corner.h + 10), (i16)(corner.v + 5)}, {230, 200}});
      DragStretch(corner, before.xMax, before.yMin);
      FlushBufferedFiles();
    }
    WRect now = RectOf(things_, pos);
    EXPECT_FALSE(EqualWRects(now, before)) << (int)c.type;
    EXPECT_NEAR(now.xMin, before.xMin, kUnitsPerPixel) << (int)c.type;
    EXPECT_NEAR(now.yMax, before.yMax, kUnitsPerPixel) << (int)c.type;
    EXPECT_EQ(gSettings.UndoKind, kUndoReshape) << (int)c.type;
    if (c.type != kObjectCircle) {
      // A text or picture keeps its shape: 2 to 1.
      double ratio = (double)((i64)now.xMax - now.xMin) / ((i64)now.yMax - now.yMin);
      EXPECT_NEAR(ratio, 2.0, 0.15) << (int)c.type;
    }
    ASSERT_EQ(Undo(), 0);
    EXPECT_TRUE(EqualWRects(RectOf(things_, pos), before)) << (int)c.type;
    // The next shape is made at the same place, so this one has to be out of its way.
    DeleteObjectForTest(pos);
  }
}

TEST_F(ObjectDrag, APolygonsFirstAndClosingVerticesMoveTogether) {
  SelectOnly(things_, polygon_);
  std::vector<WPoint> before = Vertices(things_, polygon_);
  std::vector<uint8_t> bytes = RecordBytesBesidesTime(things_, polygon_);
  // The first and the closing vertex both lie at 50, 200. If only one of them followed the mouse,
  // the outline would come open.
  Drag({{50, 200}, {45, 195}, {40, 190}});
  std::vector<WPoint> now = Vertices(things_, polygon_);
  ASSERT_EQ(now.size(), 5u);
  // A Point is written v first, so this is the mouse at h 40, v 190, the last step of the track.
  WPoint moved = ScreenToWorldPoint(Point{190, 40});
  // The top bit of a stored x is a flag and not part of the coordinate, so it is masked off. The
  // loop below needs no mask because it compares stored values with stored values.
  EXPECT_EQ(now[0].x & 0x7FFFFFFF, moved.x);
  EXPECT_EQ(now[0].y, moved.y);
  EXPECT_EQ(now[4].x & 0x7FFFFFFF, moved.x);
  EXPECT_EQ(now[4].y, moved.y);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(now[i].x, before[i].x);
  // The new vertex lies west of all the others, so the object's stored rectangle has to grow with
  // it.
  EXPECT_EQ(RectOf(things_, polygon_).xMin, moved.x);
  EXPECT_EQ(gSettings.UndoKind, kUndoReshape);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(RecordBytesBesidesTime(things_, polygon_), bytes);
}

TEST_F(ObjectDrag, AVertexDragLeavesNoTraceOnTheScreen) {
  SelectOnly(things_, line_);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  Draw(canvas);
  std::vector<COLORREF> before = Pixels(canvas);
  // This is the corner between the line's two segments, so both of them follow the mouse.
  WPoint vertex = {WX(250), WY(50)};
  {
    ToolTrack track({{250, 50}, {255, 45}, {262, 44}, {270, 60}, {268, 58}});
    // The port is the canvas already drawn on, so the drag image lands on top of that picture.
    // Nothing is redrawn before the comparison: each image drawn must also have been taken away
    // again.
    QDSetPort(canvas.dc());
    DragStretch(Point{50, 250}, vertex.x, vertex.y);
  }
  EXPECT_TRUE(Pixels(canvas) == before);
  std::vector<WPoint> now = Vertices(things_, line_);
  WPoint last = ScreenToWorldPoint(Point{58, 268});
  EXPECT_EQ(now[1].x, last.x);
  EXPECT_EQ(now[1].y, last.y);
}

TEST_F(ObjectDrag, AMoveLeavesNoTraceOnTheScreen) {
  SelectOnly(things_, rect_);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  Draw(canvas);
  std::vector<COLORREF> before = Pixels(canvas);
  {
    // The track comes back to its start, so the object itself does not move and any pixel that
    // differs was left by the drag image.
    ToolTrack track({{75, 75}, {90, 80}, {120, 100}, {75, 75}});
    QDSetPort(canvas.dc());
    DragStretch(Point{75, 75}, WX(75), WY(75));
  }
  EXPECT_TRUE(Pixels(canvas) == before);
}

// Adds a polyline whose codes make it a vector. Its drawn length follows from its magnitude and
// scale and not from its two stored points, so the tests must aim at base_ and tip_, the ends as
// drawn.
class VectorDrag : public ObjectDrag {
 protected:
  void SetUp() override {
    ObjectDrag::SetUp();
    vector_ = AddLine("Things", kObjectPolyline, {{100, 150, true}, {200, 150, false}}, Graphics(kBlack),
                      "1 in = 10 mi", VectorCodes(kMagnitude));
    BufferedFile* f = Obj(things_);
    ASSERT_EQ(FSSetObjectDigitizationScale(f, vector_, 1000), 0);
    FlushBufferedFiles();
    Segment drawn = {WX(100), WY(150), WX(200), WY(150)};
    // The segment goes in as the stored line and comes out as the drawn one. The 10 and the 1000
    // agree with the scale in the object's name and with the digitization scale set above.
    ASSERT_EQ(ComputeVectorSegment(&drawn, 10, 1000, kMagnitude), 1);
    base_ = WPoint{drawn.x1, drawn.y1};
    tip_ = WPoint{drawn.x2, drawn.y2};
    SelectOnly(things_, vector_);
  }
  i32 Magnitude() {
    FlushBufferedFiles();
    i32 m = 0;
    // Despite the call's name, the value it reads for a vector is its magnitude.
    EXPECT_EQ(FSGetObjectNoLongerStateCounty(Obj(things_), vector_, &m), 0);
    return m;
  }
  static constexpr i32 kMagnitude = 50000;
  i32 vector_ = -1;
  WPoint base_, tip_;
};

TEST_F(VectorDrag, DraggingATipToTwiceItsLengthDoublesTheMagnitude) {
  Point b = WorldToScreenPoint(base_.x, base_.y), v = WorldToScreenPoint(tip_.x, tip_.y);
  // On an arrow of only a few pixels the tip could not be told from the base, and the test would
  // prove little.
  ASSERT_GT(v.h - b.h, 4);
  // Twice the length in whole pixels: with the base at 100 and the tip at 130 the mouse goes to
  // 160. The ratio is then exactly 2, so the magnitude can be compared without a tolerance.
  i16 reach = (i16)(b.h + 2 * (v.h - b.h));
  {
    ToolTrack track({{v.h, v.v}, {(i16)(v.h + 5), v.v}, {reach, v.v}});
    DragStretch(v, tip_.x, tip_.y);
  }
  EXPECT_EQ(Magnitude(), 2 * kMagnitude);
  EXPECT_EQ(gSettings.UndoKind, kUndoReshape);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(Magnitude(), kMagnitude);
}

TEST_F(VectorDrag, DraggingAVectorsBodyChangesNothing) {
  // The full record is compared, time included, so a rewrite with the same values would show as
  // well.
  std::vector<uint8_t> before = RecordBytes(things_, vector_);
  Point mid = WorldToScreenPoint(WX(120), WY(150));
  {
    ToolTrack track({{mid.h, mid.v}, {(i16)(mid.h + 20), (i16)(mid.v + 20)}});
    DragStretch(mid, WX(120), WY(150));
  }
  EXPECT_EQ(RecordBytes(things_, vector_), before);
}

TEST(DraggedMagnitudes, TheShareOfTheLongerAxisSaturatesAndNoLengthKeepsIt) {
  // Points are given v first. In the second case the tip is 60 from the base along v and 10 along
  // h, so v decides: the mouse at 30 of 60 gives half of 1000. In the last the mouse is 25 behind
  // the base of a vector 50 long, which gives -0.5 and turns the sign.
  struct Case {
    i32 magnitude;
    Point base, tip, mouse;
    i32 expected;
  } cases[] = {
      {1000, {100, 100}, {100, 150}, {100, 200}, 2000},             // twice the length along h
      {1000, {100, 100}, {160, 110}, {130, 105}, 500},              // half along v, the longer axis
      {1000, {100, 100}, {100, 100}, {300, 300}, 1000},             // a vector of no length changes nothing
      {2000000000, {100, 100}, {100, 101}, {100, 300}, INT32_MAX},  // held to 32 bits
      {1000, {100, 100}, {100, 150}, {100, 75}, -500},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DraggedMagnitude(c.magnitude, c.base, c.tip, c.mouse), c.expected) << c.expected;
}

}  // namespace
