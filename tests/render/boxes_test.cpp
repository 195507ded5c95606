// The floating boxes' contents: the scale bar's steps, labels and text
// lines as tables, the legend's rows, the time stamp's lines, the boxes'
// sizes, and pixel probes of each box drawn into an offscreen image.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "geometry/distance_units.h"
#include "render/boxes/box_frame.h"
#include "render/boxes/box_paint.h"
#include "render/boxes/box_rects.h"
#include "render/boxes/legend.h"
#include "render/boxes/scale_bar.h"
#include "render/boxes/time_stamp.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/text/program_time.h"

namespace {

constexpr i32 kDPI = 96;

struct RowCase {
  i16 unit;
  i32 scale;
  i16 drawnUnit;
  double step;
  i32 count;
  const char* labels;  // all labels joined by "|"
};

TEST(ScaleBar, StepsAndLabelsFollowTheScaleAndUnit) {
  const RowCase cases[] = {
      {kUnitMiles, 24000, kUnitMiles, 0.25, 3, "0|0.25|0.50|0.75 mi"},
      {kUnitKilometres, 24000, kUnitKilometres, 0.5, 3, "0|0.50|1.00|1.50 km"},
      {kUnitFeet, 500, kUnitFeet, 50, 2, "0|50|100 ft"},
      // Two steps of 0.1 mile do not fit: the row is drawn in feet, and in metres for kilometres.
      {kUnitMiles, 500, kUnitFeet, 50, 2, "0|50|100 ft"},
      {kUnitKilometres, 500, kUnitMetres, 10, 3, "0|10|20|30 m"},
      {kUnitMiles, 10000000, kUnitMiles, 100, 3, "0|100|200|300 mi"},
      {kUnitNauticalMiles, 1000000, kUnitNauticalMiles, 10, 3, "0|10|20|30 nm"},
  };
  for (const RowCase& c : cases) {
    ScaleBarRowLayout row = {};
    // The box of a 3-inch scale bar: 3 inches and the frame's 6 pixels.
    ASSERT_EQ(LayoutScaleBarRow(c.unit, 3 * kDPI + 6, kDPI, c.scale, &row), 1) << c.unit << " 1:" << c.scale;
    EXPECT_EQ(row.unit, c.drawnUnit) << c.unit << " 1:" << c.scale;
    EXPECT_DOUBLE_EQ(row.step, c.step) << c.unit << " 1:" << c.scale;
    EXPECT_EQ(row.count, c.count) << c.unit << " 1:" << c.scale;
    std::string labels;
    for (i32 i = 0; i <= row.count; ++i) {
      char label[64];
      FormatScaleBarLabel(row, i, label);
      labels += (i ? "|" : "") + std::string(label);
    }
    EXPECT_EQ(labels, c.labels) << c.unit << " 1:" << c.scale;
  }
}

TEST(ScaleBar, NoRowWhenEvenTheSmallestFootStepIsTooLong) {
  ScaleBarRowLayout row = {};
  EXPECT_EQ(LayoutScaleBarRow(kUnitMiles, 2 * kDPI + 6, kDPI, 1, &row), 0);
  // A box too narrow for two steps of anything.
  EXPECT_EQ(LayoutScaleBarRow(kUnitMetres, kDPI / 2, kDPI, 24000, &row), 0);
}

TEST(ScaleBar, TextLinesGiveWhatOnePaperUnitCovers) {
  const struct {
    i16 unit;
    i32 scale;
    const char* text;
  } cases[] = {
      {kUnitMiles, 24000, "1 in = 0.379 mi"},   {kUnitKilometres, 24000, "1 cm = 0.240 km"},
      {kUnitFeet, 24000, "1 in = 2000 ft"},     {kUnitMetres, 24000, "1 cm = 240.0 m"},
      {kUnitMiles, 1000000, "1 in = 15.78 mi"}, {kUnitYards, 500, "1 in = 13.89 yds"},
  };
  for (const auto& c : cases) {
    char text[128];
    EXPECT_STREQ(FormatScaleBarTextLine(c.unit, c.scale, text), c.text);
  }
}

TEST(ScaleBar, EachDistanceUnitPairsWithOneUnitOfTheOtherSystem) {
  const struct {
    i16 unit, english, metric;
  } cases[] = {{kUnitFeet, kUnitFeet, kUnitMetres},       {kUnitYards, kUnitYards, kUnitMetres},
               {kUnitMetres, kUnitFeet, kUnitMetres},     {kUnitKilometres, kUnitMiles, kUnitKilometres},
               {kUnitMiles, kUnitMiles, kUnitKilometres}, {kUnitNauticalMiles, kUnitNauticalMiles, kUnitKilometres}};
  for (const auto& c : cases) {
    i16 english = 0, metric = 0;
    ScaleBarUnits(c.unit, &english, &metric);
    EXPECT_EQ(english, c.english) << c.unit;
    EXPECT_EQ(metric, c.metric) << c.unit;
  }
}

// Settings and a map of layers; boxes are drawn into a white canvas at 96 dpi.
class Boxes : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    saved_ = gSettings;
    EditSettings().DistanceUnit = kUnitMiles;
    EditSettings().ScaleBarShown = 1;
    EditSettings().LegendShown = 1;
    EditSettings().TimeStampShown = 1;
    QDSetPt(&EditSettings().ScaleBarPosition, -32000, -32000);
    QDSetPt(&EditSettings().LegendPosition, -32000, -32000);
    QDSetPt(&EditSettings().TimeStampPosition, -32000, -32000);
    SetFixedScale(24000);
  }
  void TearDown() override {
    EditSettings() = saved_;
    SetFixedScale(kNoFixedScale);
    DrawingTest::TearDown();
  }
  void SetParts(i32 english, i32 metric, i32 inch, i32 cm) {
    EditSettings().ScaleBarParts[0] = english;
    EditSettings().ScaleBarParts[1] = metric;
    EditSettings().ScaleBarParts[2] = inch;
    EditSettings().ScaleBarParts[3] = cm;
  }
  // Layers A (line sample, red), B (kept out of the legend, blue), C (area sample, black).
  void MakeLegendLayers() {
    MakeMap({{"A"}, {"B"}, {"C"}});
    SetLayer("A", 33, kRed, 0);
    SetLayer("B", 34, kBlue, kNotInLegendFlag);
    SetLayer("C", 34, kBlack, 0);
    // The store adds the Temporary Layer; these tests keep it out of the legend.
    for (i32 i = 0; i < LayerCount; ++i)
      if (std::strcmp(LayerAt(i)->name, "Temporary Layer") == 0) EditLayerAt(i)->flags = kNotInLegendFlag;
  }
  void SetLayer(const char* name, i16 symbol, i16 colourIndex, i32 flags) {
    LayerRecord* r = EditLayerAt(LayerNameToIndex(name));
    r->defaultGraphics.v[kGraphicsSymbol] = symbol;
    r->defaultGraphics.v[kGraphicsColor] = ColorIndexToNum(colourIndex);
    r->defaultGraphics.v[kGraphicsLineStyle] = 1;
    r->defaultGraphics.v[kGraphicsFill] = 1;
    r->flags = flags;
  }
  SettingsBlock saved_;
};

