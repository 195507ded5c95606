// Make New Polygon and Make New Polyline on a fixture map, scripted: the
// three combinations of rectangles, circles and polygons, envelopes, the
// chained polyline, and every refusal.
#include <gtest/gtest.h>

#include <cmath>

#include "resources/resource.h"
#include "shell/editing/polygon_commands.h"
#include "shell/editing/polygon_geometry.h"
#include "store/edits/undo.h"
#include "store/tables/layer_lock.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/decimal_text.h"
#include "editing_fixture.h"

namespace {

// The tests give their shapes as offsets from this point, in world units.
constexpr i32 kX = 100000000, kY = 50000000;

class NewPolygons : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // The commands keep the last combination and radius between runs, so without this a test would
    // start from the choices of the one before.
    ResetNewPolygonChoices();
  }
  void TearDown() override {
    // The separator is global; the envelope test sets a comma, which must not reach other tests.
    SetDecimalSeparator('.');
    EditingTest::TearDown();
  }
  // The live objects on the Temporary Layer, where both commands put what they make. A later
  // result comes after an earlier one, so a second command's object is at index 1.
  std::vector<ObjectRef> Scratch() { return LiveObjects(user_, temporary_); }
  static WRect RectOf(const ObjectRef& r) {
    WRect w;
    EXPECT_EQ(FSGetObjectWorldRect(Open(r), r.position, &w), 0);
    return w;
  }
  static ObjectGraphics GraphicsOf(const ObjectRef& r) {
    ObjectGraphics g;
    EXPECT_EQ(FSGetObjectGraphics(Open(r), r.position, &g), 0);
    return g;
  }
  static std::string NameOf(const ObjectRef& r) {
    char prefix[256], name[256];
    EXPECT_EQ(FSGetObjectName(Open(r), r.position, prefix, name, nullptr), 0);
    return name;
  }
  // Runs 210 with the combination dialog answered by the radio button.
  void Combine(i16 button) {
    // The script has to be in place before the command runs, because the dialog opens inside it.
    AlertScript script;
    script.Dialog(kCombinationDialog).Click(button).Click(kCombinationOK);
    MakeNewPolygon();
  }
  ObjectRef Line(std::vector<Pt> pts) { return Make(alpha_, roads_, kObjectPolyline, pts, "line"); }
};

TEST_F(NewPolygons, TwoRectanglesGiveTheirUnionByDefaultOnTheTemporaryLayer) {
  // The two rectangles come from different layers, yet the result belongs on neither of them.
  ObjectRef a = MakeRect(alpha_, roads_, {kX, kY}, {kX + 10000, kY + 10000});
  ObjectRef b = MakeRect(alpha_, places_, {kX + 5000, kY + 5000}, {kX + 15000, kY + 15000});
  Select({a, b});
  Combine(5);
  std::vector<ObjectRef> made = Scratch();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(TypeOf(made[0]), kObjectPolygon);
  EXPECT_EQ(NameOf(made[0]), "union");
  // Two squares of 10000 set 5000 apart on both axes span 15000. This compares the bounds only;
  // the outline itself is checked in the next test.
  EXPECT_TRUE(EqualWRects(RectOf(made[0]), MakeWRect(kX, kY, kX + 15000, kY + 15000)));
  EXPECT_EQ(GraphicsOf(made[0]).v[kGraphicsFill], 4);
  // A combined polygon replaces the selection it was made from, unlike an envelope, which leaves
  // the selection alone.
  std::vector<ObjectRef> sel = Selection();
  ASSERT_EQ(sel.size(), 1u);
  EXPECT_TRUE(EqualObjectRefs(sel[0], made[0]));
  EXPECT_EQ(gSettings.UndoKind, kUndoNewObject);
  AlertScript script;
  ASSERT_EQ(Undo(), 0);
  EXPECT_TRUE(Scratch().empty());
}

