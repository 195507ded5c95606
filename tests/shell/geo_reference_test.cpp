// Geo-referencing a picture: the extrapolation and the point checks, the
// dialogs driven by scripted steps (two points and their coordinates give
// the exact world rect; coincident points and Cancel change nothing), and
// pixel probes of the picture view, the overview and the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/great_circle.h"
#include "render/display_settings.h"
#include "resources/resource.h"
#include "shell/georef/geo_reference_dialog.h"
#include "shell/georef/geo_reference_math.h"
#include "shell/georef/geo_reference_state.h"
#include "shell/georef/distance_dialog.h"
#include "shell/objects/lat_long_dialog.h"
#include "support/bitmap_file.h"
#include "support/drawing_canvas.h"
#include "support/piped_program.h"
#include "tests/shell/object_settings_fixture.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Takes the edges as x, y, x, y, with world y growing to the north, unlike the screen's Rect,
// which is filled in the order top, left, bottom, right.
WRect R(i32 xMin, i32 yMin, i32 xMax, i32 yMax) {
  WRect r;
  SetWRect(&r, xMin, yMin, xMax, yMax);
  return r;
}

// Compares edge by edge, so that a failure says which edges moved and by how much, and the
// remaining edges are still checked after a mismatch.
void ExpectRect(const WRect& r, const WRect& e) {
  EXPECT_EQ(r.xMin, e.xMin);
  EXPECT_EQ(r.yMin, e.yMin);
  EXPECT_EQ(r.xMax, e.xMax);
  EXPECT_EQ(r.yMax, e.yMax);
}

// --- The arithmetic -------------------------------------------------------

TEST(GeoReferenceMath, TwoPointsExtrapolateToThePicturesEdges) {
  // 200 x 100 base pixels, 10,000 world units a pixel both ways.
  struct Case {
    // Positions in base pixels: h counts to the right and v downwards, while world y grows
    // upwards. A point with a larger v therefore belongs to a smaller world y.
    GeoPixel p[2];
    WPoint w[2];
    // The first case traced: 100 pixels span 1,000,000 units, so a pixel is 10,000. xMin is
    // 100000000 - 50 * 10000 = 99500000, yMax is 50000000 + 25 * 10000 = 50250000, and yMin is
    // 49500000 - (100 - 75) * 10000 = 49250000. The next three cases describe the same picture
    // with the points lying differently, so their rect must be the same.
    WRect expected;
  } cases[] = {
      // Point 2 right of and below point 1.
      {{{50, 25}, {150, 75}},
       {{100000000, 50000000}, {101000000, 49500000}},
       R(99500000, 49250000, 101500000, 50250000)},
      // Point 2 left of and above point 1: the same two points in the other order.
      {{{150, 75}, {50, 25}},
       {{101000000, 49500000}, {100000000, 50000000}},
       R(99500000, 49250000, 101500000, 50250000)},
      // Point 2 right of and above point 1.
      {{{50, 75}, {150, 25}},
       {{100000000, 49500000}, {101000000, 50000000}},
       R(99500000, 49250000, 101500000, 50250000)},
      // Point 2 left of and below point 1.
      {{{150, 25}, {50, 75}},
       {{101000000, 50000000}, {100000000, 49500000}},
       R(99500000, 49250000, 101500000, 50250000)},
      // Off centre in a picture of other proportions: 2,000 units a pixel across, 4,000 down.
      {{{10, 90}, {30, 40}},
       {{100020000, 50040000}, {100060000, 50240000}},
       R(100000000, 50000000, 100400000, 50400000)},
  };
  for (const Case& c : cases) ExpectRect(ExtrapolateGeoRect(c.p, c.w, 200, 100), c.expected);
}

TEST(GeoReferenceMath, OneRowOrOneColumnTakesTheOtherScaleFromTheMiddleLatitude) {
  // A degree is 1,000,000 units and y starts at the south pole, so 150000000 is 90 + 60 degrees.
  // The cosine there is about 0.5. A rect without height makes its middle latitude exactly that of
  // the row.
  const double c = CosMidLatitude(R(100000000, 150000000, 101000000, 150000000));  // latitude 60
  GeoPixel row[2] = {{0, 50}, {100, 50}};
  WPoint rowWorld[2] = {{100000000, 150000000}, {101000000, 150000000}};
  WRect r = ExtrapolateGeoRect(row, rowWorld, 100, 100);
  // Across, 100 pixels span 1,000,000 units, 10,000 a pixel. At latitude 60 a unit of longitude
  // covers about half the ground of a unit of latitude, so a pixel that is square on the ground is
  // about 5,000 units high.
  const double sy = c * 10000.0;
  EXPECT_EQ(r.xMin, 100000000);
  EXPECT_EQ(r.xMax, 101000000);
  // The row lies at half the height, so 50 pixels go each way: about 250,000 units north and
  // south. The cast drops the fraction, and the function has to round in the same way for these to
  // match.
  EXPECT_EQ(r.yMax, (i32)(150000000 + 50 * sy));
  EXPECT_EQ(r.yMin, (i32)(150000000 - 50 * sy));

  // Now the x scale is the unknown one. Both points share h = 40 and the same longitude, and the
  // picture's full height spans one degree around latitude 60.
  GeoPixel column[2] = {{40, 0}, {40, 100}};
  WPoint columnWorld[2] = {{100000000, 150500000}, {100000000, 149500000}};
  WRect s = ExtrapolateGeoRect(column, columnWorld, 100, 100);
  // The point further north comes first in the column, but R wants the smaller y first, so the two
  // are swapped here.
  const double c2 = CosMidLatitude(R(100000000, 149500000, 100000000, 150500000));
  // The reverse of the row case: dividing by the cosine gives about 20,000 units a pixel across,
  // which puts the edges near 99200000 and 101200000.
  const double sx = 10000.0 / c2;
  EXPECT_EQ(s.yMax, 150500000);
  EXPECT_EQ(s.yMin, 149500000);
  EXPECT_EQ(s.xMin, (i32)(100000000 - 40 * sx));
  EXPECT_EQ(s.xMax, (i32)(100000000 + 60 * sx));
}