TEST_F(Boxes, BoxSizesFollowWhatTheyShow) {
  Rect map;
  QDSetRect(&map, 0, 0, 800, 600);
  DrawingCanvas canvas(10, 10);
  const struct {
    i32 english, metric, inch, cm, rows;
  } parts[] = {{1, 0, 0, 0, 1}, {1, 1, 0, 0, 2}, {1, 1, 1, 0, 3}, {0, 0, 1, 1, 1}, {0, 0, 0, 0, 1}, {0, 1, 0, 1, 2}};
  for (const auto& p : parts) {
    SetParts(p.english, p.metric, p.inch, p.cm);
    EXPECT_EQ(CountScaleBarRows(), p.rows);
    Rect r = GetScaleBarRect(map);
    EXPECT_EQ(r.right - r.left, 3 * kDPI + 6);
    EXPECT_EQ(r.bottom - r.top, (i32)(0.25 * p.rows * kDPI) + 6);
  }
  // The default place: the centre at 0.8, 0.7 of the map rect (0.7 in
  // single precision is 22399/32000), stored back.
  SetParts(1, 0, 0, 0);
  Rect r = GetScaleBarRect(map);
  EXPECT_EQ((r.left + r.right) / 2, 640);
  EXPECT_EQ((r.top + r.bottom) / 2, 419);
  EXPECT_EQ(gSettings.ScaleBarPosition.h, 25600);
  EXPECT_EQ(gSettings.ScaleBarPosition.v, 22399);

  MakeLegendLayers();
  EditSettings().LegendMode = kLegendFromLayers;
  EXPECT_EQ(CountLegendRows(), 2);
  r = GetLegendRect(map);
  EXPECT_EQ(r.right - r.left, 2 * kDPI + 6);
  EXPECT_EQ(r.bottom - r.top, (i32)((3 * 0.25 + 0.05) * kDPI) + 6);
  EXPECT_EQ((r.left + r.right) / 2, 320);
  EXPECT_EQ((r.top + r.bottom) / 2, 300);
}

