// The Position/Size dialogs driven by scripted steps, per object type:
// typed positions give exact rects and points, untouched groups keep their
// exact points, and positions beyond the world are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "geometry/great_circle.h"
#include "resources/resource.h"
#include "shell/objects/object_edit.h"
#include "shell/objects/position_size_dialog.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_popups.h"

namespace {

// These are the rows of the longitude hemisphere pop-ups, counted from 0. World x is in millionths
// of a degree from 180 west, so an east longitude is added to 180000000 and a west one subtracted:
// 100 W is 80000000. World y starts at the south pole, so 40 N is 130000000.
constexpr i32 kEast = 0, kWest = 1;

// Keeps the global format and unit and puts them back afterwards, because a dialog's format button
// writes LatLongFormat and would otherwise change what later tests see.
class PositionSize : public ::testing::Test {
 protected:
  void SetUp() override {
    format_ = gSettings.LatLongFormat;
    unit_ = gSettings.DistanceUnit;
    // Format 0 shows decimal degrees, so a script can type into the decimal degree fields without
    // first clicking a format button.
    EditSettings().LatLongFormat = 0;
    EditSettings().DistanceUnit = 5;  // miles
    SetPopupTable(EditPopupTables().objectSettings);
    memset(&edit_, 0, sizeof edit_);
    edit_.editable = 1;
    edit_.ref.position = -1;
  }
  void TearDown() override {
    EditSettings().LatLongFormat = format_;
    EditSettings().DistanceUnit = unit_;
  }
  // Derives the centre from the rect, so both describe the same object before a dialog opens and
  // either one can be compared afterwards.
  void Edit(u8 type, WRect rect) {
    edit_.type = type;
    edit_.rect = rect;
    edit_.centre = ObjectCentre(type, rect);
  }
  ObjectEdit edit_;
  i16 format_ = 0, unit_ = 0;
};

// The order is west, south, east, north, since x grows eastwards and y northwards.
WRect R(i32 xMin, i32 yMin, i32 xMax, i32 yMax) {
  WRect r;
  SetWRect(&r, xMin, yMin, xMax, yMax);
  return r;
}

void ExpectRect(const WRect& r, const WRect& expected) {
  EXPECT_EQ(r.xMin, expected.xMin);
  EXPECT_EQ(r.yMin, expected.yMin);
  EXPECT_EQ(r.xMax, expected.xMax);
  EXPECT_EQ(r.yMax, expected.yMax);
}

// The two cases give the same corners in opposite order, so the dialog has to sort them into one
// rect, with the smaller value as the minimum on both axes.
TEST_F(PositionSize, TypedRectangleCornersGiveTheExactRectEvenWhenReversed) {
  struct Case {
    const char* topLat;
    const char* topLong;
    const char* bottomLat;
    const char* bottomLong;
  } cases[] = {{"40", "100", "30", "90.5"}, {"30", "90.5", "40", "100"}};
  for (const Case& c : cases) {
    // This start lies near the south pole and 180 W, far from the expected result, so a rect left
    // unchanged fails.
    Edit(kObjectRect, R(1000, 1000, 2000, 2000));
    AlertScript script;
    // Starting so far south, the latitudes would be read as southern, so row 0, north, is selected
    // for both corners as well as the typed numbers.
    script.Dialog(kRectPositionDialog)
        .Select(kRectTopLeftLatHemisphere, 0)
        .Select(kRectBottomRightLatHemisphere, 0)
        .Type(kRectTopLeftLatDecimalDegrees, c.topLat)
        .Type(kRectTopLeftLongDecimalDegrees, c.topLong)
        .Select(kRectTopLeftLongHemisphere, kWest)
        .Type(kRectBottomRightLatDecimalDegrees, c.bottomLat)
        .Type(kRectBottomRightLongDecimalDegrees, c.bottomLong)
        .Select(kRectBottomRightLongHemisphere, kWest)
        .Click(kRectPositionOK);
    EXPECT_EQ(PositionSizeDialog(&edit_), 0);
    // 100 W gives x 80000000 and 90.5 W gives 89500000; 30 N gives y 120000000 and 40 N gives
    // 130000000.
    ExpectRect(edit_.rect, R(180000000 - 100000000, 90000000 + 30000000, 180000000 - 90500000, 130000000));
    ASSERT_EQ(script.dialogs.size(), 1u);
    EXPECT_EQ(script.dialogs[0].title, "Rectangle Size/Position");
  }
}

// Fields show rounded positions, so reading an untouched group back would shift the object. The
// top left corner is xMin and yMax, and neither may move when the bottom right latitude is typed.
TEST_F(PositionSize, AnUntouchedCornerKeepsItsExactPoint) {
  Edit(kObjectRect, R(80000123, 120000077, 90000011, 130000099));
  AlertScript script;
  script.Dialog(kRectPositionDialog)
      .Click(kRectFormatDegMinSec)
      .Type(kRectBottomRightLatDegrees, "35")
      .Type(kRectBottomRightLatMinutes, "0")
      .Type(kRectBottomRightLatSeconds, "0")
      .Click(kRectPositionOK);
  EXPECT_EQ(PositionSizeDialog(&edit_), 0);
  EXPECT_EQ(edit_.rect.xMin, 80000123);
  EXPECT_EQ(edit_.rect.yMax, 130000099);
  EXPECT_EQ(edit_.rect.yMin, 125000000);
  // The longitude shares its group with the typed latitude, so it may be read back from its
  // rounded text. A tenth of a second is about 28 millionths of a degree, hence the tolerance of
  // 30.
  EXPECT_NEAR(edit_.rect.xMax, 90000011, 30) << "degrees/minutes/seconds shows tenths of a second";
  EXPECT_EQ(gSettings.LatLongFormat, 2) << "the format button converts both corners";
}

TEST_F(PositionSize, PositionsBeyondThePolesOrTheDateLineAreRefused) {
  struct Case {
    u8 type;
    i16 dialog;
    i16 item;
    const char* text;
  } cases[] = {{kObjectRect, kRectPositionDialog, kRectBottomRightLatDecimalDegrees, "91"},
               {kObjectPoint, kPointPositionDialog, kLatLongLongDecimalDegrees, "180.5"},
               {kObjectText, kShapePositionDialog, kLatLongLatDecimalDegrees, "-90.01"}};
  for (const Case& c : cases) {
    const WRect start = R(100000000, 100000000, 100000500, 100000300);
    Edit(c.type, start);
    const WPoint centre = edit_.centre;
    AlertScript script;
    // A refused OK shows one box and leaves the dialog open, so Cancel is needed to end it. The
    // shared OK and Cancel items also drive the rectangle dialog here, which relies on their
    // numbers being the same there.
    script.Dialog(c.dialog).Type(c.item, c.text).Click(kPositionSizeOK).Click(kPositionSizeCancel);
    EXPECT_EQ(PositionSizeDialog(&edit_), 0);
    EXPECT_EQ(script.boxes.size(), 1u) << c.dialog;
    ExpectRect(edit_.rect, start);
    EXPECT_EQ(edit_.centre.x, centre.x);
    EXPECT_EQ(edit_.centre.y, centre.y);
  }
}

TEST_F(PositionSize, PointAndShapeCentresTakeTheTypedPosition) {
  struct Case {
    u8 type;
    i16 dialog;
    const char* title;
  } cases[] = {{kObjectPoint, kPointPositionDialog, "Point Position"},
               {kObjectText, kShapePositionDialog, "Text Size/Position"},
               {kObjectPicture, kShapePositionDialog, "Picture Size/Position"}};
  for (const Case& c : cases) {
    // The start is near 80 W, 10 N. The latitude is already north, while the longitude needs East
    // selected below.
    const WRect start = R(100000000, 100000000, 100002000, 100001000);
    Edit(c.type, start);
    AlertScript script;
    script.Dialog(c.dialog)
        .Click(kLatLongFormatDegMin)
        .Type(kLatLongLatDegrees, "12")
        .Type(kLatLongLatDecimalMinutes, "30")
        .Type(kLatLongLongDegrees, "45")
        .Type(kLatLongLongDecimalMinutes, "6")
        .Select(kLatLongLongHemisphere, kEast)
        .Click(kPositionSizeOK);
    EXPECT_EQ(PositionSizeDialog(&edit_), 0);
    // 45 degrees 6 minutes is 45.1 degrees, and 12 degrees 30 minutes is 12.5.
    EXPECT_EQ(edit_.centre.x, 180000000 + 45100000) << c.dialog;
    EXPECT_EQ(edit_.centre.y, 90000000 + 12500000) << c.dialog;
    ExpectRect(edit_.rect, start);  // the commit moves the object by the centre's offset
    ASSERT_EQ(script.dialogs.size(), 1u);
    EXPECT_EQ(script.dialogs[0].title, c.title);
  }
}

// Switching the format rewrites the fields with rounded text, and that alone must not count as an
// edit when OK is clicked. The uneven coordinates would reveal a value read back from the fields.
TEST_F(PositionSize, OkWithoutAnEditOrCancelChangesNothing) {
  for (u8 type : {kObjectRect, kObjectCircle, kObjectPoint, kObjectText}) {
    for (i16 end : {kPositionSizeOK, kPositionSizeCancel}) {
      const WRect start = R(100000001, 100000003, 100200007, 100100009);
      Edit(type, start);
      const WPoint centre = edit_.centre;
      AlertScript script;
      script
          .Dialog(type == kObjectRect     ? kRectPositionDialog
                  : type == kObjectCircle ? kCirclePositionDialog
                  : type == kObjectPoint  ? kPointPositionDialog
                                          : kShapePositionDialog)
          .Click(type == kObjectRect ? kRectFormatDegMin : kLatLongFormatDegMin)
          .Click(end);
      // The result is 0 for OK and for Cancel alike, so it cannot tell a caller which button ended
      // the dialog.
      EXPECT_EQ(PositionSizeDialog(&edit_), 0);
      ExpectRect(edit_.rect, start);
      EXPECT_EQ(edit_.centre.x, centre.x) << (int)type;
      EXPECT_EQ(edit_.centre.y, centre.y) << (int)type;
    }
  }
}

TEST_F(PositionSize, ANewRadiusResizesTheCircleAroundItsCentre) {
  Edit(kObjectCircle, R(179000000, 89000000, 181000000, 91000000));
  AlertScript script;
  script.Dialog(kCirclePositionDialog).Type(kPositionSizeRadius, "50").Click(kPositionSizeOK);
  EXPECT_EQ(PositionSizeDialog(&edit_), 0);
  // The width and height are converted separately, because a mile spans more longitude away from
  // the equator. The old half width of one degree is about 69 miles, so 50 miles must shrink the
  // circle.
  const i32 dx = DistanceToWorldDX(50.0f, 180000000, 90000000), dy = DistanceToWorldDY(50.0f);
  ExpectRect(edit_.rect, R(180000000 - dx, 90000000 - dy, 180000000 + dx, 90000000 + dy));
  const ShownDialog& shown = script.dialogs.at(0);
  EXPECT_EQ(shown.title, "Circle Size/Position");
  EXPECT_NE(shown.endTexts.at(kPositionSizePerimeter), shown.shownTexts.at(kPositionSizePerimeter))
      << "the circumference follows the typed radius";
  EXPECT_NE(shown.endTexts.at(kPositionSizeRadiusUnit).find("mi"), std::string::npos)
      << shown.endTexts.at(kPositionSizeRadiusUnit);
}

TEST_F(PositionSize, ACircleReachingBeyondThePoleIsRefused) {
  // The centre is at 88.5 N, 1.5 degrees from the pole, while 500 miles is about 7 degrees. A
  // radius of 0 is refused too, which makes the second box.
  const WRect start = R(179000000, 178000000, 181000000, 179000000);
  Edit(kObjectCircle, start);
  AlertScript script;
  script.Dialog(kCirclePositionDialog)
      .Type(kPositionSizeRadius, "500")
      .Click(kPositionSizeOK)
      .Type(kPositionSizeRadius, "0")
      .Click(kPositionSizeOK)
      .Click(kPositionSizeCancel);
  EXPECT_EQ(PositionSizeDialog(&edit_), 0);
  EXPECT_EQ(script.boxes.size(), 2u);
  ExpectRect(edit_.rect, start);
}

TEST_F(PositionSize, APolylineShowsItsLengthAndNoArea) {
  Handle points = MyNewHandle(2 * sizeof(Point));
  ASSERT_NE(points, nullptr);
  Point* p = (Point*)*points;
  p[0] = {10, 10};
  p[1] = {10, 60};
  Edit(kObjectPolyline, R(100000000, 100000000, 100050000, 100000000));
  // The test made this handle, keeps it allocated while the dialog runs and disposes of it
  // afterwards.
  edit_.screenPoints = points;
  // The flags are filled by a step while the window exists, and they start false so that a step
  // that did not run fails the test.
  bool areaHidden = false, areaLabelHidden = false;
  AlertScript script;
  script.Dialog(kShapePositionDialog)
      .Call([&](HWND dialog) {
        areaHidden = IsDialogItemHidden(dialog, kPositionSizeArea);
        areaLabelHidden = IsDialogItemHidden(dialog, kPositionSizeAreaLabel);
      })
      .Click(kPositionSizeCancel);
  EXPECT_EQ(PositionSizeDialog(&edit_), 0);
  DisposeHandle(points);
  EXPECT_TRUE(areaHidden);
  EXPECT_TRUE(areaLabelHidden);
  EXPECT_EQ(script.dialogs.at(0).shownTexts.at(kPositionSizePerimeterLabel), "Length:");
  EXPECT_EQ(script.dialogs.at(0).title, "Polyline Size/Position");
}

TEST_F(PositionSize, AViewOnlyObjectOpensTheTwinThatTakesNoTyping) {
  Edit(kObjectPoint, R(100000000, 100000000, 100000000, 100000000));
  // Clearing editable is what selects the view-only dialog; fieldEnabled starts true so that a
  // skipped step fails.
  edit_.editable = 0;
  bool fieldEnabled = true;
  AlertScript script;
  script.Dialog(kPointPositionViewDialog)
      .Call([&](HWND dialog) { fieldEnabled = IsDialogItemEnabled(dialog, kLatLongLatDecimalDegrees); })
      .Click(kPositionSizeOK);
  EXPECT_EQ(PositionSizeDialog(&edit_), 0);
  EXPECT_FALSE(fieldEnabled);
  EXPECT_EQ(edit_.centre.x, 100000000);
}

}  // namespace