TEST(GeoReferenceMath, AResultBeyondTheWorldStopsAtItsEdgesWithAPositiveSize) {
  // A tiny offset over many pixels: the scale would carry the edges far
  // beyond the poles and the date line.
  GeoPixel p[2] = {{0, 0}, {1, 1}};
  // One pixel is 900,000 units across and 1,000,000 down. Over 30,000 pixels that makes
  // 27,000,000,000 and more, which no i32 can hold, so the edges have to be limited before they
  // are narrowed to integers.
  WPoint w[2] = {{359000000, 179000000}, {359900000, 178000000}};
  WRect r = ExtrapolateGeoRect(p, w, 30000, 30000);
  EXPECT_EQ(r.xMax, kWorldMaxX);
  EXPECT_EQ(r.yMin, 0);
  // Point 1 is pixel (0, 0), so the west and north edges are its own coordinates and must come
  // through untouched while the other two are limited.
  EXPECT_EQ(r.xMin, 359000000);
  EXPECT_EQ(r.yMax, 179000000);
  // Points on the world's corner leave a rect of one unit, not none.
  WPoint corner[2] = {{kWorldMaxX - 10, 20}, {kWorldMaxX, 10}};
  WRect t = ExtrapolateGeoRect(p, corner, 1, 1);
  EXPECT_GT(t.xMax, t.xMin);
  EXPECT_GT(t.yMax, t.yMin);
}

