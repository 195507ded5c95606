// Connect Two Polylines and Polyline <-> Polygon on a fixture map.
#include <gtest/gtest.h>

#include "resources/resource.h"
#include "shell/commands/menu_command.h"
#include "shell/editing/connect_polylines.h"
#include "shell/editing/polygon_commands.h"
#include "store/edits/undo.h"
#include "editing_fixture.h"

namespace {

// Both bases stay far below 2^31, which leaves the top bit of x free for the start mark.
constexpr i32 kX = 100000000, kY = 50000000;

// Builds a stored point, where the top bit of x marks the first point of a part. The work is done
// unsigned because that bit is the sign bit: 100000000 with the mark becomes 0x85F5E100.
WPoint W(i32 x, i32 y, bool start = false) { return {(i32)((u32)x | (start ? 0x80000000u : 0)), y}; }

// Undoes the packing of W for comparison: 0x85F5E100 gives x 100000000 and a start mark of true.
std::vector<Pt> AsPts(const std::vector<WPoint>& v) {
  std::vector<Pt> out;
  for (const WPoint& p : v) out.push_back({(i32)((u32)p.x & 0x7FFFFFFFu), p.y, (p.x & 0x80000000) != 0});
  return out;
}

TEST(JoinPolylinePoints, EachEndOrderJoinsAtTheNearestEnds) {
  // A runs east from 0 to 10; B lies beyond one of A's ends.
  std::vector<WPoint> a = {W(kX, kY, true), W(kX + 10, kY)};
  std::vector<WPoint> bEast = {W(kX + 12, kY, true), W(kX + 20, kY)};   // b0 near aN
  std::vector<WPoint> bEastR = {W(kX + 20, kY, true), W(kX + 12, kY)};  // bN near aN
  std::vector<WPoint> bWest = {W(kX - 2, kY, true), W(kX - 20, kY)};    // b0 near a0
  std::vector<WPoint> bWestR = {W(kX - 20, kY, true), W(kX - 2, kY)};   // bN near a0
  // In the second case b ends at +12, only 2 from a's end at +10, so b is added backwards: 0, 10,
  // 12, 20. The joined line is one part, so only its first point keeps a start mark.
  struct Case {
    std::vector<WPoint> b;
    std::vector<Pt> joined;
  } cases[] = {
      {bEast, {{kX, kY, true}, {kX + 10, kY}, {kX + 12, kY}, {kX + 20, kY}}},
      {bEastR, {{kX, kY, true}, {kX + 10, kY}, {kX + 12, kY}, {kX + 20, kY}}},
      {bWest, {{kX - 20, kY, true}, {kX - 2, kY}, {kX, kY}, {kX + 10, kY}}},
      {bWestR, {{kX - 20, kY, true}, {kX - 2, kY}, {kX, kY}, {kX + 10, kY}}},
  };
  // The pointer difference prints the index of the failing case.
  for (const Case& t : cases) EXPECT_EQ(AsPts(JoinPolylinePoints(a, t.b)), t.joined) << &t - cases;
}

TEST(JoinPolylinePoints, TouchingEndsKeepTheSharedPointTwiceAndInnerPartsStay) {
  std::vector<WPoint> a = {W(kX, kY, true), W(kX + 10, kY)};
  std::vector<WPoint> b = {W(kX + 10, kY, true), W(kX + 20, kY)};
  EXPECT_EQ(AsPts(JoinPolylinePoints(a, b)),
            (std::vector<Pt>{{kX, kY, true}, {kX + 10, kY}, {kX + 10, kY}, {kX + 20, kY}}));
  // B has two parts and is taken reversed: its inner break stays between the same points.
  std::vector<WPoint> multi = {W(kX - 50, kY, true), W(kX - 40, kY), W(kX - 30, kY, true), W(kX - 1, kY)};
  // The first point of c at +1 is 2 from the last of multi at -1, so multi leads and c follows
  // without its start mark.
  std::vector<WPoint> c = {W(kX + 1, kY, true), W(kX + 10, kY)};
  EXPECT_EQ(AsPts(JoinPolylinePoints(c, multi)),
            (std::vector<Pt>{
                {kX - 50, kY, true}, {kX - 40, kY}, {kX - 30, kY, true}, {kX - 1, kY}, {kX + 1, kY}, {kX + 10, kY}}));
  // Here d ends at -60, 10 from the start of multi at -50, so d leads. The point at -50 loses its
  // mark because the line now runs through it, while -30 still opens a part.
  std::vector<WPoint> d = {W(kX - 100, kY, true), W(kX - 60, kY)};
  EXPECT_EQ(AsPts(JoinPolylinePoints(d, multi)),
            (std::vector<Pt>{
                {kX - 100, kY, true}, {kX - 60, kY}, {kX - 50, kY}, {kX - 40, kY}, {kX - 30, kY, true}, {kX - 1, kY}}));
}

class ConnectPolylines : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // Whether the warning was given is remembered across tests, so each test begins as a first
    // use.
    ForgetOneTimeWarning();
  }
  ObjectRef Line(i32 layer, std::vector<Pt> pts) { return Make(alpha_, layer, kObjectPolyline, pts, "line"); }
};