TEST_F(NewPolygons, NeighbouringRectanglesUniteIntoOneOutline) {
  // Three by two squares sharing edges and corners, selected out of order.
  RemoveAllSelectedObjects();
  // k % 3 is the column and k / 3 the row: 4 is the middle square of the second row, at offset
  // 10000, 10000. Squares 4 and 0, the first two selected, touch only at a corner, so the union
  // cannot count on each square sharing an edge with the one before.
  for (i32 k : {4, 0, 2, 5, 1, 3}) {
    i32 x = kX + (k % 3) * 10000, y = kY + (k / 3) * 10000;
    ObjectRef r = MakeRect(alpha_, roads_, {x, y}, {x + 10000, y + 10000});
    AddSelectedObject(r.mapID, r.layerID, r.position);
  }
  Combine(5);
  ASSERT_EQ(Scratch().size(), 1u);
  EXPECT_TRUE(EqualWRects(RectOf(Scratch()[0]), MakeWRect(kX, kY, kX + 30000, kY + 20000)));
  std::vector<Pt> pts = Points(Scratch()[0]);
  // Four corners and the repeated closing point make the smallest possible outline.
  ASSERT_GE(pts.size(), 5u);
  int parts = 0;
  for (const Pt& p : pts) {
    parts += p.partStart;
    // Extra vertices along the outer edge are allowed, such as offset 10000, 0. The inner corner
    // at 10000, 10000 lies on no outer edge and would fail.
    EXPECT_TRUE(p.x == kX || p.x == kX + 30000 || p.y == kY || p.y == kY + 20000)
        << "a shared edge is left inside at " << p.x - kX << ", " << p.y - kY;
  }
  // One part start and equal end points mean a single closed ring, with no hole or loose piece.
  EXPECT_EQ(parts, 1);
  EXPECT_TRUE(pts.front().x == pts.back().x && pts.front().y == pts.back().y);
}

TEST_F(NewPolygons, IntersectionAndDifferenceFollowTheSelectionOrder) {
  // A wide rect, a circle over its right part and a polygon over its middle.
  ObjectRef wide = MakeRect(alpha_, roads_, {kX, kY}, {kX + 30000, kY + 10000});
  // The circle's middle height, offset 5000, is also that of the wide rectangle, so its leftmost
  // point falls inside the rectangle and sets the west edge of the intersection.
  ObjectRef circle = MakeRect(alpha_, roads_, {kX + 20000, kY - 5000}, {kX + 40000, kY + 15000}, kObjectCircle);
  ObjectRef middle = Make(alpha_, roads_, kObjectPolygon,
                          {{kX + 10000, kY - 1000, true},
                           {kX + 20000, kY - 1000},
                           {kX + 20000, kY + 11000},
                           {kX + 10000, kY + 11000},
                           {kX + 10000, kY - 1000}},
                          "middle");
  Select({wide, circle});
  Combine(6);
  ASSERT_EQ(Scratch().size(), 1u);
  WRect inter = RectOf(Scratch()[0]);
  WRect c = RectOf(circle);  // the store keeps a circle round on the ground
  EXPECT_EQ(NameOf(Scratch()[0]), "intersection");
  EXPECT_EQ(inter.xMin, c.xMin) << "the circle's leftmost point";
  EXPECT_EQ(inter.xMax, kX + 30000);
  EXPECT_EQ(inter.yMin, kY);
  EXPECT_EQ(inter.yMax, kY + 10000);
  // The first object selected is the one the others are cut from. The polygon takes offsets 10000
  // to 20000 out of the wide rectangle and the circle takes the rest to the east, which leaves 0
  // to 10000.
  Select({wide, circle, middle});
  Combine(7);
  ASSERT_EQ(Scratch().size(), 2u);
  WRect diff = RectOf(Scratch()[1]);
  EXPECT_EQ(NameOf(Scratch()[1]), "difference");
  EXPECT_TRUE(EqualWRects(diff, MakeWRect(kX, kY, kX + 10000, kY + 10000))) << diff.xMin << " " << diff.xMax;
  EXPECT_EQ(GetNewPolygonChoices().combination, kCombinationDifference) << "the choice is kept";
}