// Each row has its points disagree in one way. Where the picture has a direction, equal
// coordinates already count as a contradiction: the second row has x 5 for both points and is
// refused as west, the fourth has y 9 for both and is refused as north.
TEST(GeoReferenceMath, PointsAreCheckedInTheMessagesOrder) {
  struct Case {
    GeoPixel p[2];
    WPoint w[2];
    // The number of the message to show, or 0 when the points agree with the picture.
    i16 message;
  } cases[] = {
      {{{10, 10}, {10, 10}}, {{1, 1}, {2, 2}}, kMsgGeoSamePlace},
      {{{10, 10}, {20, 20}}, {{5, 9}, {5, 1}}, kMsgGeoRightButWest},
      {{{20, 10}, {10, 20}}, {{5, 9}, {6, 1}}, kMsgGeoLeftButEast},
      {{{10, 10}, {20, 20}}, {{5, 9}, {6, 9}}, kMsgGeoBelowButNorth},
      {{{10, 20}, {20, 10}}, {{5, 9}, {6, 8}}, kMsgGeoAboveButSouth},
      {{{10, 10}, {20, 20}}, {{5, 9}, {6, 1}}, 0},
      // One row or one column: that direction's coordinates are free.
      {{{10, 10}, {20, 10}}, {{5, 9}, {6, 12}}, 0},
      {{{10, 10}, {10, 20}}, {{7, 9}, {3, 1}}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckGeoPoints(c.p, c.w), c.message);
}

TEST(GeoReferenceMath, ADistanceNeedsTwoDistinctPositions) {
  const i16* saved = nullptr;
  i16 miles = 5;
  // The unit is handed over by its address, and the address is that of a local. The last line of
  // the test therefore installs null in its place before the local goes away.
  InstallDistanceUnit(&miles);
  GeoPixel same[2] = {{30, 40}, {30, 40}};
  WPoint out = {7, 7};
  // Two equal positions give no direction to lay the distance along, and their length of 0 would
  // be the divisor. The call has to fail and leave the 7 in place.
  EXPECT_EQ(GeoPointByDistance(same, {100000000, 100000000}, 5.0, &out), -1);
  EXPECT_EQ(out.x, 7) << "no NaN written";
  // Distance 0 lies on point 1.
  GeoPixel apart[2] = {{30, 40}, {60, 80}};
  ASSERT_EQ(GeoPointByDistance(apart, {100000000, 100000000}, 0.0, &out), 0);
  EXPECT_EQ(out.x, 100000000);
  EXPECT_EQ(out.y, 100000000);
  // Right and below: east and south, 3-4-5 along the positions.
  ASSERT_EQ(GeoPointByDistance(apart, {100000000, 100000000}, 50.0, &out), 0);
  // The positions differ by (30, 40), whose length is 50, so a distance of 50 splits into 30
  // across and 40 down. The part across also needs the place it starts from, because a degree of
  // longitude narrows towards the poles.
  EXPECT_EQ(out.x, 100000000 + DistanceToWorldDX(30.0, 100000000, 100000000));
  EXPECT_EQ(out.y, 100000000 - DistanceToWorldDY(40.0));
  // The same two positions exchanged: both offsets change sign, so the point now lies to the west
  // and north by the same amounts.
  GeoPixel leftUp[2] = {{60, 80}, {30, 40}};
  ASSERT_EQ(GeoPointByDistance(leftUp, {100000000, 100000000}, 50.0, &out), 0);
  EXPECT_EQ(out.x, 100000000 - DistanceToWorldDX(30.0, 100000000, 100000000));
  EXPECT_EQ(out.y, 100000000 + DistanceToWorldDY(40.0));
  InstallDistanceUnit(saved);
}

TEST(GeoReferenceMath, TheBaseSizeIsUnclampedKeepsTheAspectAndIsAtLeastOnePixel) {
  // A Rect lists top, left, bottom, right, so this map is 500 high and 1000 wide.
  Rect map = {0, 0, 500, 1000};           // 1000 x 500 pixels
  WRect view = R(0, 0, 1000000, 500000);  // 1,000 units a pixel
  i32 W = 0, H = 0;
  // At 1,000 units a pixel, 100,000,000 units make 100,000 pixels. The size is a scale to
  // calculate with, so it is not cut to the 1000 pixels of the map.
  GeoBaseSize(R(0, 0, 100000000, 50000000), view, map, &W, &H);  // far larger than the screen
  EXPECT_EQ(W, 100000);
  EXPECT_EQ(H, 50000);
  // Ten units are a hundredth of a pixel and would round to 0. The size is raised to 1 both ways,
  // since the zoom and the scales divide by it.
  GeoBaseSize(R(0, 0, 10, 10), view, map, &W, &H);
  EXPECT_EQ(W, 1);
  EXPECT_EQ(H, 1);
}

TEST(GeoReferenceMath, TheStartZoomCoversTheViewUnlessThatWouldOverflow) {
  // Covering takes the larger of the two ratios: 400 / 200 = 2 and 300 / 100 = 3 give 3. Fitting
  // inside, as the sliver below does, takes the smaller: of 400 / 1 and 300 / 1000 that is 0.3.
  EXPECT_FLOAT_EQ(GeoStartZoom(200, 100, 400, 300), 3.0f);  // covers both ways
  EXPECT_FLOAT_EQ(GeoStartZoom(1, 1, 400, 300), 400.0f);    // a tiny picture fills the view
  // A sliver 1 x 1000 would be 400 x 400,000 zoomed: it fits inside instead.
  EXPECT_FLOAT_EQ(GeoStartZoom(1, 1000, 400, 300), 0.3f);
}

TEST(GeoReferenceMath, TheOverviewFrameMapsTheVisiblePart) {
  Rect q = {10, 20, 60, 120};  // 100 x 50 at (20, 10)
  // Zoomed 400 x 200, view 200 x 100 scrolled to (100, 50).
  const Rect view = {0, 0, 100, 200};  // 200 x 100
  // The overview is a quarter of the zoomed size, 100 to 400. The scroll of (100, 50) becomes 25
  // and 12.5, the latter rounded up to 13, and the visible 200 x 100 becomes 50 x 25. Each edge is
  // then moved on by one pixel.
  Rect f = GeoOverviewFrame(q, 100, 50, 400, 200, view);
  EXPECT_EQ(f.left, 20 + 25 + 1);
  EXPECT_EQ(f.top, 10 + 13 + 1);  // rnd(12.5)
  EXPECT_EQ(f.right, 20 + 25 + 50 + 1);
  EXPECT_EQ(f.bottom, 10 + 13 + 25 + 1);
  // The whole picture visible: the frame stops one pixel inside Q.
  Rect all = GeoOverviewFrame(q, 0, 0, 200, 100, view);
  // Without the limit the right edge would be 20 + 100 + 1 = 121 and the bottom 10 + 50 + 1 = 61,
  // each one pixel beyond the overview.
  EXPECT_EQ(all.right, q.right);
  EXPECT_EQ(all.bottom, q.bottom);
}

TEST(GeoReferenceArt, PaletteMarkersAndToolCursorsLoadAtTheirSizes) {
  struct Case {
    int number, width, height;
  } bitmaps[] = {{kGeoPaletteBitmap, 128, 32}, {kGeoMarker1Bitmap, 12, 14}, {kGeoMarker2Bitmap, 12, 14}};
  // The palette's 128 x 32 is four cells of 32 pixels, the layout that the palette's drawing test
  // below relies on.
  for (const Case& c : bitmaps) {
    // A null module name means the running program, so the pictures must be linked into the test
    // program itself.
    HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.number));
    ASSERT_TRUE(b) << c.number;
    BITMAP info;
    GetObjectA(b, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    DeleteObject(b);
  }
  // The cursors have consecutive numbers in the order of the tools. LoadCursorA hands out shared
  // cursors, which are not destroyed after use, unlike the bitmaps above.
  for (int tool = 0; tool < 4; ++tool)
    EXPECT_TRUE(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kGeoPoint1Cursor + tool))) << tool;
}

// --- The dialogs -----------------------------------------------------------

// The left half green and the right half blue.
std::vector<uint8_t> TwoColourBitmap(int w, int h) {
  // The border between the colours is at w / 2: in a picture 40 wide, columns 0 to 19 are green
  // and 20 to 39 blue. The pixel probes further down count on this.
  return MakeBitmapFile(w, h, [w](int x, int) { return x < w / 2 ? RGB(0, 160, 0) : RGB(0, 0, 200); });
}

// Positions in the two hemisphere lists of the lat/long dialog, as LatLong selects them.
constexpr i32 kNorth = 0, kWest = 1;

