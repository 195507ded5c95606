// Edit > Vertex on a fixture map: the vertices each command leaves, its
// refusals, and Undo twice (back, then forward again).
#include <gtest/gtest.h>

#include "render/view.h"
#include "shell/editing/vertex_commands.h"
#include "store/edits/undo.h"
#include "store/records/object_vertex_edit.h"
#include "editing_fixture.h"

namespace {

constexpr i32 kX = 100000000, kY = 50000000;

class VertexCommands : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // Clearing the flag lets a test begin with no marked point. Tests that need one set the flag
    // themselves or run MarkSegmentEndNode first.
    EditSettings().MarkedPointShown = 0;
  }
  ObjectRef Line(i32 layer, std::vector<Pt> pts) { return Make(alpha_, layer, kObjectPolyline, pts, "line"); }
  // The selection's first object after the command (an edit may move it).
  static ObjectRef Selected() {
    // An empty selection gives NoObjectRef, so a command that lost the selection shows up as a
    // failed comparison and not as a read past the end.
    std::vector<ObjectRef> s = Selection();
    return s.empty() ? NoObjectRef() : s[0];
  }
  static void Focus(i32 x, i32 y) { SetFocusPoint(WPoint{x, y}); }
};

// The true on a Pt marks the start of a line or ring; a polygon of two rings carries it twice.
// Both segments here are 10,000 units long at the same y, so the distance from the focus to a
// vertex is just the difference in x.
const std::vector<Pt> kThree = {{kX, kY, true}, {kX + 10000, kY}, {kX + 20000, kY}};

