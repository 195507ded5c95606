// Showing queued objects: the view, the selection, the focus point and the
// message line after ShowPendingObjects, by zoom and select mode.
#include <gtest/gtest.h>

#include "exchange/search/show_on_map.h"
#include "exchange/search/show_pending.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "search_fixture.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"

namespace {

constexpr i32 kX0 = 100000000, kY0 = 50000000;

void MapRect(Rect* r) { QDSetRect(r, 0, 0, 400, 300); }
i32 Scale() { return GetMapScale(); }

// Three objects cover the cases: near_ is a point inside the view, far_ a point well outside it
// (5,000,000 east in a view 400,000 wide), and other_ a rectangle inside the view but in a second
// map and layer. Tests queue some of them, call ShowPendingObjects and then read the global view,
// selection and focus.
class ShowObjects : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    ViewShellHooks hooks = {};
    hooks.getMapRect = &MapRect;
    InstallViewShellHooks(&hooks);
    EditStoreHooks().getMapScale = &Scale;
    // The view is 400,000 by 300,000 units on a map rectangle of 400 by 300 pixels, so a pixel is
    // 1,000 units both ways and the proportions match.
    view_ = MakeWRect(kX0, kY0, kX0 + 400000, kY0 + 300000);
    SetCurrentView(view_);
    SetFixedScale(kNoFixedScale);
    // No object lies at this point, so a focus that was never moved can't pass for one that was.
    SetFocusPoint(WPoint{kX0 + 1, kY0 + 1});
    EditSettings().InBackground = 0;
    ObjectLayout at;
    at.size = 0;
    at.x = kX0 + 100000;
    at.y = kY0 + 100000;
    near_ = Make(alpha_, roads_, "", "Main St", at);
    at.x = kX0 + 5000000;
    at.y = kY0 + 2000000;
    far_ = Make(alpha_, roads_, "", "Far Rd", at);
    ObjectLayout park;
    park.type = kObjectRect;
    park.x = kX0 + 200000;
    park.y = kY0 + 50000;
    park.size = 20000;
    other_ = Make(beta_, places_, "", "Park", park);
  }
  // The hooks point at functions of this test and the pending list is global, so both are cleared
  // before the base fixture is torn down, and later tests start without them.
  void TearDown() override {
    SetResolveAliasesOnShow(0);
    EditSettings().InBackground = 0;
    EditStoreHooks().getMapScale = nullptr;
    InstallViewShellHooks(nullptr);
    DisposePendingShowList();
    SearchTest::TearDown();
  }
  // Sends a batch as three kinds of request: the first object replaces whatever was queued, the
  // others are added, and a request with a zeroed object ends the batch. Nothing is shown until
  // the test calls ShowPendingObjects. A failed ASSERT here leaves only this helper, not the
  // calling test.
  void Queue(std::initializer_list<ObjectRef> refs, i16 select, i16 zoom) {
    ShowRequest show;
    show.selectMode = select;
    show.zoomMode = zoom;
    show.operation = kShowReplace;
    for (const ObjectRef& r : refs) {
      show.object = r;
      ASSERT_EQ(ShowOnMap(show), 0);
      show.operation = kShowAdd;
    }
    show.object = ObjectRef{0, 0, 0};
    show.operation = kShowEndBatch;
    ShowOnMap(show);
  }
  // Shared edges count as inside, so a view fitted exactly to the objects passes.
  static bool Inside(WRect r, WRect view) {
    return r.xMin >= view.xMin && r.xMax <= view.xMax && r.yMin >= view.yMin && r.yMax <= view.yMax;
  }
  WRect view_;

 public:
  ObjectRef near_, far_, other_;
};

TEST_F(ShowObjects, OnePointInViewKeepsTheViewAndSelectsIt) {
  AlertScript script;
  Queue({near_}, kSelectReplace, kZoomShow);
  EXPECT_EQ(ShowPendingObjects(), 0);
  EXPECT_TRUE(EqualWRects(CurrentView, view_));
  EXPECT_EQ(CountSelectedObjects(), 1);
  EXPECT_TRUE(IsObjectSelected(near_.mapID, near_.layerID, near_.position));
  EXPECT_TRUE(EqualWPoints(FocusPoint.x, FocusPoint.y, kX0 + 100000, kY0 + 100000));
  // Calling back() on an empty vector is undefined, so the test must stop here if no text was
  // written.
  ASSERT_FALSE(script.barTexts.empty());
  EXPECT_NE(script.barTexts.back().find("Main St"), std::string::npos);
  EXPECT_EQ(CountPendingObjects(), 0);
}