// Runs the geo-reference dialog with scripted steps. A test queues what is to happen in the main
// dialog first and then one entry for each dialog that opens on top of it, in the order of
// opening. What the test wants to check later is copied out of the dialog's state while the dialog
// is still open.
class GeoReference : public ObjectSettingsTest {
 protected:
  void SetUp() override {
    ObjectSettingsTest::SetUp();
    // Both settings are remembered, then fixed at values the tests count on: a format that offers
    // the decimal degree fields LatLong types into, and a unit that the distance test can tell
    // from the one it chooses.
    format_ = gSettings.LatLongFormat;
    unit_ = gSettings.DistanceUnit;
    EditSettings().LatLongFormat = 0;
    SetDistanceUnit(5);
    WriteFile("MAPA\\PIC.bmp", TwoColourBitmap(40, 20));
    // A picture a third of the view across: its base pixels are fewer than the view's.
    const i32 w = (CurrentView.xMax - CurrentView.xMin) / 3, h = (CurrentView.yMax - CurrentView.yMin) / 3;
    // The picture takes the view's top left corner. North is the larger y, so its upper edge is
    // yMax.
    rect_ = R(CurrentView.xMin, CurrentView.yMax - h, CurrentView.xMin + w, CurrentView.yMax);
  }
  void TearDown() override {
    EditSettings().LatLongFormat = format_;
    SetDistanceUnit(unit_);
    ObjectSettingsTest::TearDown();
  }

