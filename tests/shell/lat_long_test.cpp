// The "Go to Lat/Long" dialog driven by scripted steps: typed values in each
// format give exact world points, an untouched position keeps its point,
// and positions beyond the poles or the date line are refused.
#include <gtest/gtest.h>

#include <string>

#include "render/view.h"
#include "resources/resource.h"
#include "shell/objects/lat_long_dialog.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "toolbox/dialogs/dialog_popups.h"

namespace {

// Each test changes the global format setting, and the dialog can change it too, so the fixture
// saves it before a test and puts it back afterwards.
class LatLong : public ::testing::Test {
 protected:
  void SetUp() override {
    format_ = gSettings.LatLongFormat;
    SetPopupTable(EditPopupTables().latLong);
  }
  void TearDown() override { EditSettings().LatLongFormat = format_; }
  i16 format_ = 0;
};

TEST_F(LatLong, TypedValuesInEachFormatGiveExactPoints) {
  struct Case {
    i16 format;
    // Dialog item numbers with the text to type. Latitude degrees are item 6 in format 0 but item
    // 8 in formats 1 and 2.
    std::vector<std::pair<i16, std::string>> typed;
    i32 west;  // longitude pop-up line: 0 East, 1 West
    // World units are millionths of a degree, offset by 180000000 in x and 90000000 in y. In the
    // last case 38 degrees 30' 36" is 38.51 degrees, so y is 128510000, and 1.8" east is 0.0005
    // degrees, so x is 180000500.
    WPoint expected;
  } cases[] = {
      {0, {{6, "38.5"}, {16, "98.25"}}, 1, {180000000 - 98250000, 90000000 + 38500000}},
      {1, {{8, "38"}, {10, "30"}, {18, "98"}, {20, "15"}}, 1, {180000000 - 98250000, 90000000 + 38500000}},
      {2, {{8, "38"}, {11, "30"}, {13, "36"}, {18, "0"}, {21, "0"}, {23, "1.8"}}, 0, {180000000 + 500, 128510000}},
  };
  for (const Case& c : cases) {
    EditSettings().LatLongFormat = c.format;
    AlertScript script;
    DialogAnswers& steps = script.Dialog(kLatLongDialog);
    for (const auto& t : c.typed) steps.Type(t.first, t.second);
    steps.Select(kLatLongLatHemisphere, 0).Select(kLatLongLongHemisphere, c.west).Click(kLatLongOK);
    // Starts far from every expected point, so a dialog that returned 1 without writing the result
    // would fail.
    WPoint p = {1, 1};
    EXPECT_EQ(LatLongDialog("Go to Lat/Long", &p), 1) << c.format;
    EXPECT_EQ(p.x, c.expected.x) << c.format;
    EXPECT_EQ(p.y, c.expected.y) << c.format;
  }
}

TEST_F(LatLong, AnUntouchedPositionKeepsItsExactPointThroughFormatChanges) {
  EditSettings().LatLongFormat = 0;
  AlertScript script;
  script.Dialog(kLatLongDialog).Click(kLatLongFormatDegMinSec).Click(kLatLongFormatDegMin).Click(kLatLongOK);
  // Latitude here is 38.500077 degrees, or 38 degrees 30' 0.2772". Such fine digits reveal a point
  // rebuilt from rounded field text.
  WPoint p = {81750123, 128500077};
  EXPECT_EQ(LatLongDialog("Go to Lat/Long", &p), 1);
  EXPECT_EQ(p.x, 81750123);
  EXPECT_EQ(p.y, 128500077);
  EXPECT_EQ(gSettings.LatLongFormat, 1) << "the dialog itself keeps the format chosen";
}

TEST_F(LatLong, MinutesCarryIntoTheNextDegree) {
  EditSettings().LatLongFormat = 1;
  AlertScript script;
  script.Dialog(kLatLongDialog).Click(kLatLongCancel);
  WPoint p = {180000000, 90000000 + 38999950};  // 38 degrees 59.997 minutes
  EXPECT_EQ(LatLongDialog("Go to Lat/Long", &p), 3);
  const ShownDialog& shown = script.dialogs[0];
  EXPECT_EQ(shown.shownTexts.at(kLatLongLatDegrees), "39");
  // Only the leading digit is compared, so the number of decimals shown stays free.
  EXPECT_EQ(shown.shownTexts.at(kLatLongLatDecimalMinutes).substr(0, 1), "0")
      << shown.shownTexts.at(kLatLongLatDecimalMinutes);
}

// A refused OK shows an alert and leaves the dialog open, so one script can try latitude 95, then
// longitude 181 with a valid latitude, and still need Cancel to leave.
TEST_F(LatLong, PositionsBeyondThePolesOrTheDateLineAreRefused) {
  EditSettings().LatLongFormat = 0;
  AlertScript script;
  script.Dialog(kLatLongDialog)
      .Type(kLatLongLatDecimalDegrees, "95")
      .Click(kLatLongOK)
      .Type(kLatLongLatDecimalDegrees, "45")
      .Type(kLatLongLongDecimalDegrees, "181")
      .Click(kLatLongOK)
      .Click(kLatLongCancel);
  WPoint p = {180000000, 90000000};
  EXPECT_EQ(LatLongDialog("Go to Lat/Long", &p), 3);
  EXPECT_EQ(script.boxes.size(), 2u);
  EXPECT_EQ(p.x, 180000000);
}

TEST_F(LatLong, GoToLatLongCentresTheViewAndRestoresTheFormat) {
  const WRect savedView = CurrentView;
  const WPoint savedFocus = FocusPoint;
  SetCurrentView(WRect{100000000, 50000000, 101000000, 50500000});
  EditSettings().LatLongFormat = 0;
  AlertScript script;
  script.Dialog(kLatLongDialog)
      .Click(kLatLongFormatDegMinSec)
      .Type(kLatLongLatDegrees, "40")
      .Type(kLatLongLatMinutes, "0")
      .Type(kLatLongLatSeconds, "0")
      .Select(kLatLongLatHemisphere, 0)
      .Click(kLatLongOK);
  EXPECT_EQ(GoToLatLongDialog(), 0);
  EXPECT_EQ(FocusPoint.y, 130000000);
  EXPECT_EQ(gSettings.LatLongFormat, 0) << "the format chosen lasted only for the dialog";
  EXPECT_EQ(script.dialogs[0].title, "Go to Lat/Long");
  SetCurrentView(savedView);
  SetFocusPoint(savedFocus);
}

}  // namespace