TEST_F(ShowObjects, ZoomToAPointGoesTo4500CentredOnIt) {
  AlertScript script;
  Queue({far_}, kSelectReplace, kZoomFit);
  EXPECT_EQ(ShowPendingObjects(), 0);
  WPoint c = WRectCenter(CurrentView.xMin, CurrentView.yMin, CurrentView.xMax, CurrentView.yMax);
  EXPECT_NEAR(c.x, kX0 + 5000000, 2);
  EXPECT_NEAR(c.y, kY0 + 2000000, 2);
  // 1:4500 widened by 10 pixels on every side.
  EXPECT_GE(GetMapScale(), 4500);
  // The map is 300 pixels high and becomes 320 with the margins, so the scale may grow to 4500 *
  // 320 / 300 = 4800. One percent more for rounding gives 4848. The multiplications come first
  // because the division is in integers.
  EXPECT_LE(GetMapScale(), 4500 * 320 / 300 * 101 / 100);
  EXPECT_TRUE(EqualWPoints(FocusPoint.x, FocusPoint.y, kX0 + 5000000, kY0 + 2000000));
}

TEST_F(ShowObjects, SeveralObjectsWiderThanTheViewAreFitted) {
  AlertScript script;
  Queue({near_, far_, other_}, kSelectReplace, kZoomShow);
  EXPECT_EQ(ShowPendingObjects(), 0);
  // The box around all three objects takes its west edge from near_ (100,000), its north or south
  // limit of 50,000 from other_, and its remaining limits from far_. Leaving out one object's
  // extent could therefore go unnoticed only if the view were wider than needed.
  EXPECT_TRUE(Inside(MakeWRect(kX0 + 100000, kY0 + 50000, kX0 + 5000000, kY0 + 2000000), CurrentView));
  EXPECT_EQ(CountSelectedObjects(), 3);
  EXPECT_TRUE(EqualWRects(PreviousView, view_));
  ASSERT_FALSE(script.barTexts.empty());
  EXPECT_EQ(script.barTexts.back(), "") << "several objects clear the message bar";
}

TEST_F(ShowObjects, NothingHappensWhileTheProgramIsInactive) {
  AlertScript script;
  Queue({near_, other_}, kSelectReplace, kZoomShow);
  EditSettings().InBackground = 1;
  // The call returns 0 even though nothing is shown, so the result alone doesn't tell that the
  // queue was held back. The same queue is shown by the second call, once the flag is cleared.
  EXPECT_EQ(ShowPendingObjects(), 0);
  EXPECT_EQ(CountPendingObjects(), 2) << "the queue waits";
  EXPECT_EQ(CountSelectedObjects(), 0);
  EditSettings().InBackground = 0;
  EXPECT_EQ(ShowPendingObjects(), 0);
  EXPECT_EQ(CountSelectedObjects(), 2);
}

TEST_F(ShowObjects, ForgettingPositionsEmptiesTheQueue) {
  AlertScript script;
  Queue({near_, other_}, kSelectReplace, kZoomShow);
  ForgetPendingObjects();
  EXPECT_EQ(CountPendingObjects(), 0);
  EXPECT_EQ(ShowPendingObjects(), 0);
  EXPECT_EQ(CountSelectedObjects(), 0);
}

// The object selected beforehand is not the queued one, so the checks tell leaving the selection
// alone from replacing it. The focus moves to far_ although that point lies outside the unchanged
// view.
TEST_F(ShowObjects, ZoomNoneLeavesViewAndSelectionButMovesTheFocus) {
  AlertScript script;
  AddSelectedObject(other_.mapID, other_.layerID, other_.position);
  Queue({far_}, kSelectLeave, kZoomNone);
  EXPECT_EQ(ShowPendingObjects(), 0);
  EXPECT_TRUE(EqualWRects(CurrentView, view_));
  EXPECT_EQ(CountSelectedObjects(), 1);
  EXPECT_TRUE(IsObjectSelected(other_.mapID, other_.layerID, other_.position));
  EXPECT_TRUE(EqualWPoints(FocusPoint.x, FocusPoint.y, kX0 + 5000000, kY0 + 2000000));
}