TEST_F(Boxes, LegendRowsLeaveOutLayersKeptOutOfTheLegend) {
  MakeLegendLayers();
  EditSettings().LegendMode = kLegendFromLayers;
  i32 count = 0;
  Handle rows = CollectLegendRows(&count);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(count, 2);
  const LayerRecord* r = reinterpret_cast<const LayerRecord*>(*rows);
  EXPECT_STREQ(r[0].name, "A");
  EXPECT_STREQ(r[1].name, "C");
  DisposeHandle(rows);

  // A hidden layer is not shown at this scale.
  EditLayerAt(LayerNameToIndex("C"))->showMode = 0;
  EXPECT_EQ(CountLegendRows(), 1);

  // Mode 3: the partner's list, whatever is shown.
  EditSettings().LegendMode = kLegendFromList;
  ReplaceLegendLayerList(MyNewHandle(3 * (i32)sizeof(LayerRecord)));
  LayerRecord* list = reinterpret_cast<LayerRecord*>(*LegendLayerList);
  list[0] = *LayerAt(LayerNameToIndex("C"));
  list[1] = *LayerAt(LayerNameToIndex("B"));
  list[2] = *LayerAt(LayerNameToIndex("A"));
  rows = CollectLegendRows(&count);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(reinterpret_cast<const LayerRecord*>(*rows)[0].name, "C");
  EXPECT_STREQ(reinterpret_cast<const LayerRecord*>(*rows)[1].name, "A");
  DisposeHandle(rows);
  ReplaceLegendLayerList(0);
}

TEST_F(Boxes, TimeStampLinesFollowTheSettings) {
  struct tm local = {};
  local.tm_year = 98;
  local.tm_mon = 8;
  local.tm_mday = 29;
  local.tm_hour = 14;
  local.tm_min = 59;
  local.tm_isdst = -1;
  u32 when = 0;
  ASSERT_EQ(LocalToProgramTime(&local, &when), 0);
  std::strcpy(EditSettings().CustomDateText, "Survey day");
  std::strcpy(EditSettings().CustomTimeText, "noon-ish");
  const struct {
    i16 date, time;
    const char* comment;
    const char* lines;
  } cases[] = {
      {1, 1, "", "9/29/98|2:59 PM"},
      {2, 2, "Draft", "September 29, 1998|1459|Draft"},
      {3, 3, "", "Survey day|noon-ish"},
      {0, 0, "Only this", "Only this"},
      {0, 0, "", ""},
  };
  for (const auto& c : cases) {
    EditSettings().DateLineKind = c.date;
    EditSettings().TimeLineKind = c.time;
    std::strcpy(EditSettings().TimeStampComment, c.comment);
    char lines[kTimeStampLineCount][kTimeStampLineSize];
    i32 n = TimeStampLines(when, lines);
    std::string joined;
    for (i32 i = 0; i < n; ++i) joined += (i ? "|" : "") + std::string(lines[i]);
    EXPECT_EQ(joined, c.lines);
  }
  // The box is 0.2 inch high per line, at least one.
  EditSettings().DateLineKind = 1;
  EditSettings().TimeLineKind = 1;
  std::strcpy(EditSettings().TimeStampComment, "Draft");
  DrawingCanvas canvas(10, 10);
  Rect map;
  QDSetRect(&map, 0, 0, 800, 600);
  Rect r = GetTimeStampRect(map, 0);
  EXPECT_EQ(r.bottom - r.top, (i32)(0.6 * kDPI) + 6);
}

TEST_F(Boxes, FrameIsThreeBlackRingsOnWhite) {
  DrawingCanvas canvas(80, 60);
  canvas.Clear(RGB(0, 255, 0));
  QDSetPort(canvas.dc());
  Rect r;
  QDSetRect(&r, 10, 10, 60, 40);
  DrawBoxFrame(r, 0);
  EXPECT_EQ(canvas.At(9, 9), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(60, 40), RGB(0, 255, 0));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(canvas.At(10 + i, 25), RGB(0, 0, 0)) << i;
    EXPECT_EQ(canvas.At(30, 10 + i), RGB(0, 0, 0)) << i;
  }
  EXPECT_EQ(canvas.At(13, 25), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(30, 25), RGB(255, 255, 255));
  // The right and bottom rings end on the rect's last pixels.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(canvas.At(59 - i, 25), RGB(0, 0, 0)) << i;
    EXPECT_EQ(canvas.At(30, 39 - i), RGB(0, 0, 0)) << i;
  }
  EXPECT_EQ(canvas.At(56, 25), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(30, 36), RGB(255, 255, 255));
}