TEST_F(ConnectPolylines, FirstUseOnlyWarnsThenJoinsAndUndoBringsBackTheOriginals) {
  ObjectRef a = Line(roads_, {{kX, kY, true}, {kX + 10, kY}});
  ObjectRef b = Line(roads_, {{kX + 12, kY, true}, {kX + 20, kY}});
  Select({a, b});
  {
    AlertScript script;
    ConnectTwoPolylines();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].kind, kCautionAlert);
    // Position 0 means that the box text begins with this sentence; what follows it is left open.
    EXPECT_EQ(script.boxes[0].text.find("Here is your one time warning:\r\n\r\n"), 0u);
    EXPECT_EQ(LiveObjects(alpha_, roads_).size(), 2u) << "the warning changes nothing";
  }
  AlertScript script;
  ConnectTwoPolylines();
  EXPECT_TRUE(script.boxes.empty());
  std::vector<ObjectRef> live = LiveObjects(alpha_, roads_);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(Points(live[0]), (std::vector<Pt>{{kX, kY, true}, {kX + 10, kY}, {kX + 12, kY}, {kX + 20, kY}}));
  std::vector<ObjectRef> sel = Selection();
  ASSERT_EQ(sel.size(), 1u);
  EXPECT_TRUE(EqualObjectRefs(sel[0], live[0]));
  ASSERT_EQ(Undo(), 0);
  // Undo adds the two originals to the joined line, which makes three; it does not remove the
  // join.
  EXPECT_EQ(LiveObjects(alpha_, roads_).size(), 3u) << "the originals are back and the join stays";
}

TEST_F(ConnectPolylines, AnythingButTwoPolylinesIsRefusedEvenOnFirstUse) {
  ObjectRef a = Line(roads_, {{kX, kY, true}, {kX + 10, kY}});
  ObjectRef b = Line(roads_, {{kX + 12, kY, true}, {kX + 20, kY}});
  ObjectRef c = Line(roads_, {{kX + 30, kY, true}, {kX + 40, kY}});
  ObjectRef rect = MakeRect(alpha_, roads_, {kX, kY}, {kX + 5, kY + 5});
  // One line, three lines, and two objects of which one is a rectangle: wrong counts and a wrong
  // type get the same refusal.
  for (auto sel : std::vector<std::vector<ObjectRef>>{{a}, {a, b, c}, {a, rect}}) {
    RemoveAllSelectedObjects();
    for (const ObjectRef& r : sel) AddSelectedObject(r.mapID, r.layerID, r.position);
    AlertScript script;
    ConnectTwoPolylines();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "You need to select the 2 polyline objects you wish to connect.");
  }
  // The selection is checked before the warning, so a refused attempt does not use up the one-time
  // warning.
  EXPECT_EQ(OneTimeWarningGiven, 0) << "no warning was given";
  EXPECT_EQ(LiveObjects(alpha_, roads_).size(), 4u);
}

TEST_F(ConnectPolylines, ALockedLayerChangesNothing) {
  // With the warning already given, the single box counted below must be the refusal for the
  // locked layer.
  NoteOneTimeWarningGiven();
  ObjectRef a = Line(roads_, {{kX, kY, true}, {kX + 10, kY}});
  ObjectRef b = Line(locked_, {{kX + 12, kY, true}, {kX + 20, kY}});
  Select({a, b});
  AlertScript script;
  ConnectTwoPolylines();
  EXPECT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(LiveObjects(alpha_, roads_).size(), 1u);
  EXPECT_EQ(LiveObjects(alpha_, locked_).size(), 1u);
}

TEST_F(ConnectPolylines, TogglingTurnsPolylinesIntoPolygonsAndRefusesOtherTypes) {
  ObjectRef a = Line(roads_, {{kX, kY, true}, {kX + 10, kY}, {kX + 10, kY + 10}});
  Select({a});
  {
    AlertScript script;
    EXPECT_EQ(TogglePolylinePolygon(), 0);
  }
  // The object is taken from the selection again because the reference held from before the change
  // need not name the polygon.
  EXPECT_EQ(TypeOf(Selection()[0]), kObjectPolygon);
  ObjectRef rect = MakeRect(alpha_, roads_, {kX, kY}, {kX + 5, kY + 5});
  // One unsuitable object is enough to refuse the whole selection, even beside a valid polygon.
  Select({Selection()[0], rect});
  AlertScript script;
  EXPECT_EQ(TogglePolylinePolygon(), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "One or more of the selected objects is not a polyline or polygon.");
}

}  // namespace

namespace {

// The repair menu offers the command; choosing it goes through the main
// window's command table.
TEST_F(ConnectPolylines, TheRepairMenuItemJoinsThroughTheCommandDispatch) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuDodoDar));
  ASSERT_NE(menu, nullptr);
  char text[64] = "";
  // GetMenuStringA returns the length copied, so 0 would mean that the first submenu has no item
  // numbered 909.
  EXPECT_GT(GetMenuStringA(GetSubMenu(menu, 0), 909, text, sizeof text, MF_BYCOMMAND), 0);
  EXPECT_STREQ(text, "Connect Two Polylines");
  DestroyMenu(menu);
  // Skips the first-use warning, so that one dispatch performs the join and shows no box.
  NoteOneTimeWarningGiven();
  ObjectRef a = Line(roads_, {{kX, kY, true}, {kX + 10, kY}});
  ObjectRef b = Line(roads_, {{kX + 12, kY, true}, {kX + 20, kY}});
  Select({a, b});
  AlertScript script;
  HandleMenuCommand(nullptr, WM_COMMAND, kCmdConnectTwoPolylines, 0);
  EXPECT_TRUE(script.boxes.empty());
  std::vector<ObjectRef> live = LiveObjects(alpha_, roads_);
  ASSERT_EQ(live.size(), 1u);
  // Two lines of two points each give four, since joining drops none.
  EXPECT_EQ(Points(live[0]).size(), 4u);
}

}  // namespace
