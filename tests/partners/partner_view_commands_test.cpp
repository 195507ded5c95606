// The view and user requests of partners, sent by the test partner in
// another process through the real library: the replies it fetches and the
// view, focus point and drawing counter they leave. (The file name sorts
// before round_trip_test.cpp so that the binding test there loads the
// library first.)
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "partner_host.h"
#include "render/draw_state.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "store/tables/current_user.h"
#include "support/alert_script.h"
#include "toolbox/memory/alerts.h"

namespace {

// Counts calls of the invalMapAndBoxes hook. It sits at namespace scope because the hook lambda
// captures nothing and so can reach only static storage; SetUp sets it back to 0.
i32 sRedraws = 0;

class PartnerViewCommands : public PartnerHostTest {
 protected:
  // The order matters: InitIAC runs before the partner registers as PART, and the view, focus
  // point and drawing counter are set last, so every test starts from the same known state. If an
  // assertion fails here, gtest skips the test body but still runs TearDown.
  void SetUp() override {
    PartnerHostTest::SetUp();
    ASSERT_EQ(InitIAC(), 0);
    partner_ = StartPartner();
    ASSERT_TRUE(partner_);
    ASSERT_EQ(partner_->Call("reg PART"), "0");
    WRect start;
    // World units are millionths of a degree, shifted by 180 degrees in x and 90 in y so that they
    // stay positive. The left edge, 100000000 - 180000000 = -80000000, is 80 degrees west.
    SetWRect(&start, 100000000, 120000000, 110000000, 130000000);  // 80..70 W, 30..40 N
    SetViewWRect(start, 1, 1, 0);
    // The centre of the starting view: (100000000 + 110000000) / 2 and (120000000 + 130000000) /
    // 2.
    SetFocusPoint(WPoint{105000000, 125000000});
    ResetDrawSuspension();
    sRedraws = 0;
    ViewShellHooks hooks = {};
    hooks.invalMapAndBoxes = [](i32) { sRedraws++; };
    InstallViewShellHooks(&hooks);
  }
  void TearDown() override {
    // The hooks go first, so that nothing in the rest of the shutdown is counted. The drawing
    // counter is reset because a test may leave it raised, the holds test as high as 32767.
    InstallViewShellHooks(nullptr);
    ResetDrawSuspension();
    partner_.reset();
    PartnerHostTest::TearDown();
  }
  // Sends the request from PART with an empty XTRA; the reply, or "none".
  std::string Ask(const std::string& code, const std::string& keys = "") {
    SetUseAlertBox(1);
    // XTRA stays empty and the keys follow it after another bar, so Ask("CPT?", "VERS=2") ends in
    // "XTRA=|VERS=2". The check is EXPECT because gtest's fatal asserts cannot be used in a
    // function that returns a value.
    EXPECT_EQ(Send(*partner_, "MSSG=" + code + "|SIGN=PART|PSIG=PRTC|XTRA=" + (keys.empty() ? "" : "|" + keys)), "0");
    return partner_->WaitForMessage("PART", 500);
  }
  // The double bar after XTRA is its empty value, handed back from the request that Ask sent.
  static std::string Reply(const std::string& code, const std::string& keys) {
    return "MSSG|" + code + "|SIGN|VLD1|PSIG|DRAN|XTRA||" + keys;
  }