  // A click of the picture view on the base pixel (the view unscrolled).
  static void ClickBasePixel(HWND dialog, GeoPixel p) {
    // The first click of a freshly opened dialog places point 1, and once that point has its
    // coordinates the next click places point 2, so the tests need not choose a tool between the
    // two.
    const GeoState& geo = *GeoStateOf(dialog);
    const i32 x = GeoRound(p.h * (double)geo.zoom), y = GeoRound(p.v * (double)geo.zoom);
    // The message goes straight to the view's window in that window's own coordinates.
    // SendMessageA returns once the view has dealt with the click.
    SendMessageA(GetDlgItem(dialog, kGeoView), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  }
  // Two base pixels a quarter and three quarters into the visible part.
  static void ChoosePixels(HWND dialog, GeoPixel* p1, GeoPixel* p2) {
    const GeoState& geo = *GeoStateOf(dialog);
    RECT r;
    GetClientRect(GetDlgItem(dialog, kGeoView), &r);
    // The visible part is the view's width divided by the zoom, but no more than the picture has.
    // The 1 taken off keeps the result a valid pixel index: 200 visible pixels give 199, and the
    // points at 49 and 149. Point 2 thus ends up to the right of and below point 1.
    const i32 visibleW = std::min(geo.W, (i32)(r.right / geo.zoom)) - 1;
    const i32 visibleH = std::min(geo.H, (i32)(r.bottom / geo.zoom)) - 1;
    *p1 = {visibleW / 4, visibleH / 4};
    *p2 = {visibleW * 3 / 4, visibleH * 3 / 4};
  }
  // Queues one answer to the lat/long dialog, with latitudes taken as north and longitudes as
  // west. "50" and "80" stand for y = 90 + 50 and x = 180 - 80 degrees, that is (100000000,
  // 140000000).
  static void LatLong(AlertScript& script, const char* latitude, const char* longitude) {
    script.Dialog(kLatLongDialog)
        .Type(kLatLongLatDecimalDegrees, latitude)
        .Select(kLatLongLatHemisphere, kNorth)
        .Type(kLatLongLongDecimalDegrees, longitude)
        .Select(kLatLongLongHemisphere, kWest)
        .Click(kLatLongOK);
  }

  WRect rect_ = {};
  i16 format_ = 0, unit_ = 0;
};

TEST_F(GeoReference, TwoPointsAndTheirCoordinatesGiveTheExactWorldRect) {
  GeoPixel p1 = {}, p2 = {};
  i32 W = 0, H = 0;
  // Both start at the value the test does not want, so a step that never ran shows up as a
  // failure.
  bool okBefore = true, okAfter = false;
  GeoState geo = {};
  AlertScript script;
  script.Dialog(kGeoReferenceDialog)
      .Call([&](HWND dialog) {
        W = GeoStateOf(dialog)->W, H = GeoStateOf(dialog)->H;
        ASSERT_GE(GeoStateOf(dialog)->zoom, 1.0f);
        ChoosePixels(dialog, &p1, &p2);
        okBefore = IsDialogItemEnabled(dialog, kGeoOK);
        ClickBasePixel(dialog, p1);
      })
      .Call([&](HWND dialog) { ClickBasePixel(dialog, p2); })
      .Call([&](HWND dialog) {
        okAfter = IsDialogItemEnabled(dialog, kGeoOK);
        geo = *GeoStateOf(dialog);
      })
      .Click(kGeoOK);
  // The entries follow the order in which the dialogs open: coordinates of point 1, the choice of
  // how to give point 2, coordinates of point 2. Swapping them would give an answer to the wrong
  // dialog.
  LatLong(script, "50", "80");
  script.Dialog(kSpecifyPoint2Dialog).Click(kSpecifyPoint2LatLong);
  LatLong(script, "49.5", "79");
  WRect rect = rect_;
  ASSERT_EQ(GeoReferencePicture(alpha_, roads_, 0, "PIC", &rect), 0);
  EXPECT_FALSE(okBefore);
  EXPECT_TRUE(okAfter);
  ASSERT_NE(p1.h, p2.h);
  ASSERT_NE(p1.v, p2.v);
  EXPECT_EQ(geo.position[0].h, p1.h);
  EXPECT_EQ(geo.position[1].v, p2.v);
  // 80 and 79 west are 100 and 101 million, 50 and 49.5 north are 140 and 139.5 million. As
  // doubles they keep the divisions below from losing their fractions.
  const double X1 = 100000000, Y1 = 140000000, X2 = 101000000, Y2 = 139500000;
  EXPECT_EQ(geo.world[0].x, X1);
  EXPECT_EQ(geo.world[1].y, Y2);
  const double sx = (X2 - X1) / (p2.h - p1.h), sy = (Y1 - Y2) / (p2.v - p1.v);
  // The rect is worked out again from the pixels the dialog really had: each edge starts at the
  // nearer point and goes on by the pixels left between that point and the edge.
  ExpectRect(rect,
             R((i32)(X1 - p1.h * sx), (i32)(Y2 - (H - p2.v) * sy), (i32)(X2 + (W - p2.h) * sx), (i32)(Y1 + p1.v * sy)));
  // Dialogs are counted as they open, the main one being 0, so 1 and 3 are the two coordinate
  // entries and 2 is the choice between them.
  EXPECT_EQ(script.dialogs.at(1).title, "Set the Lat/Long for Point 1");
  EXPECT_EQ(script.dialogs.at(3).title, "Set the Lat/Long for Point 2");
  EXPECT_EQ(gSettings.LatLongFormat, 0);
}

TEST_F(GeoReference, CancelLeavesTheRectAndACancelledEntryPutsThePointBack) {
  GeoPixel p1 = {}, p2 = {};
  GeoPixel afterCancel = {};
  GeoState geo = {};
  AlertScript script;
  script.Dialog(kGeoReferenceDialog)
      .Call([&](HWND dialog) {
        ChoosePixels(dialog, &p1, &p2);
        ClickBasePixel(dialog, p1);
      })
      .Call([&](HWND dialog) {
        geo = *GeoStateOf(dialog);
        afterCancel = geo.position[0];
      })
      .Click(kGeoCancel);
  // A latitude is typed before Cancel, so the test also shows that a half-filled entry leaves
  // nothing behind.
  script.Dialog(kLatLongDialog).Type(kLatLongLatDecimalDegrees, "50").Click(kLatLongCancel);
  WRect rect = rect_;
  // Cancel returns 0 just as OK does. A caller can tell from the rect, not from the status,
  // whether anything changed.
  EXPECT_EQ(GeoReferencePicture(alpha_, roads_, 0, "PIC", &rect), 0);
  ExpectRect(rect, rect_);
  // -100 marks a point that has not been placed. The click had already moved the point, so the
  // cancelled entry has to put this value back.
  EXPECT_EQ(afterCancel.h, -100);
  EXPECT_EQ(geo.set[0], 0);
}

TEST_F(GeoReference, CoincidentPointsAreRefusedForADistance) {
  GeoPixel p1 = {}, p2 = {};
  bool okEnabled = true;
  GeoState geo = {};
  AlertScript script;
  script.Dialog(kGeoReferenceDialog)
      .Call([&](HWND dialog) {
        ChoosePixels(dialog, &p1, &p2);
        ClickBasePixel(dialog, p1);
      })
      .Call([&](HWND dialog) { ClickBasePixel(dialog, p1); })
      .Call([&](HWND dialog) {
        okEnabled = IsDialogItemEnabled(dialog, kGeoOK);
        geo = *GeoStateOf(dialog);
      })
      .Click(kGeoCancel);
  // A distance between two equal positions has no direction, so GeoPointByDistance fails. The
  // dialog answers with the same message CheckGeoPoints gives for such points.
  LatLong(script, "50", "80");
  script.Dialog(kSpecifyPoint2Dialog).Click(kSpecifyPoint2Distance);
  script.Dialog(kSpecifyDistanceDialog).Type(kSpecifyDistanceDistance, "5").Click(kSpecifyDistanceOK);
  WRect rect = rect_;
  EXPECT_EQ(GeoReferencePicture(alpha_, roads_, 0, "PIC", &rect), 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, GetMessageString(kMsgGeoSamePlace, nullptr));
  EXPECT_EQ(geo.set[1], 0);
  EXPECT_EQ(geo.position[1].h, -100) << "the refused point goes back";
  EXPECT_FALSE(okEnabled);
  ExpectRect(rect, rect_);
}

TEST_F(GeoReference, DistanceZeroLiesOnPointOneAndOkSaysTheDirectionDisagrees) {
  GeoPixel p1 = {}, p2 = {};
  GeoState geo = {};
  AlertScript script;
  script.Dialog(kGeoReferenceDialog)
      .Call([&](HWND dialog) {
        ChoosePixels(dialog, &p1, &p2);
        ClickBasePixel(dialog, p1);
      })
      .Call([&](HWND dialog) { ClickBasePixel(dialog, p2); })
      .Click(kGeoOK)
      .Call([&](HWND dialog) { geo = *GeoStateOf(dialog); })
      .Click(kGeoCancel);
  // The distance dialog accepts 0, and point 2 gets the coordinates of point 1. The contradiction
  // comes up when OK is clicked: point 2 is to the right in the picture but not further east. The
  // dialog stays open after the message, which is why the script still has to cancel it.
  LatLong(script, "50", "80");
  script.Dialog(kSpecifyPoint2Dialog).Click(kSpecifyPoint2Distance);
  script.Dialog(kSpecifyDistanceDialog).Type(kSpecifyDistanceDistance, "0").Click(kSpecifyDistanceOK);
  WRect rect = rect_;
  EXPECT_EQ(GeoReferencePicture(alpha_, roads_, 0, "PIC", &rect), 0);
  EXPECT_EQ(geo.world[1].x, geo.world[0].x);
  EXPECT_EQ(geo.world[1].y, geo.world[0].y);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, GetMessageString(kMsgGeoRightButWest, nullptr));
  ExpectRect(rect, rect_);
}

