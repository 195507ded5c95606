/*
 * Draws the stored thumbnail of one view and checks the pixels and the messages. Each test puts a
 * .BTS file beside WIDE.VEW, or none, and draws into a 120 by 120 DrawingCanvas, which must exist
 * before DrawViewThumbnail because that call is given no drawing target. Reports of bad files are
 * remembered from one paint to the next until ForgetViewFileReports clears them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "render/world_screen.h"
#include "shell/views/view_thumbnail.h"
#include "support/drawing_canvas.h"
#include "views_fixture.h"

namespace {

class Thumbnails : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    // A view twice as wide as high on the ground, at the equator.
    WriteView("VIEWS\\", "WIDE.VEW", "Wide", "Alpha", MakeWRect(179000000, 89500000, 181000000, 90500000));
  }
  // A square of 100 by 100, so a view twice as wide as high fills the width and leaves room below
  // where stray drawing would show.
  Rect Box() {
    Rect r;
    QDSetRect(&r, 10, 10, 110, 110);
    return r;
  }
};

TEST_F(Thumbnails, EveryDepthIsDrawnStretchedIntoTheFittedRect) {
  for (int bits : {1, 4, 8, 24}) {
    WriteFile("VIEWS\\WIDE.BTS", SolidDIB(6, 3, bits, RGB(0, 0, 255)));
    ViewRecord v = SharedView("WIDE.VEW");
    PackedDIB dib = 0;
    ASSERT_EQ(ReadViewBitmap(v, &dib), 0) << bits;
    DisposeDIB(dib);
    DrawingCanvas canvas(120, 120);
    Rect f = DrawViewThumbnail(v, Box());
    EXPECT_EQ(f.right - f.left, 100) << bits;
    // The view spans 2000000 by 1000000 units, so a width of 100 gives a height of 50, with one
    // pixel allowed for rounding.
    EXPECT_NEAR(f.bottom - f.top, 50, 1) << bits;
    EXPECT_EQ(canvas.At((f.left + f.right) / 2, (f.top + f.bottom) / 2), RGB(0, 0, 255)) << bits;
    EXPECT_EQ(canvas.At(f.left + 1, f.top + 1), RGB(0, 0, 255)) << bits;
    EXPECT_TRUE(canvas.IsWhite(60, f.bottom + 2)) << "nothing outside the fitted rect, " << bits;
  }
}

TEST_F(Thumbnails, ViewWithoutThumbnailDrawsNothingAndSaysNothing) {
  AlertScript script;
  DrawingCanvas canvas(120, 120);
  DrawViewThumbnail(SharedView("WIDE.VEW"), Box());
  EXPECT_EQ(canvas.CountDrawn(), 0);
  EXPECT_TRUE(script.boxes.empty());
  EXPECT_TRUE(script.barTexts.empty());
}

TEST_F(Thumbnails, DamagedThumbnailsAreToldOnceOnTheBarNeverByABox) {
  std::vector<uint8_t> good = SolidDIB(6, 3, 24, RGB(0, 0, 255));
  // A row of 6 pixels at 24 bits takes 18 bytes, padded to 20. Header and three rows make 100
  // bytes, and 95 remain.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
  std::vector<uint8_t> lying = good;
  // Byte 8 is the low byte of the height. 200 rows of 20 bytes need 4000 bytes where only 60
  // follow the header.
  lying[8] = 200;  // says 200 rows
  // A valid picture at the front, so only the file's size, one byte over the limit, can be the
  // reason to refuse it.
  std::vector<uint8_t> huge(kViewBitmapLimit + 1, 0);
  memcpy(huge.data(), good.data(), good.size());
  // 8-bit run-length rows of 0x7FFFFFFE pixels in a 4-byte stream: the
  // system's decoder ends the process on them.
  std::vector<uint8_t> runLength(40 + 256 * 4 + 4, 0);
  BITMAPINFOHEADER h = {};
  h.biSize = 40;
  h.biWidth = 0x7FFFFFFE;
  h.biHeight = 4;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = BI_RLE8;
  h.biSizeImage = 4;
  memcpy(runLength.data(), &h, sizeof h);
  runLength[40 + 1024 + 3] = 1;  // end of bitmap
  for (auto* bad : {&truncated, &lying, &huge, &runLength, &good}) {
    // Without this the report of the first bad file could silence those that follow, as all use
    // the same name.
    ForgetViewFileReports();
    WriteFile("VIEWS\\WIDE.BTS", *bad);
    AlertScript script;
    for (int paint = 0; paint < 3; ++paint) {
      DrawingCanvas canvas(120, 120);
      DrawViewThumbnail(SharedView("WIDE.VEW"), Box());
      if (bad != &good) EXPECT_EQ(canvas.CountDrawn(), 0);
    }
    EXPECT_TRUE(script.boxes.empty());
    if (bad == &good) {
      EXPECT_TRUE(script.barTexts.empty());
    } else {
      ASSERT_EQ(script.barTexts.size(), 1u) << bad->size();
      EXPECT_EQ(script.barTexts[0], "Unable to read view bitmap file.");
    }
  }
}

}  // namespace