  std::unique_ptr<PartnerProgram> partner_;
};

TEST_F(PartnerViewCommands, QueriesAnswerFocusPointViewAndUser) {
  // In world units this is x 102500000 and y 128900000. The x value reads back as 102500000 -
  // 180000000 = -77500000, so the plain reply below has the sign turned round and the VERS replies
  // do not.
  SetFocusPoint(WPoint{180000000 - 77500000, 90000000 + 38900000});
  EXPECT_EQ(Ask("CPT?"), Reply("CPT!", "LAT |38.900000|LONG|77.500000")) << "old partners: west positive";
  EXPECT_EQ(Ask("CPT?", "VERS=2"), Reply("CPT!", "LAT |38.900000|LONG|-77.500000"));
  EXPECT_EQ(Ask("CPT?", "VERS="), Reply("CPT!", "LAT |38.900000|LONG|-77.500000")) << "only VERS's presence counts";

  WRect view = CurrentView;
  char expected[200];
  // %f prints six decimals, exactly one world unit, so the texts can be compared without a
  // tolerance. The corners come from CurrentView and not from SetUp's numbers, because setting a
  // view may adjust it.
  snprintf(expected, sizeof expected, "LLAT|%f|LLNG|%f|HLAT|%f|HLNG|%f", (view.yMin - 90000000) / 1e6,
           (view.xMin - 180000000) / 1e6, (view.yMax - 90000000) / 1e6, (view.xMax - 180000000) / 1e6);
  EXPECT_EQ(Ask("VEW?"), Reply("VEW!", expected));

  SetSingleUser();
  strcpy(EditCurrentUser().header.name, "Ann Lee");
  strcpy(EditCurrentUser().header.code, "AL");
  struct {
    i16 access;
    const char* perm;
  } levels[] = {{1, "BROWSE"}, {2, "EDIT"}, {3, "EDIT"}};
  for (const auto& level : levels) {
    // Only the access level changes between requests, so a difference between the replies can come
    // only from PERM.
    EditCurrentUser().header.access = level.access;
    EXPECT_EQ(Ask("USR?"), Reply("USR!", std::string("NAME|Ann Lee|CODE|AL|PERM|") + level.perm + "|PATH|" + Folder()))
        << level.access;
  }
}

TEST_F(PartnerViewCommands, GotoCentresOnThePointAndSetsTheScale) {
  EXPECT_EQ(Ask("GOTO", "LAT_=35.5|LONG=-75.25"), "none");
  EXPECT_EQ(FocusPoint.x, 180000000 - 75250000);
  EXPECT_EQ(FocusPoint.y, 90000000 + 35500000);
  // Halving the sum of two whole numbers can lose half a unit, hence the tolerance of 1.
  EXPECT_NEAR((CurrentView.xMin + CurrentView.xMax) / 2, FocusPoint.x, 1);
  EXPECT_NEAR((CurrentView.yMin + CurrentView.yMax) / 2, FocusPoint.y, 1);

  EXPECT_EQ(Ask("GOTO", "LAT_=36|LONG=-76|SCAL=100"), "none");
  EXPECT_EQ(GetMapScale(), 500) << "held to the largest scale";
  EXPECT_EQ(Ask("GOTO", "LAT_=36|LONG=-76|SCAL=250000"), "none");
  EXPECT_NEAR(GetMapScale(), 250000, 250) << "the view rounds it to whole world units";
}

TEST_F(PartnerViewCommands, BadNumbersAndMissingKeysChangeNothing) {
  AlertScript script;
  // Each row spoils a single value and leaves the others good: not a number, trailing text,
  // outside 90 or 180 degrees, infinite, far too large, negative, or empty. A row that changes the
  // view therefore points at one check.
  struct {
    const char* code;
    const char* keys;
  } requests[] = {
      {"GOTO", "LAT_=nan|LONG=-75"},
      {"GOTO", "LAT_=abc|LONG=-75"},
      {"GOTO", "LAT_=35x|LONG=-75"},
      {"GOTO", "LAT_=91|LONG=-75"},
      {"GOTO", "LAT_=35|LONG=-180.5"},
      {"GOTO", "LAT_=35|LONG=inf"},
      {"GOTO", "LAT_=35|LONG=-75|SCAL=big"},
      {"GOTO", "LAT_=35|LONG=-75|SCAL=-5"},
      {"GOTO", "LAT_=1e40|LONG=-75"},
      {"VIEW", "LLAT=30|LLNG=-80|HLAT=40|HLNG=text"},
      {"VIEW", "LLAT=-95|LLNG=-80|HLAT=40|HLNG=-70"},
      {"VIEW", "LLAT=|LLNG=-80|HLAT=40|HLNG=-70"},
  };
  // Taken once before the loop and not refreshed, so every request is measured against the
  // untouched state.
  WRect view = CurrentView;
  WPoint focus = FocusPoint;
  i32 scale = GetMapScale();
  for (const auto& request : requests) {
    EXPECT_EQ(Ask(request.code, request.keys), "none") << request.keys;
    EXPECT_TRUE(EqualWRects(CurrentView, view)) << request.keys;
    EXPECT_TRUE(EqualWPoints(FocusPoint.x, FocusPoint.y, focus.x, focus.y)) << request.keys;
    EXPECT_EQ(GetMapScale(), scale) << request.keys;
  }
  // Bad values are refused without a box. The requests below leave out a key altogether, and that
  // does raise one, naming the key.
  EXPECT_TRUE(script.boxes.empty());

  EXPECT_EQ(Ask("GOTO", "LAT_=35"), "none");
  EXPECT_EQ(Ask("VIEW", "LLAT=30|LLNG=-80|HLAT=40"), "none");
  // Fatal, because the lines below index both boxes.
  ASSERT_EQ(script.boxes.size(), 2u);
  EXPECT_NE(script.boxes[0].text.find("LONG"), std::string::npos) << script.boxes[0].text;
  EXPECT_NE(script.boxes[1].text.find("HLNG"), std::string::npos) << script.boxes[1].text;
  EXPECT_TRUE(EqualWRects(CurrentView, view));
}

TEST_F(PartnerViewCommands, ViewTakesItsCornersInEitherOrder) {
  EXPECT_EQ(Ask("VIEW", "LLAT=39|LLNG=-100|HLAT=40|HLNG=-99"), "none");
  WRect ordered = CurrentView;
  WRect previous = PreviousView;
  // The view may show more than was asked for, so the asked corners are only bounds: it must reach
  // at least from 39 to 40 north and from 100 to 99 west, give or take one unit at the upper
  // edges.
  EXPECT_LE(ordered.yMin, 90000000 + 39000000);
  EXPECT_GE(ordered.yMax, 90000000 + 40000000 - 1);
  EXPECT_LE(ordered.xMin, 180000000 - 100000000);
  EXPECT_GE(ordered.xMax, 180000000 - 99000000 - 1);
  EXPECT_FALSE(EqualWRects(previous, ordered)) << "the view before is recorded";
  // The same area with both pairs of corners swapped must give exactly the same view, which proves
  // that the corners are sorted before use.
  EXPECT_EQ(Ask("VIEW", "LLAT=40|LLNG=-99|HLAT=39|HLNG=-100"), "none");
  EXPECT_TRUE(EqualWRects(CurrentView, ordered));
}

TEST_F(PartnerViewCommands, DrawingHoldsCountAndRedrawOnceAtTheEnd) {
  // The counter goes 1, 2, then back to 1, so one DRW+ does not undo two holds. The redraw comes
  // only on the step from 1 to 0.
  EXPECT_EQ(Ask("DRW-"), "none");
  EXPECT_EQ(Ask("DRW-"), "none");
  EXPECT_EQ(Ask("DRW+"), "none");
  EXPECT_EQ(GetDrawSuspendCount(), 1);
  EXPECT_EQ(sRedraws, 0) << "still held";
  EXPECT_EQ(Ask("DRW+"), "none");
  EXPECT_EQ(GetDrawSuspendCount(), 0);
  EXPECT_EQ(sRedraws, 1);
  EXPECT_EQ(Ask("DRW+"), "none");
  EXPECT_EQ(GetDrawSuspendCount(), 0);
  EXPECT_EQ(sRedraws, 1) << "a third DRW+ does nothing";

  // This raises the counter by 1000, so a single DRW+ brings it down to 999 and drawing stays
  // held.
  SuspendDrawingUntilShown();  // left by a partner import
  EXPECT_EQ(Ask("DRW+"), "none");
  EXPECT_EQ(GetDrawSuspendCount(), 999);
  // 999 + 32767 would be 33766, past the limit of 32767, so the loop is sure to reach the cap
  // before DRW- tries to go beyond it.
  for (i32 i = 0; i < 32767; ++i) SuspendDrawing();
  EXPECT_EQ(Ask("DRW-"), "none");
  EXPECT_EQ(GetDrawSuspendCount(), 32767) << "the counter never wraps round to allow drawing";
}

TEST_F(PartnerViewCommands, AlertsShowTheTextByIconAndForwardFindsClassOrTitle) {
  AlertScript script;
  // ICON is read more loosely than the numbers of GOTO: "2x" counts as 2, while an empty or
  // unknown value falls back to the note icon.
  struct {
    const char* icon;
    i32 kind;
  } icons[] = {{"0", kStopAlert}, {"2x", kCautionAlert}, {"1", kNoteAlert}, {"", kNoteAlert}, {"9", kNoteAlert}};
  for (const auto& icon : icons) {
    script.boxes.clear();
    EXPECT_EQ(Ask("ALRT", std::string("TEXT=Route %s %d ready|ICON=") + icon.icon), "none");
    ASSERT_EQ(script.boxes.size(), 1u) << icon.icon;
    EXPECT_EQ(script.boxes[0].kind, icon.kind) << icon.icon;
    EXPECT_EQ(script.boxes[0].text, "Route %s %d ready") << "never a format";
  }

  script.boxes.clear();
  // Created without WS_VISIBLE, so it never appears on screen but can still be found by its title.
  HWND target = CreateWindowA("STATIC", "Partner Forward Target", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(Ask("FRWD", "WHO_=PART|NAME=Partner Forward Target"), "none");
  EXPECT_EQ(Ask("FRWD", "WHO_=PART|NAME=PartnersHost"), "none") << "the host window's class";
  EXPECT_TRUE(script.boxes.empty());
  EXPECT_EQ(Ask("FRWD", "WHO_=PART|NAME=No Such Window Anywhere"), "none");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Unable to bring application forward.");
  DestroyWindow(target);
}

}  // namespace