// Each block sets up one obstacle, runs the command and reads the single box it puts up. The
// blocks share the objects made here, and the check at the end covers all of them at once.
TEST_F(NewPolygons, RefusalsLeaveNoObject) {
  ObjectRef poly = Make(alpha_, roads_, kObjectPolygon, {{kX, kY, true}, {kX + 10, kY}, {kX + 10, kY + 10}, {kX, kY}});
  ObjectRef line = Line({{kX, kY, true}, {kX + 10, kY}});
  ObjectRef far1 = MakeRect(alpha_, roads_, {kX, kY}, {kX + 10, kY + 10});
  ObjectRef far2 = MakeRect(alpha_, roads_, {kX + 100, kY + 100}, {kX + 110, kY + 110});
  const char* k519 =
      "In this version of VELDRAN, the Make New Polygon function can be used only when you have selected one or more "
      "polyline objects, or multiple objects that are polygons, rectangles, or circles.";
  // A lone polygon has nothing to be combined with, and a polygon with a polyline fits neither the
  // envelope nor the combinations.
  for (auto sel : std::vector<std::vector<ObjectRef>>{{poly}, {poly, line}}) {
    RemoveAllSelectedObjects();
    for (const ObjectRef& r : sel) AddSelectedObject(r.mapID, r.layerID, r.position);
    AlertScript script;
    MakeNewPolygon();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, k519);
  }
  {
    // The first square ends at offset 10 and the second begins at 100, so they have no point in
    // common. This refusal can come only after the dialog, once the combination is known.
    Select({far1, far2});
    AlertScript script;
    script.Dialog(kCombinationDialog).Click(kCombinationIntersection).Click(kCombinationOK);
    EXPECT_EQ(MakeNewPolygon(), -1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "The resulting polygon has no points.");
  }
  {
    Select({line});
    AlertScript script;
    MakeNewPolyline();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              "In this version of VELDRAN, the Make New Polyline function can be used only when you have selected two "
              "or more polyline objects.");
  }
  {
    // The lock is undone at the end of the block, so that the next one meets its own obstacle and
    // not this one.
    EditLayerAt(LayerIDToIndex(temporary_))->lockState = kLockOwnLocked;
    Select({far1, far2});
    AlertScript script;
    EXPECT_EQ(MakeNewPolygon(), -1);
    EXPECT_EQ(script.boxes.size(), 1u) << "the Temporary Layer may not be changed";
    EditLayerAt(LayerIDToIndex(temporary_))->lockState = kLockOwnUnlocked;
  }
  {
    // The layer is found by its name, so renaming it makes it missing. Two rectangles are still
    // selected, which Make New Polyline would refuse as well; that its box speaks of the layer
    // shows that the layer is looked up first.
    std::snprintf(EditLayerAt(LayerIDToIndex(temporary_))->name, 32, "Scratch");
    struct {
      i32 (*command)();
      const char* text;
    } cases[] = {
        {MakeNewPolygon, "Cannot create a polygon because the User Map and/or Temporary Layer could not be found."},
        {MakeNewPolyline, "Cannot create a polyline because the User Map and/or Temporary Layer could not be found."},
    };
    for (auto& t : cases) {
      AlertScript script;
      EXPECT_EQ(t.command(), -1);
      ASSERT_EQ(script.boxes.size(), 1u);
      EXPECT_EQ(script.boxes[0].text, t.text);
    }
  }
  EXPECT_TRUE(Scratch().empty());
}

