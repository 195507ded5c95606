// What the editing commands leave on the map, seen through the drawing
// engine: the polygons of Make New Polygon (union, intersection,
// difference, envelope), the polyline Connect Two Polylines makes, and a
// vertex moved to the marked point, each probed in a DIB section.
#include <gtest/gtest.h>

#include "render/drawing_fixture.h"
#include "resources/resource.h"
#include "shell/editing/connect_polylines.h"
#include "shell/editing/polygon_commands.h"
#include "shell/editing/polygon_geometry.h"
#include "shell/editing/vertex_commands.h"
#include "store/tables/store_hooks.h"
#include "editing_fixture.h"

namespace {

class EditingPictures : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    DrawingTestState::InstallCanvasView();
    ResetDrawHold();
    ResetNewPolygonChoices();
    NoteOneTimeWarningGiven();
  }
  void TearDown() override {
    ForgetOneTimeWarning();
    DrawingTestState::RemoveCanvasView();
    QDSetPort(nullptr);
    EditingTest::TearDown();
  }

  // The map as the engine draws it straight into the canvas, with the
  // given layers hidden (so only the command's result shows).
  void Draw(DrawingCanvas& canvas, std::initializer_list<i32> hiddenLayers = {}) {
    for (i32 layer : hiddenLayers) EditLayerAt(LayerIDToIndex(layer))->showMode = 0;
    RemoveAllSelectedObjects();
    FlushBufferedFiles();
    ResetAbortPollThrottle();
    canvas.Clear(RGB(255, 255, 255));
    QDSetPort(canvas.dc());
    DrawFlags flags = {};
    flags.f[kDrawDirect] = 1;
    ASSERT_EQ(DrawMap(canvas.dc(), DrawingTestState::mapRect, CurrentView, flags), kMapDrawn);
  }
  // A canvas square of 9 x 9 pixels around (h, v) holds ink.
  static bool Inked(const DrawingCanvas& canvas, int h, int v) {
    return DrawingTest::CountDrawnIn(canvas, h - 4, v - 4, h + 5, v + 5) > 0;
  }
  ObjectRef Area(i32 layer, int left, int top, int right, int bottom) {
    return MakeRect(alpha_, layer, {WX(left), WY(bottom)}, {WX(right), WY(top)});
  }
  ObjectRef Line(i32 layer, std::vector<PixelVertex> vs) {
    std::vector<Pt> pts;
    for (const PixelVertex& v : vs) pts.push_back({WX(v.h), WY(v.v), v.start});
    return Make(alpha_, layer, kObjectPolyline, pts, "line");
  }
};

// Two overlapping areas, A (x 50..150) and B (x 100..200), in one band of
// the canvas per case; the sources' layers are hidden for the probes.
TEST_F(EditingPictures, CombinedAreasFillExactlyTheirUnionIntersectionOrDifference) {
  struct Case {
    i16 button;
    bool aOnly, both, bOnly;
  } cases[] = {
      {kCombinationUnion, true, true, true},
      {kCombinationIntersection, false, true, false},
      {kCombinationDifference, true, false, false},  // A less B
  };
  int top = 10;
  for (const Case& t : cases) {
    ObjectRef a = Area(roads_, 50, top, 150, top + 80);
    ObjectRef b = Area(places_, 100, top, 200, top + 80);
    Select({a, b});
    {
      AlertScript script;
      script.Dialog(kCombinationDialog).Click(t.button).Click(kCombinationOK);
      ASSERT_EQ(MakeNewPolygon(), 0) << t.button;
      ASSERT_TRUE(script.boxes.empty()) << t.button;
    }
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    Draw(canvas, {roads_, places_});
    int mid = top + 40;
    EXPECT_EQ(Inked(canvas, 75, mid), t.aOnly) << t.button;
    EXPECT_EQ(Inked(canvas, 125, mid), t.both) << t.button;
    EXPECT_EQ(Inked(canvas, 175, mid), t.bOnly) << t.button;
    EXPECT_FALSE(Inked(canvas, 300, mid)) << "nothing beyond both areas";
    EditLayerAt(LayerIDToIndex(roads_))->showMode = 2;
    EditLayerAt(LayerIDToIndex(places_))->showMode = 2;
    top += 100;
  }
}

