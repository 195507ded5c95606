/*
 * Checks where an alert goes and what it answers. A flag decides: while it is set the alert is
 * shown as a box and the flag is cleared, and while it is clear the text goes to the message bar.
 * AlertScript stands in for the user, recording boxes and bar texts and giving the answers queued
 * in it, so it must exist before the first alert is raised.
 */
#include <gtest/gtest.h>

#include "support/alert_script.h"
#include "toolbox/memory/alerts.h"

namespace {

TEST(Alerts, FirstAlertOfAStepIsABoxLaterOnesGoToTheMessageBar) {
  AlertScript alerts;
  StopAlert("first");
  StopAlert("second");
  NoteAlert("third");
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "first");
  EXPECT_EQ(alerts.boxes[0].kind, kStopAlert);
  EXPECT_EQ(alerts.barTexts, (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(GetUseAlertBox(), 0);

  SetUseAlertBox(1);  // the idle step before the next step
  CautionAlert("next step");
  ASSERT_EQ(alerts.boxes.size(), 2u);
  EXPECT_EQ(alerts.boxes[1].text, "next step");
}

TEST(Alerts, FlagIsClearedBeforeTheBoxShows) {
  // An alert raised while the box is up (a repaint that fails, say) must
  // not stack a second box.
  static i32 flagWhileShown = -1;
  AlertScript alerts;
  // The lambda captures nothing and reaches flagWhileShown because that is static. The sink it
  // replaces is kept, so that the script can be put back before it goes out of scope.
  AlertSink scripted = InstallAlertSink([](i32, const char*, u32) -> i32 {
    flagWhileShown = GetUseAlertBox();
    return IDOK;
  });
  StopAlert("boxed");
  InstallAlertSink(scripted);
  EXPECT_EQ(flagWhileShown, 0);
}

TEST(Alerts, KindsCarryTheirAlertKindAndIcon) {
  struct Case {
    i32 (*show)(const char*);
    i32 kind;
    u32 icon;
  };
  const Case cases[] = {
      {StopAlert, 8000, MB_ICONERROR}, {NoteAlert, 8001, MB_ICONINFORMATION}, {CautionAlert, 8002, MB_ICONEXCLAMATION}};
  for (const Case& c : cases) {
    // A new script in each pass starts with the flag set again; with one shared script the second
    // kind would go to the bar.
    AlertScript alerts;
    c.show("text");
    ASSERT_EQ(alerts.boxes.size(), 1u);
    EXPECT_EQ(alerts.boxes[0].kind, c.kind);
    EXPECT_EQ(alerts.boxes[0].buttons, (u32)MB_OK);
    EXPECT_EQ(AlertIconForKind(c.kind), c.icon);
  }
  EXPECT_EQ(AlertIconForKind(128), (u32)MB_ICONINFORMATION) << "any other number is a note";
}

TEST(Alerts, ResultIsTheScriptedAnswer) {
  AlertScript alerts;
  // The answer must be queued before the alert, which returns it at once.
  alerts.Answer(IDCANCEL);
  EXPECT_EQ(StopAlert("question"), IDCANCEL);
  alerts.Answer(IDNO);
  EXPECT_EQ(RunAlertBox(kCautionAlert, "Save changes?", MB_YESNO), IDNO);
  EXPECT_EQ(alerts.boxes[1].buttons, (u32)MB_YESNO);
}

TEST(Alerts, FlagCanLiveInTheSettingsBlock) {
  AlertScript alerts;
  i32 settingsField = 0;
  // From here the flag is the caller's own field: at 0 the first alert goes to the bar, at 1 the
  // second gets its box and the field falls back to 0.
  InstallAlertFlag(&settingsField);
  StopAlert("to the bar");
  settingsField = 1;
  StopAlert("boxed");
  EXPECT_EQ(settingsField, 0);
  // The field is a local, so its address must be withdrawn before the test ends.
  InstallAlertFlag(nullptr);
  EXPECT_EQ(alerts.barTexts, std::vector<std::string>{"to the bar"});
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "boxed");
}

TEST(Alerts, InnerScriptHandsBackToTheOuterOne) {
  AlertScript outer;
  {
    AlertScript inner;
    StopAlert("inner");
    EXPECT_EQ(inner.boxes.size(), 1u);
  }
  // The inner box had cleared the flag, yet this one is a box again, and it is the only one the
  // outer script holds.
  StopAlert("outer");
  ASSERT_EQ(outer.boxes.size(), 1u);
  EXPECT_EQ(outer.boxes[0].text, "outer");
}

}  // namespace