TEST_F(VertexCommands, InsertPutsTheFocusPointBeforeTheSegmentsEndAndUndoTakesItOutAndBack) {
  ObjectRef r = Line(roads_, kThree);
  Select({r});
  // Halfway along the first segment, so the new vertex must land at index 1, between kX and kX +
  // 10000.
  Focus(kX + 5000, kY);
  AlertScript script;
  ASSERT_EQ(InsertVertexAtFocus(), 0);
  std::vector<Pt> inserted = {{kX, kY, true}, {kX + 5000, kY}, {kX + 10000, kY}, {kX + 20000, kY}};
  EXPECT_EQ(Points(Selected()), inserted);
  EXPECT_EQ(gSettings.UndoKind, kUndoVertexInserted);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(Points(Selected()), kThree);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(Points(Selected()), inserted);
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(VertexCommands, DeleteTakesTheNearerEndAndRefusesTheMinimum) {
  struct Case {
    // At 9000 the focus is 9000 from the first vertex and 1000 from the middle one, so the middle
    // one goes. At 11000 it is on the second segment, yet still 1000 from the same vertex. At
    // 19000 the last vertex is the nearer end.
    i32 focusX;
    std::vector<Pt> after;
  } cases[] = {
      {kX + 9000, {{kX, kY, true}, {kX + 20000, kY}}},   // nearer the middle vertex
      {kX + 11000, {{kX, kY, true}, {kX + 20000, kY}}},  // the middle vertex from the next segment
      {kX + 19000, {{kX, kY, true}, {kX + 10000, kY}}},  // the last vertex
  };
  for (const Case& t : cases) {
    ObjectRef r = Line(roads_, kThree);
    // The lines of earlier cases stay on the map at the same place, so the selection decides which
    // one the command edits.
    Select({r});
    Focus(t.focusX, kY);
    AlertScript script;
    ASSERT_EQ(DeleteVertexAtFocus(), 0);
    EXPECT_EQ(Points(Selected()), t.after) << t.focusX;
    EXPECT_EQ(gSettings.UndoKind, kUndoVertexDeleted);
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(Points(Selected()), kThree) << t.focusX;
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(Points(Selected()), t.after) << t.focusX;
  }
  ObjectRef two = Line(roads_, {{kX, kY, true}, {kX + 10000, kY}});
  Select({two});
  Focus(kX + 9000, kY);
  AlertScript script;
  // Taking either end away would leave a single point. The refusal is judged by its one alert and
  // the two points still there.
  DeleteVertexAtFocus();
  EXPECT_EQ(script.boxes.size(), 1u) << "a polyline keeps two points";
  EXPECT_EQ(Points(two).size(), 2u);
}

TEST_F(VertexCommands, FocusAwayFromTheObjectSaysSoAndChangesNothing) {
  ObjectRef r = Line(roads_, kThree);
  Select({r});
  // The x is within the first segment, but the y is 5,000,000 units off, 500 times the segment's
  // length.
  Focus(kX + 5000, kY + 5000000);
  for (auto command : {InsertVertexAtFocus, DeleteVertexAtFocus, MarkSegmentEndNode}) {
    AlertScript script;
    EXPECT_EQ(command(), -1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "The Focus Point is not near a segment of the selected object.");
  }
  // Reading through r is enough here: no command changed the object, so its reference still holds.
  EXPECT_EQ(Points(r), kThree);
}

TEST_F(VertexCommands, MoveGoesToTheMarkedPointAndUndoesTwice) {
  ObjectRef r = Line(roads_, kThree);
  Select({r});
  // On the first segment, 1000 from the middle vertex, which makes that vertex the one to mark and
  // to move.
  Focus(kX + 9000, kY);
  {
    AlertScript script;
    EXPECT_EQ(MoveVertexToMarkedPoint(), -1) << "no marked point";
    EXPECT_EQ(Points(r), kThree);
  }
  AlertScript script;
  ASSERT_EQ(MarkSegmentEndNode(), 0);
  // The mark takes the x of the vertex at the nearer end, kX + 10000, and not the focus point's
  // own kX + 9000.
  EXPECT_EQ(gSettings.MarkedPoint.x, kX + 10000);
  // The mark now sits exactly on the vertex to be moved. Shifting it 3000 in y makes the move
  // visible in the points.
  SetWPoint(&EditSettings().MarkedPoint, kX + 10000, kY + 3000);
  ASSERT_EQ(MoveVertexToMarkedPoint(), 0);
  std::vector<Pt> moved = {{kX, kY, true}, {kX + 10000, kY + 3000}, {kX + 20000, kY}};
  EXPECT_EQ(Points(Selected()), moved);
  EXPECT_EQ(gSettings.UndoKind, kUndoVertexMoved);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(Points(Selected()), kThree);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(Points(Selected()), moved);
}

TEST_F(VertexCommands, MovingARingsClosingVertexMovesItsFirstButNotAnotherRingsSharedPoint) {
  // Two rings: the second starts at the first ring's corner (kX, kY).
  std::vector<Pt> rings = {{kX, kY, true}, {kX + 10000, kY}, {kX + 10000, kY + 10000}, {kX, kY},
                           {kX, kY, true}, {kX - 10000, kY}, {kX - 10000, kY - 10000}, {kX, kY}};
  // Each ring stores its corner twice, as first and as closing vertex: indices 0 and 3, then 4 and
  // 7. All four have the same coordinates, so a move that looked for equal points across the whole
  // object would drag the second ring along.
  ObjectRef r = Make(alpha_, roads_, kObjectPolygon, rings, "rings");
  Select({r});
  SetWPoint(&EditSettings().MarkedPoint, kX + 2000, kY + 2000);
  EditSettings().MarkedPointShown = 1;
  // The closing segment runs from (kX + 10000, kY + 10000) to (kX, kY), so this point lies on it,
  // and vertex 3 is the nearer end.
  Focus(kX + 1000, kY + 1000);  // on the first ring's closing segment, near its end
  AlertScript script;
  ASSERT_EQ(MoveVertexToMarkedPoint(), 0);
  std::vector<Pt> after = Points(Selected());
  ASSERT_EQ(after.size(), rings.size());
  // The twin at index 0 moves too and keeps its start mark; if it stayed, the ring would no longer
  // close.
  EXPECT_EQ(after[0], (Pt{kX + 2000, kY + 2000, true}));
  EXPECT_EQ(after[3], (Pt{kX + 2000, kY + 2000}));
  EXPECT_EQ(after[4], rings[4]) << "the other ring keeps the shared point";
  EXPECT_EQ(after[7], rings[7]);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(Points(Selected()), rings) << "Undo restores both twins";
}

TEST_F(VertexCommands, DeletingARingsFirstOrClosingVertexRemovesTheCornerAndUndoBringsItBack) {
  std::vector<Pt> square = {{kX, kY, true}, {kX + 10000, kY}, {kX + 10000, kY + 10000}, {kX, kY + 10000}, {kX, kY}};
  // With the corner gone the ring starts at the former second vertex, which takes over the start
  // mark, and the closing vertex is rewritten to match it. Five stored points become four and the
  // ring stays closed.
  std::vector<Pt> cornerless = {{kX + 10000, kY, true}, {kX + 10000, kY + 10000}, {kX, kY + 10000}, {kX + 10000, kY}};
  struct Case {
    // The first focus lies on the closing segment, 1000 from its end; the second lies on the first
    // segment, 1000 from its start. Both name the same corner, so both must give the same ring.
    i32 focusX, focusY;
  } cases[] = {{kX, kY + 1000}, {kX + 1000, kY}};  // near the closing vertex; near the first vertex
  for (const Case& t : cases) {
    ObjectRef r = Make(alpha_, roads_, kObjectPolygon, square, "square");
    Select({r});
    Focus(t.focusX, t.focusY);
    AlertScript script;
    ASSERT_EQ(DeleteVertexAtFocus(), 0);
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(Points(Selected()), cornerless) << t.focusX;
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(Points(Selected()), square) << "Undo restores both twins";
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(Points(Selected()), cornerless);
  }
  // Four stored points but three corners: deleting one would leave two corners, which enclose no
  // area.
  std::vector<Pt> triangle = {{kX, kY, true}, {kX + 10000, kY}, {kX + 10000, kY + 10000}, {kX, kY}};
  ObjectRef r = Make(alpha_, roads_, kObjectPolygon, triangle, "triangle");
  Select({r});
  Focus(kX + 1000, kY);
  AlertScript script;
  EXPECT_EQ(DeleteVertexAtFocus(), -1);
  EXPECT_EQ(script.boxes.size(), 1u) << "a triangle keeps its corners";
  EXPECT_EQ(Points(r), triangle);
}

TEST_F(VertexCommands, AnAliasIsEditedThroughItsLiveObject) {
  ObjectRef r = Line(roads_, kThree);
  ObjectRef alias = MakeAlias(r);
  // Only the alias is selected; the command has to find the line behind it.
  Select({alias});
  Focus(kX + 5000, kY);
  AlertScript script;
  ASSERT_EQ(InsertVertexAtFocus(), 0);
  std::vector<ObjectRef> sel = Selection();
  ASSERT_EQ(sel.size(), 1u);
  // Three points plus the inserted one, read from whatever object is selected after the command.
  EXPECT_EQ(Points(sel[0]).size(), 4u) << "the original took the vertex";
  EXPECT_EQ(TypeOf(alias), kObjectAlias) << "the alias record is left alone";
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(VertexCommands, LockedLayerShowsThePermissionAlertAndChangesNothing) {
  ObjectRef r = Line(locked_, kThree);
  Select({r});
  Focus(kX + 5000, kY);
  SetWPoint(&EditSettings().MarkedPoint, kX + 1, kY + 1);
  // A shown marked point lets the move command get past its own need for one, so that the locked
  // layer is what stops it.
  EditSettings().MarkedPointShown = 1;
  for (auto command : {InsertVertexAtFocus, DeleteVertexAtFocus, MoveVertexToMarkedPoint}) {
    AlertScript script;
    // A locked layer gives 0, where a focus too far away gives -1. The status alone therefore does
    // not show that an edit took place; the alert and the unchanged points do.
    EXPECT_EQ(command(), 0);
    EXPECT_EQ(script.boxes.size(), 1u);
  }
  EXPECT_EQ(Points(r), kThree);
}

}  // namespace