TEST_F(GeoReference, ADistanceAlongOneRowPlacesPointTwoEastAndTheDistanceShowsAgain) {
  GeoPixel p1 = {}, p2 = {};
  GeoState geo = {};
  AlertScript script;
  script.Dialog(kGeoReferenceDialog)
      .Call([&](HWND dialog) {
        ChoosePixels(dialog, &p1, &p2);
        // With both points in one row the whole distance runs east, and the picture's height has
        // to come from the cosine rule instead of a second scale.
        p2.v = p1.v;
        ClickBasePixel(dialog, p1);
      })
      .Call([&](HWND dialog) { ClickBasePixel(dialog, p2); })
      .Click(kGeoPoint2Reset)
      .Call([&](HWND dialog) { geo = *GeoStateOf(dialog); })
      .Click(kGeoOK);
  LatLong(script, "50", "80");
  script.Dialog(kSpecifyPoint2Dialog).Click(kSpecifyPoint2Distance);
  script.Dialog(kSpecifyDistanceDialog)
      .Select(kSpecifyDistanceUnit, 3)
      .Type(kSpecifyDistanceDistance, "25")
      .Click(kSpecifyDistanceOK);  // kilometres
  // Reset asks for point 2 once more. Cancelling this second distance dialog must leave the point
  // where the first one put it, which the checks on its world position rely on.
  script.Dialog(kSpecifyPoint2Dialog).Click(kSpecifyPoint2Distance);
  script.Dialog(kSpecifyDistanceDialog).Click(kSpecifyDistanceCancel);
  WRect rect = rect_;
  EXPECT_EQ(GeoReferencePicture(alpha_, roads_, 0, "PIC", &rect), 0);
  EXPECT_EQ(geo.world[1].y, 140000000);
  // Kilometres are entry 3 of the list but unit 4 in the settings, since the list counts from 0.
  // The unit is switched for the test's own conversion and then put back.
  SetDistanceUnit(4);
  const i32 dx = DistanceToWorldDX(25.0, 100000000, 140000000);
  SetDistanceUnit(5);
  // One unit of difference is allowed for rounding on the way from kilometres to world units.
  EXPECT_NEAR(geo.world[1].x, 100000000 + dx, 1);
  // Reset shows the present (great-circle) distance in the unit chosen, in two decimals.
  const std::string shown = script.dialogs.at(5).shownTexts.at(4);
  // From the decimal point to the end there must be three characters, the point and two digits, as
  // in "25.00".
  EXPECT_EQ(shown.size() - shown.find('.'), 3u) << shown;
  EXPECT_NEAR(atof(shown.c_str()), 25.0, 0.05) << shown;
  EXPECT_EQ(gSettings.DistanceUnit, 5) << "the unit comes back when the dialog ends";
  // One row: the height follows the width by the cosine of the middle latitude.
  EXPECT_GT(rect.yMax, 140000000);
  EXPECT_LT(rect.yMin, 140000000);
}

TEST_F(GeoReference, ZoomingInStopsPastTheScrollLimitAndZoomingOutAtTheStart) {
  std::vector<i32> levels;
  i32 widest = 0;
  AlertScript script;
  script.Dialog(kGeoReferenceDialog)
      .Call([&](HWND dialog) {
        // The palette's tools have consecutive item numbers, so the tool's index is added to the
        // first one.
        GeoClick(dialog, kGeoPoint1Tool + kGeoToolZoomIn);
        for (int i = 0; i < 12; ++i) {
          SendMessageA(GetDlgItem(dialog, kGeoView), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
          levels.push_back(GeoStateOf(dialog)->zoomLevel);
          widest = std::max(widest, std::max(GeoStateOf(dialog)->ZW, GeoStateOf(dialog)->ZH));
        }
        GeoClick(dialog, kGeoPoint1Tool + kGeoToolZoomOut);
        // More clicks than the twelve that zoomed in, so the last ones fall on the start level and
        // must leave it at 0.
        for (int i = 0; i < 15; ++i)
          SendMessageA(GetDlgItem(dialog, kGeoView), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        levels.push_back(GeoStateOf(dialog)->zoomLevel);
      })
      .Click(kGeoCancel);
  WRect rect = rect_;
  EXPECT_EQ(GeoReferencePicture(alpha_, roads_, 0, "PIC", &rect), 0);
  ASSERT_EQ(levels.size(), 13u);
  EXPECT_GT(levels[11], 0);
  // The last two of the twelve clicks leave the same level, so the limit was reached before the
  // clicks ran out.
  EXPECT_EQ(levels[11], levels[10]) << "zooming in stopped";
  // 32767 is the largest coordinate a signed 16-bit number holds, and drawing beyond it would wrap
  // round.
  EXPECT_LT(widest, 32767) << "the zoomed picture stays inside the drawing range";
  EXPECT_EQ(levels[12], 0);
}

TEST_F(GeoReference, TheToolsStatusLineFollowsThePalette) {
  std::vector<std::string> lines;
  i16 tool = -1;
  AlertScript script;
  script.Dialog(kGeoReferenceDialog)
      .Call([&](HWND dialog) {
        for (i16 cell = 0; cell < 4; ++cell) {
          GeoClick(dialog, (i16)(kGeoPoint1Tool + cell));
          char text[128] = "";
          GetDlgItemTextA(dialog, kGeoStatus, text, sizeof text);
          lines.push_back(text);
        }
        tool = GeoStateOf(dialog)->tool;
      })
      .Click(kGeoCancel);
  WRect rect = rect_;
  EXPECT_EQ(GeoReferencePicture(alpha_, roads_, 0, "PIC", &rect), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"Click to position point 1.", "Click to position point 2.",
                                             "Click to zoom in.", "Click to zoom out."}));
  EXPECT_EQ(tool, kGeoToolZoomOut);
}

