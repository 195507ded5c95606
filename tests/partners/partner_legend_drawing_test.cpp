// What the user sees of LGND: the Legend box drawn into an offscreen DIB
// with the partner's rows, with the partner's bitmap, and with the user's
// own legend again once the partner hands the box back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "partner_map_fixture.h"
#include "render/boxes/box_paint.h"
#include "render/boxes/legend.h"
#include "store/tables/user_legend.h"
#include "support/drawing_canvas.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/text/color_text.h"

namespace {

constexpr int kDPI = 96;
constexpr int kInset = 3;  // the frame: contents start 3 pixels in

// A 24-bit bitmap of width x height, its left half one colour and its
// right half another (rows bottom-up, padded to 4 bytes).
std::vector<uint8_t> HalvesBitmap(int width, int height, COLORREF left, COLORREF right) {
  const int row = (width * 3 + 3) / 4 * 4;
  const uint32_t size = 54 + row * height;
  std::vector<uint8_t> b(size, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  b[26] = 1;
  b[28] = 24;
  put32(34, row * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF c = x < width / 2 ? left : right;
      uint8_t* p = &b[54 + y * row + x * 3];
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
  return b;
}

class PartnerLegendDrawing : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    ForgetUserLegendSetting();
    DropLegendList();
    // The user's legend of shown layers holds Roads alone, a red area.
    for (i32 i = 0; i < LayerCount; ++i) {
      LayerRecord* layer = LayerAt(i);
      layer->showMode = 2;
      if (std::strcmp(layer->name, "Roads") == 0) {
        layer->flags &= ~kNotInLegendFlag;
      } else {
        layer->flags |= kNotInLegendFlag;
      }
      layer->defaultGraphics.v[kGraphicsSymbol] = kAreaSample;
      layer->defaultGraphics.v[kGraphicsColor] = ColorIndexToNum(15);
      layer->defaultGraphics.v[kGraphicsFill] = 1;
      layer->defaultGraphics.v[kGraphicsLineStyle] = 1;
    }
    saved_ = gSettings;
    gSettings.LegendShown = 1;
    gSettings.LegendMode = kLegendFromLayers;
    QDSetPt(&gSettings.LegendPosition, -32000, -32000);
  }
  void TearDown() override {
    gSettings = saved_;
    ForgetUserLegendSetting();
    DropLegendList();
    PartnerMapTest::TearDown();
  }
  static void DropLegendList() {
    if (LegendLayerList) DisposeHandle(LegendLayerList);
    LegendLayerList = nullptr;
  }
  void Lgnd(const std::string& keys) { EXPECT_EQ(Ask("LGND", keys, 300), "none") << keys; }

  // The Legend box as its window shows it.
  static void Paint(DrawingCanvas& canvas) {
    Rect map;
    QDSetRect(&map, 0, 0, 400, 300);
    PaintFloatingBox(canvas.dc(), kLegendBox, map);
  }
  // Pixels of the colour in the sample square of row r (1 the first under the title).
  static int SampleColour(const DrawingCanvas& canvas, int r, COLORREF colour) {
    int left = kInset + (int)(1.7 * kDPI), top = kInset + (int)(((r + 0.6) * 0.25 - 0.1) * kDPI);
    int side = (int)(0.2 * kDPI), n = 0;
    for (int y = top; y <= top + side; ++y)
      for (int x = left; x <= left + side; ++x) n += canvas.At(x, y) == colour;
    return n;
  }
  // The box holds the title and that many rows: its frame ends there and
  // nothing is drawn below.
  static bool EndsAfterRows(const DrawingCanvas& canvas, int rows) {
    const int bottom = (int)(((rows + 1) * 0.25 + 0.05) * kDPI) + 6;
    for (int y = bottom; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (!canvas.IsWhite(x, y)) return false;
    return canvas.At(1, bottom - 1) == RGB(0, 0, 0);
  }

  static constexpr i16 kAreaSample = 34;
  SettingsBlock saved_;
};

TEST_F(PartnerLegendDrawing, PartnerRowsThenPictureThenTheUsersLegendAgain) {
  const COLORREF red = (COLORREF)ColorTable[15], blue = (COLORREF)ColorTable[11];
  {
    DrawingCanvas canvas(400, 300);
    Paint(canvas);
    EXPECT_GT(SampleColour(canvas, 1, red), 20) << "the user's Roads";
    EXPECT_TRUE(EndsAfterRows(canvas, 1));
  }

  // Two partner rows in area samples: colour-menu position 11 (blue) and
  // an exact RGB colour.
  Lgnd("LIST=Wetlands^tB11\"1^r^nDeep water^tR11\"1012034255");
  {
    DrawingCanvas canvas(400, 300);
    Paint(canvas);
    EXPECT_GT(SampleColour(canvas, 1, blue), 20);
    EXPECT_GT(SampleColour(canvas, 2, RGB(12, 34, 255)), 20);
    EXPECT_EQ(SampleColour(canvas, 1, red) + SampleColour(canvas, 2, red), 0);
    EXPECT_GT(SampleColour(canvas, 3, red), 20) << "the user's shown layers follow";
    EXPECT_TRUE(EndsAfterRows(canvas, 3));
  }

  // The partner's picture fills the box at its own size.
  Write("part.bmp", HalvesBitmap(120, 40, RGB(0, 200, 0), RGB(200, 0, 200)));
  Lgnd("PATH=" + In("part.bmp"));
  {
    DrawingCanvas canvas(400, 300);
    Paint(canvas);
    EXPECT_EQ(canvas.At(kInset + 20, kInset + 20), RGB(0, 200, 0));
    EXPECT_EQ(canvas.At(kInset + 100, kInset + 20), RGB(200, 0, 200));
    EXPECT_EQ(SampleColour(canvas, 1, blue) + SampleColour(canvas, 1, red), 0) << "no rows";
  }

  // Handed back: the user's legend as before the partner came.
  Lgnd("");
  DrawingCanvas canvas(400, 300);
  Paint(canvas);
  EXPECT_GT(SampleColour(canvas, 1, red), 20);
  EXPECT_EQ(SampleColour(canvas, 1, blue) + SampleColour(canvas, 2, RGB(12, 34, 255)), 0);
  EXPECT_TRUE(EndsAfterRows(canvas, 1));
}

}  // namespace