TEST_F(Boxes, ScaleBarDrawsItsTicksAlongTheBaseline) {
  SetParts(1, 0, 0, 0);
  DrawingCanvas canvas(400, 120);
  QDSetPort(canvas.dc());
  Rect map;
  QDSetRect(&map, 0, 0, 400, 120);
  PaintFloatingBox(canvas.dc(), kScaleBarBox, map);
  // In its own window the box starts at 0, 0: 3 inches and 6 pixels wide, one row high.
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(3 * kDPI + 4, 10), RGB(0, 0, 0));
  EXPECT_TRUE(canvas.IsWhite(3 * kDPI + 6, 10));
  // Steps of 0.25 mile are 63.36 pixels from x0 = 14; the baseline is 24 down.
  const int x0 = 14, v = 24, t = 4;
  EXPECT_FALSE(canvas.IsWhite(x0 + 30, v));
  EXPECT_TRUE(canvas.IsWhite(x0 + 30, v - 2));
  for (int p = 0; p <= 3; ++p) EXPECT_FALSE(canvas.IsWhite(x0 + (int)(p * 63.36), v - t + 1)) << p;
  EXPECT_TRUE(canvas.IsWhite(x0 + 200, v));

  // Drawing held: nothing, and the suspend count comes back.
  canvas.Clear(RGB(255, 255, 255));
  for (i32 i = 0; i < 3; ++i) SuspendDrawing();
  EXPECT_EQ(DrawScaleBar(map, 0), 3);
  ResetDrawSuspension();
  EXPECT_EQ(canvas.CountDrawn(), 0);
}

TEST_F(Boxes, ScaleBarWithBothLinesAndBothTextsStacksThemInThreeRows) {
  SetParts(1, 1, 1, 1);
  DrawingCanvas canvas(400, 120);
  Rect map;
  QDSetRect(&map, 0, 0, 400, 120);
  PaintFloatingBox(canvas.dc(), kScaleBarBox, map);
  const int x0 = 14, upper = 28, lower = 33, height = (int)(0.75 * kDPI) + 6;
  EXPECT_EQ(canvas.At(1, height - 1), RGB(0, 0, 0));
  EXPECT_TRUE(canvas.IsWhite(1, height));
  // Miles above (ticks up every 63.36 pixels), kilometres below (ticks down every 78.74).
  EXPECT_FALSE(canvas.IsWhite(x0 + 30, upper));
  EXPECT_FALSE(canvas.IsWhite(x0 + 30, lower));
  EXPECT_FALSE(canvas.IsWhite(x0 + 63, upper - 2));
  EXPECT_TRUE(canvas.IsWhite(x0 + 63, lower + 2));
  EXPECT_FALSE(canvas.IsWhite(x0 + 78, lower + 2));
  EXPECT_TRUE(canvas.IsWhite(x0 + 78, upper - 2));
  // "1 in = ..." from the left and "1 cm = ..." ending 0.1 inch from the right, above the bottom.
  const int baseline = height - (int)(0.08 * kDPI);
  EXPECT_GT(CountDrawnIn(canvas, 9, baseline - 10, 120, baseline + 1), 0);
  EXPECT_GT(CountDrawnIn(canvas, 180, baseline - 10, 3 * kDPI + 6 - 9, baseline + 1), 0);
  EXPECT_EQ(CountDrawnIn(canvas, 3 * kDPI + 6 - 9, baseline - 10, 3 * kDPI + 3, baseline + 1), 0);
}

TEST_F(Boxes, LegendShowsASampleForEachLayerInItsColour) {
  MakeLegendLayers();
  EditSettings().LegendMode = kLegendFromLayers;
  DrawingCanvas canvas(300, 200);
  Rect map;
  QDSetRect(&map, 0, 0, 300, 200);
  PaintFloatingBox(canvas.dc(), kLegendBox, map);
  // Contents start 3 pixels in; the title rule runs 0.1 to 1.9 inches at 0.225 inch.
  const int left = 3, top = 3;
  EXPECT_FALSE(canvas.IsWhite(left + 50, top + 21));
  EXPECT_TRUE(canvas.IsWhite(left + 50, top + 23));
  // Row 1 (A, a red line sample) and row 2 (C, a black area); B leaves no gap.
  auto sampleColour = [&](int row, i16 colour) {
    int sl = left + (int)(1.7 * kDPI), st = top + (int)(((row + 0.6) * 0.25 - 0.1) * kDPI), side = (int)(0.2 * kDPI);
    return CountColour(canvas, colour, sl, st, sl + side + 1, st + side + 1);
  };
  EXPECT_GT(sampleColour(1, kRed), 0);
  EXPECT_EQ(sampleColour(1, kBlue), 0);
  EXPECT_GT(sampleColour(2, kBlack), 20);
  EXPECT_EQ(CountColour(canvas, kBlue), 0);
  // Two rows and the title: the box ends 0.8 inch and the frame's 6 pixels down.
  const int bottom = (int)(0.8 * kDPI) + 6;
  EXPECT_EQ(canvas.At(1, bottom - 1), RGB(0, 0, 0));
  EXPECT_EQ(CountDrawnIn(canvas, 0, bottom, 300, 200), 0);
}