TEST_F(ShowObjects, MapsAndLayersOfShownObjectsAreTurnedOn) {
  AlertScript script;
  // Map and layer are both switched off first, so the values 1 and 2 expected below must come from
  // the show itself. The tables are reached by index, which has to be looked up from the ID.
  EditMapAt(MapIDToIndex(beta_))->inUse = 0;
  EditLayerAt(LayerIDToIndex(places_))->showMode = 0;
  Queue({other_}, kSelectReplace, kZoomShow);
  EXPECT_EQ(ShowPendingObjects(), 0);
  EXPECT_EQ(MapAt(MapIDToIndex(beta_))->inUse, 1);
  EXPECT_EQ(LayerAt(LayerIDToIndex(places_))->showMode, 2);
  EXPECT_EQ(CountSelectedObjects(), 1);
}

TEST_F(ShowObjects, AListWithReplaceIsRefused) {
  AlertScript script;
  Handle list = MyNewHandle(kObjectRefSize);
  *(ObjectRef*)*list = near_;
  ShowRequest show;
  show.operation = kShowReplace;
  show.list = list;
  show.selectMode = kSelectReplace;
  show.zoomMode = kZoomShow;
  EXPECT_EQ(ShowOnMap(show), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "programmer error in ShowOnMapHelper");
  EXPECT_EQ(CountPendingObjects(), 0);
  // The refused request leaves the handle with the caller, which still has to dispose of it.
  DisposeHandle(list);
}

TEST_F(ShowObjects, AnUnreadableObjectEndsTheShowWithoutAViewChange) {
  AlertScript script;
  Queue({near_, far_}, kSelectReplace, kZoomFit);
  ObjectRef bad;
  // No object has this position. Queueing accepts it all the same, and the failure comes only when
  // the show reads the object. The two good objects queued before it don't move the view, and the
  // queue is emptied, so a later show won't meet the bad entry again.
  MakeObjectRef(&bad, alpha_, roads_, 999999);
  ShowRequest show;
  show.operation = kShowAdd;
  show.object = bad;
  show.selectMode = kSelectReplace;
  show.zoomMode = kZoomFit;
  ASSERT_EQ(ShowOnMap(show), 0);
  EXPECT_NE(ShowPendingObjects(), 0);
  EXPECT_TRUE(EqualWRects(CurrentView, view_));
  EXPECT_EQ(CountPendingObjects(), 0);
  EXPECT_FALSE(script.boxes.empty()) << "the failure is reported";
}

TEST_F(ShowObjects, ShowAllCollectedQueuesTheCollection) {
  AlertScript script;
  AddCollectedObject(far_.mapID, far_.layerID, far_.position, "Far ", 0);
  AddCollectedObject(near_.mapID, near_.layerID, near_.position, "Main", 0);
  EXPECT_EQ(ShowAllCollected(), 0);
  EXPECT_EQ(CountPendingObjects(), 2);
  EXPECT_EQ(PendingShowList.focus.y, -1);
  EXPECT_EQ(ShowPendingObjects(), 0);
  EXPECT_EQ(CountSelectedObjects(), 2);
  // The lower y limit is 100,000 here, not the 50,000 of the three-object test, because other_ was
  // not collected.
  EXPECT_TRUE(Inside(MakeWRect(kX0 + 100000, kY0 + 100000, kX0 + 5000000, kY0 + 2000000), CurrentView));
}

TEST_F(ShowObjects, QueuedObjectsFollowTheirRecordsAndGoWithTheirLayer) {
  AlertScript script;
  Queue({near_, other_}, kSelectReplace, kZoomShow);
  // After this the entry for near_ names far_. Removing the layer places_ then drops other_,
  // leaving one entry to compare. The last removal passes -1 as the layer and takes out what
  // remains of the map alpha_.
  RenumberPendingObject(near_.mapID, near_.layerID, near_.position, far_.mapID, far_.layerID, far_.position);
  RemoveMapOrLayerFromPending(0, places_);
  ASSERT_EQ(CountPendingObjects(), 1);
  EXPECT_TRUE(EqualObjectRefs(*(ObjectRef*)*PendingShowList.objects, far_));
  RemoveMapOrLayerFromPending(alpha_, -1);
  EXPECT_EQ(CountPendingObjects(), 0);
}

}  // namespace