TEST_F(EditingPictures, AnEnvelopeIsARedBandAroundThePolyline) {
  // A polyline across the middle; one mile is about 14 pixels of latitude here.
  ObjectRef line = Line(roads_, {{100, 150, true}, {300, 150, false}});
  Select({line});
  AlertScript script;
  script.Dialog(kEnvelopeDialog).Type(kEnvelopeRadius, "1.0").Click(kEnvelopeOK);
  ASSERT_EQ(MakeNewPolygon(), 0);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  Draw(canvas, {roads_});
  EXPECT_GT(DrawingTest::CountColour(canvas, kRed, 90, 130, 310, 170), 100) << "the band is red";
  EXPECT_TRUE(Inked(canvas, 200, 145));
  EXPECT_TRUE(Inked(canvas, 200, 155));
  EXPECT_FALSE(Inked(canvas, 200, 190)) << "well outside the radius";
  EXPECT_FALSE(Inked(canvas, 200, 110));
  EXPECT_EQ(DrawingTest::CountColour(canvas, kRed, 0, 0, kCanvasW, 120), 0);
}

TEST_F(EditingPictures, ConnectedPolylinesBridgeTheGapBetweenTheirNearestEnds) {
  // A runs east to x 150; B runs west from 300 to 200: the join runs 150..200.
  ObjectRef a = Line(roads_, {{50, 150, true}, {150, 150, false}});
  ObjectRef b = Line(roads_, {{300, 150, true}, {200, 150, false}});
  DrawingCanvas before(kCanvasW, kCanvasH);
  Draw(before);
  ASSERT_FALSE(before.IsWhite(100, 150));
  ASSERT_TRUE(before.IsWhite(175, 150)) << "the gap is empty before the join";
  Select({a, b});
  AlertScript script;
  ConnectTwoPolylines();
  ASSERT_TRUE(script.boxes.empty());
  ASSERT_EQ(LiveObjects(alpha_, roads_).size(), 1u) << "only the join is left";
  DrawingCanvas after(kCanvasW, kCanvasH);
  Draw(after);
  for (int h : {60, 100, 149, 151, 175, 199, 250, 290}) EXPECT_FALSE(after.IsWhite(h, 150)) << h;
  EXPECT_TRUE(after.IsWhite(175, 140));
  EXPECT_TRUE(after.IsWhite(320, 150)) << "no line beyond B's far end";
}

TEST_F(EditingPictures, AMovedVertexTakesBothOfItsSegmentsToTheMarkedPoint) {
  // A three-point polyline along v 150; its middle vertex moves 60 pixels up.
  ObjectRef line = Line(roads_, {{100, 150, true}, {200, 150, false}, {300, 150, false}});
  Select({line});
  SetFocusPoint(WPoint{WX(195), WY(150)});
  SetWPoint(&EditSettings().MarkedPoint, WX(200), WY(90));
  EditSettings().MarkedPointShown = 1;
  AlertScript script;
  ASSERT_EQ(MoveVertexToMarkedPoint(), 0);
  EditSettings().MarkedPointShown = 0;
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  Draw(canvas);
  EXPECT_TRUE(canvas.IsWhite(200, 150)) << "the old vertex's place is empty";
  EXPECT_TRUE(canvas.IsWhite(150, 150));
  EXPECT_TRUE(Inked(canvas, 200, 90)) << "the vertex is at the marked point";
  EXPECT_TRUE(Inked(canvas, 150, 120)) << "the first segment climbs to it";
  EXPECT_TRUE(Inked(canvas, 250, 120)) << "the second comes down from it";
  EXPECT_TRUE(Inked(canvas, 102, 150)) << "the ends stay";
  EXPECT_TRUE(Inked(canvas, 298, 150));
}

}  // namespace