TEST_F(GeoReference, ANameOutsideTheMapsFolderRunsNoDialog) {
  WRect rect = rect_;
  // Paths that lead up, to a drive or to a network share would leave the map's folder, and CON is
  // a device in any folder. They are refused with -1, which differs from the 0 of a cancelled
  // dialog.
  for (const char* name : {"..\\PIC", "C:\\PIC", "\\\\host\\share\\PIC", "CON", ""}) {
    EXPECT_EQ(GeoReferencePicture(alpha_, roads_, 0, name, &rect), -1) << name;
  }
  // A map number that belongs to no map is refused in the same way, before any dialog opens.
  EXPECT_EQ(GeoReferencePicture(-77, roads_, 0, "PIC", &rect), -1);
  ExpectRect(rect, rect_);
}

TEST_F(GeoReference, ObjectSettingsGeoReferencesATinyPictureOntoItsTwoPoints) {
  // A size below one base pixel is raised to 1 x 1. Positions (0, 0) and (1, 1) are then the
  // picture's opposite corners, so nothing is left to extrapolate and the two points become the
  // rect.
  ObjectRef r = Make(kObjectPicture, roads_);  // 1,000 units: one base pixel each way
  AlertScript script;
  // The geo-reference dialog opens from within the settings dialog, and this script goes on to OK
  // after it has closed.
  script.Dialog(kPictureSettingsDialog).Click(kPictureSettingsGeoReference).Click(kObjectSettingsOK);
  script.Dialog(kGeoReferenceDialog)
      .Call([&](HWND dialog) {
        EXPECT_EQ(GeoStateOf(dialog)->W, 1);
        EXPECT_EQ(GeoStateOf(dialog)->H, 1);
        ClickBasePixel(dialog, {0, 0});
      })
      .Call([&](HWND dialog) {
        ClickBasePixel(dialog, {1, 1});
      })
      .Click(kGeoOK);
  LatLong(script, "50", "80");
  script.Dialog(kSpecifyPoint2Dialog).Click(kSpecifyPoint2LatLong);
  LatLong(script, "49.5", "79");
  // Open returns 1 when the settings end with OK, and 3 where the test below cancels them.
  EXPECT_EQ(Open(&r), 1);
  // The picture's corners are its two points.
  ExpectRect(RectOf(r), R(100000000, 139500000, 101000000, 140000000));
}

// The real dialog over the picture object's settings, left on a private
// Xvfb screen for georef_screenshot.sh to photograph: a coastline picture
// with both points placed and their coordinates shown.
TEST_F(GeoReference, DialogOverAPictureObjectOnScreen) {
  const char* seconds = getenv("VELDRAN_GEOREF_ON_SCREEN");
  if (!seconds || !*seconds) GTEST_SKIP() << "runs on Xvfb through georef_screenshot.sh";
  // Replaces the fixture's two-colour picture. Land begins below a wavy line that sinks to the
  // right, at x = 60 near row 70 (40 + 20 + 10), and a grid line every 40 pixels gives the eye
  // something to measure by.
  WriteFile("MAPA\\PIC.bmp", MakeBitmapFile(240, 160, [](int x, int y) {
              const bool land = y > 40 + 30 * std::sin(x / 25.0) + x / 6;
              if (x % 40 == 0 || y % 40 == 0) return RGB(90, 90, 90);
              return land ? RGB(200, 180, 120) : RGB(120, 170, 230);
            }));
  ObjectRef r = Make(kObjectPicture, roads_);
  AlertScript script;
  script.Dialog(kPictureSettingsDialog)
      .Call([&](HWND d) { ObjectEditOf(d)->rect = rect_; })
      .Click(kPictureSettingsGeoReference)
      .Click(kObjectSettingsCancel);
  script.Dialog(kGeoReferenceDialog)
      .Call([&](HWND dialog) {
        GeoPixel p1, p2;
        ChoosePixels(dialog, &p1, &p2);
        ClickBasePixel(dialog, p1);
        ClickBasePixel(dialog, p2);
        // The messages have to be handled during the wait, or the dialog would neither paint nor
        // answer while its picture is taken.
        PumpMessagesFor(1000u * (DWORD)atoi(seconds));
      })
      .Click(kGeoCancel);
  LatLong(script, "50", "80");
  script.Dialog(kSpecifyPoint2Dialog).Click(kSpecifyPoint2LatLong);
  LatLong(script, "49.5", "79");
  EXPECT_EQ(Open(&r), 3);
}

// --- Pixel probes -------------------------------------------------------

class GeoDrawing : public GeoReference {
 protected:
  // Draws without any dialog: the state is filled by hand, with just what the drawing functions
  // need to find the picture and place it.
  void SetUp() override {
    GeoReference::SetUp();
    memset(&geo_, 0, sizeof geo_);
    const MapRecord* map = MapAt(MapIDToIndex(alpha_));
    geo_.volume = map->volume;
    geo_.folder = map->folder;
    strcpy(geo_.name, "PIC");
    // The base size equals the bitmap's 40 x 20, so one base pixel is one bitmap pixel. The zoomed
    // size of 80 x 40 is derived from these three values, so they must be set before it is
    // updated.
    geo_.W = 40, geo_.H = 20, geo_.zoom = 2.0f;
    UpdateGeoZoomedSize(geo_);
    // Not placed: at zoom 2 this is 200 pixels left of and above the picture, out of sight of the
    // view.
    geo_.position[0] = {-100, -100};
    geo_.position[1] = {-100, -100};
  }
  GeoState geo_;
};