TEST_F(NewPolygons, EnvelopeRadiusIsReadWithTheLocalSeparatorAndMustBePositive) {
  // The lines are one unit long and flat, so each envelope is close to a circle of the given
  // radius. They lie 200000 apart, far enough for the two envelopes to stay separate parts.
  ObjectRef a = Line({{kX, kY, true}, {kX + 1, kY}});
  ObjectRef b = Line({{kX + 200000, kY, true}, {kX + 200001, kY}});
  Select({a, b});
  SetDecimalSeparator(',');
  {
    AlertScript script;
    // OK with a radius of 0 keeps the dialog open, so the script needs the Cancel after it to get
    // out. Cancelling returns 0, not -1.
    script.Dialog(kEnvelopeDialog).Type(kEnvelopeRadius, "0").Click(kEnvelopeOK).Click(kEnvelopeCancel);
    EXPECT_EQ(MakeNewPolygon(), 0);
    EXPECT_TRUE(Scratch().empty()) << "a radius of 0 is refused";
  }
  {
    AlertScript script;
    script.Dialog(kEnvelopeDialog).Type(kEnvelopeRadius, "1,5").Click(kEnvelopeOK);
    EXPECT_EQ(MakeNewPolygon(), 0);
  }
  std::vector<ObjectRef> made = Scratch();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(NameOf(made[0]), "envelope");
  ObjectGraphics g = GraphicsOf(made[0]);
  EXPECT_EQ(g.v[kGraphicsLineStyle], 2);
  EXPECT_EQ(g.v[kGraphicsColor], ColorIndexToNum(15));
  WRect r = RectOf(made[0]);
  // 1.5 miles is about 21,700 millionths of a degree of latitude each way.
  double halfHeight = ((double)r.yMax - r.yMin) / 2;
  // 1.5 / 69.046767032 * 1e6 is about 21,724. Half the height equals the radius because both lines
  // lie at the same latitude; the 400 leaves room for rounding and for an outline made of straight
  // pieces.
  EXPECT_NEAR(halfHeight, 1.5 / 69.046767032 * 1e6, 400);
  std::vector<Pt> pts = Points(made[0]);
  i32 parts = 0;
  for (const Pt& p : pts) parts += p.partStart;
  EXPECT_GE(parts, 2) << "both envelopes, as parts of one polygon";
  EXPECT_TRUE(Selection().size() == 2u) << "the selection stays";
  EXPECT_STREQ(GetNewPolygonChoices().radiusText, "1,5");
  AlertScript script;
  std::string shown;
  // The dialog is opened once more just to read its radius field before Cancel. The text is kept
  // as it was typed, comma included, and not rebuilt from the number.
  script.Dialog(kEnvelopeDialog)
      .Call([&](HWND d) {
        char text[64];
        GetDlgItemTextA(d, kEnvelopeRadius, text, sizeof text);
        shown = text;
      })
      .Click(kEnvelopeCancel);
  MakeNewPolygon();
  EXPECT_EQ(shown, "1,5") << "the radius is offered again";
}

TEST(EnvelopePoints, RefuseARadiusThatIsNotFiniteAndPositive) {
  ObjectRef all = NoObjectRef();
  WRect bounds;
  // NaN fails every comparison and infinity is greater than 0, so a plain test for radius <= 0
  // would let both through.
  for (double radius : {0.0, -1.0, std::nan(""), (double)INFINITY})
    EXPECT_EQ(ComputeEnvelopePoints(all, radius, &bounds), nullptr) << radius;
}

TEST_F(NewPolygons, MakeNewPolylineChainsTheSelectedPolylines) {
  ObjectRef a = Line({{kX, kY, true}, {kX + 10, kY}});
  // This line runs from 20 back to 10, so its end, not its start, meets the end of the first. It
  // has to be turned round to give the chain 0, 10, 20.
  ObjectRef b = Line({{kX + 20, kY, true}, {kX + 10, kY}});
  Select({a, b});
  AlertScript script;
  EXPECT_EQ(MakeNewPolyline(), 0);
  std::vector<ObjectRef> made = Scratch();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(TypeOf(made[0]), kObjectPolyline);
  EXPECT_EQ(NameOf(made[0]), "union");
  std::vector<Pt> pts = Points(made[0]);
  // Two points from each line, with the shared one kept once, make 3.
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(pts[0].partStart);
  EXPECT_FALSE(pts[1].partStart || pts[2].partStart) << "one chain";
  EXPECT_EQ(pts[1].x, kX + 10);
}

}  // namespace