TEST_F(Boxes, LegendSymbolSamplesAreTheSameOnScreenAndInPictures) {
  // Point layers: a diamond (51), a star (52) and a cross (53).
  MakeMap({{"A"}, {"B"}, {"C"}});
  SetLayer("A", 51, kBlack, 0);
  SetLayer("B", 52, kBlack, 0);
  SetLayer("C", 53, kBlack, 0);
  for (i32 i = 0; i < LayerCount; ++i)
    if (std::strcmp(LayerAt(i)->name, "Temporary Layer") == 0) EditLayerAt(i)->flags = kNotInLegendFlag;
  EditSettings().LegendMode = kLegendFromLayers;
  EditSettings().ScaleBarShown = 0;
  EditSettings().TimeStampShown = 0;
  Rect map;
  QDSetRect(&map, 0, 0, 300, 200);
  // The box window draws from 0, 0; a picture draws the box at its place on the map.
  DrawingCanvas screen(300, 200), picture(300, 200);
  PaintFloatingBox(screen.dc(), kLegendBox, map);
  QDSetPort(picture.dc());
  DrawShownBoxes(map, kBoxInBitmap);
  QDSetPort(nullptr);
  Rect place = GetLegendRect(map);
  const int sampleLeft = 3 + (int)(1.7 * kDPI) - 2, sampleRight = sampleLeft + (int)(0.2 * kDPI) + 8;
  for (int row = 1; row <= 3; ++row) {
    int top = 3 + (int)((row + 0.6) * 0.25 * kDPI) - 14, bottom = top + 26;
    int onScreen = 0, differ = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = sampleLeft; x < sampleRight; ++x) {
        bool s = !screen.IsWhite(x, y), p = !picture.IsWhite(place.left + x, place.top + y);
        onScreen += s;
        differ += s != p;
      }
    EXPECT_GT(onScreen, 20) << "row " << row;
    EXPECT_EQ(differ, 0) << "row " << row << ": the sample on screen is not the picture's";
  }
}

TEST_F(Boxes, LegendPictureThatIsMissingShowsThePatternFill) {
  EditSettings().LegendMode = kLegendFromPartnerPicture;
  DrawingCanvas canvas(300, 200);
  Rect map;
  QDSetRect(&map, 0, 0, 300, 200);
  PaintFloatingBox(canvas.dc(), kLegendBox, map);
  // Without legend2.bmp the box is 2 x 0.25 inches, filled with pattern 4 inside the frame.
  int drawn = CountDrawnIn(canvas, 3, 3, 3 + 2 * kDPI, 3 + kDPI / 4);
  EXPECT_GT(drawn, 100);
  EXPECT_LT(drawn, 2 * kDPI * kDPI / 4);
}

TEST_F(Boxes, TimeStampDrawsOneLineBandPerLine) {
  EditSettings().DateLineKind = 0;
  EditSettings().TimeLineKind = 0;
  std::strcpy(EditSettings().TimeStampComment, "Draft copy");
  DrawingCanvas canvas(300, 100);
  Rect map;
  QDSetRect(&map, 0, 0, 300, 100);
  PaintFloatingBox(canvas.dc(), kTimeStampBox, map);
  Rect box = GetTimeStampRect(map, 0);
  int w = box.right - box.left, h = box.bottom - box.top;
  EXPECT_EQ(h, (i32)(0.2 * kDPI) + 6);
  // The comment's pixels lie inside the frame, left of its end.
  EXPECT_GT(CountDrawnIn(canvas, 4, 4, w - 4, h - 4), 0);
  EXPECT_EQ(CountDrawnIn(canvas, w + 1, 0, 300, 100), 0);

  EditSettings().TimeStampShown = 0;
  canvas.Clear(RGB(255, 255, 255));
  PaintFloatingBox(canvas.dc(), kTimeStampBox, map);
  EXPECT_EQ(canvas.CountDrawn(), 0);
}

}  // namespace