// The colours of TwoColourBitmap; the two must be changed together.
const COLORREF kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 200);

TEST_F(GeoDrawing, ThePictureViewShowsTheScrolledPictureClippedWithBothMarkers) {
  DrawingCanvas canvas(200, 120);
  ASSERT_TRUE(canvas.ok());
  // A canvas column x shows zoomed column x - 20 + 10. Column 25 is thus zoomed 15, base 7, in the
  // green half, and column 85 is zoomed 75, base 37, in the blue one.
  Rect view = {20, 20, 70, 90};  // 70 x 50 at (20, 20); the picture is 80 x 40 zoomed
  geo_.h = 10;                   // scrolled 10 pixels right
  geo_.position[0] = {20, 10};   // at zoomed (40, 20): view (50, 40)
  geo_.position[1] = {32, 2};    // zoomed (64, 4): view (74, 24), its flag partly above the view
  DrawGeoPictureInRect(geo_, view);
  EXPECT_EQ(canvas.At(19, 50), RGB(0, 0, 0)) << "the left border outside the view";
  EXPECT_EQ(canvas.At(40, 19), RGB(0, 0, 0)) << "the top border outside the view";
  EXPECT_EQ(canvas.At(25, 30), kGreen) << "the picture's left half, scrolled";
  EXPECT_EQ(canvas.At(85, 55), kBlue) << "its right half";
  // The picture is 40 rows high when zoomed and ends at canvas row 60, while the view goes on to
  // row 70, so row 66 is bare background.
  EXPECT_TRUE(canvas.IsWhite(60, 66)) << "below the picture inside the view";
  EXPECT_TRUE(canvas.IsWhite(95, 30)) << "nothing right of the view";
  // Marker 1's pole ends on its point; its flag is red.
  EXPECT_EQ(canvas.At(50, 39), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(47, 34), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(71, 21), RGB(0, 0, 255)) << "marker 2's flag";
  // Marker 2 is 14 rows high and stands on row 24, so its upper part would reach above the view's
  // top at row 20 if it were not clipped.
  EXPECT_TRUE(canvas.IsWhite(71, 17)) << "clipped above the view";
}

TEST_F(GeoDrawing, TheOverviewShowsTheWholePictureFramedAndItsFrameTheVisiblePart) {
  DrawingCanvas canvas(200, 120);
  ASSERT_TRUE(canvas.ok());
  Rect q = {10, 10, 50, 90};  // 80 x 40
  DrawGeoOverviewInRect(geo_, q);
  EXPECT_EQ(canvas.At(9, 30), RGB(0, 0, 0)) << "framed one pixel outside";
  EXPECT_EQ(canvas.At(20, 30), kGreen);
  EXPECT_EQ(canvas.At(80, 30), kBlue);
  // Wiping the picture leaves the frame as the one thing drawn, so each red pixel counted below
  // belongs to it.
  canvas.Clear(RGB(255, 255, 255));
  geo_.h = 0, geo_.v = 0;
  // The view's 40 x 20 is half the zoomed picture each way, so the frame runs from about 11 to 51
  // across and from 11 to 31 down.
  Rect view = {0, 0, 20, 40};  // shows the left half, the top half of the zoomed 80 x 40
  DrawGeoOverviewFrameInRect(geo_, q, view);
  int red = 0;
  for (int x = 10; x < 90; ++x)
    for (int y = 10; y < 50; ++y) red += canvas.At(x, y) == RGB(255, 0, 0);
  EXPECT_GT(red, 0);
  // Row 11 holds the frame's top edge, so a frame drawn too wide would show here as red beyond
  // column 60.
  for (int x = 60; x < 90; ++x) EXPECT_NE(canvas.At(x, 11), RGB(255, 0, 0)) << "right of the frame at " << x;
  EXPECT_NE(canvas.At(30, 40), RGB(255, 0, 0)) << "below the frame";
}

TEST_F(GeoDrawing, ThePaletteInvertsTheCurrentToolsCell) {
  DrawingCanvas canvas(160, 50);
  ASSERT_TRUE(canvas.ok());
  Rect palette = {5, 10, 37, 138};
  for (i16 tool = 0; tool < 4; ++tool) {
    // Inverting works on what is already on the canvas, so each tool starts from white instead of
    // the previous tool's result.
    canvas.Clear(RGB(255, 255, 255));
    // Cells are 32 pixels wide, starting at the palette's left edge: tool 1 takes columns 42 to
    // 74. The casts are needed because the fields of a Rect are 16 bits wide.
    Rect cell = {5, (i16)(10 + 32 * tool), 37, (i16)(42 + 32 * tool)};
    DrawGeoPaletteInRect(palette, cell, tool);
    for (i16 other = 0; other < 4; ++other) {
      // A background pixel of each cell, near its top-left corner.
      COLORREF c = canvas.At(10 + 32 * other + 3, 5 + 3);
      // Inverting a grey of 192 gives 255 - 192 = 63. The other three cells are checked as well,
      // so an inversion that spills into a neighbour fails.
      EXPECT_EQ(c, other == tool ? RGB(63, 63, 63) : RGB(192, 192, 192)) << "tool " << tool << " cell " << other;
    }
  }
}

}  // namespace
