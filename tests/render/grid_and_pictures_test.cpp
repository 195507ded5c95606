// The latitude/longitude grid over views of several sizes, and picture
// files: names from records confined to their folder, proportional fitting
// and metafiles that are damaged.
#include <gtest/gtest.h>

#include <random>

#include "drawing_fixture.h"
#include "picture_fixtures.h"
#include "render/display_settings.h"
#include "render/latlong_grid.h"
#include "render/metafile_player.h"
#include "render/picture_draw.h"
#include "store/tables/settings_block.h"

namespace {

struct RowCase {
  i16 format;
  i32 extent;
  i32 limit;
  double spacing;
};

TEST(LatLongGrid, RowIsTheFirstSpacingAboveTheExtentShare) {
  const RowCase cases[] = {
      {kLatLongDecimal, 4000, 5, 1000},                // 0.004 degree: every 0.001 degree
      {kLatLongDecimal, 360000000, 5, 90000000},       // the whole world: every 90 degrees
      {kLatLongDegMin, 300000, 6, 83333.33333333334},  // minutes: every 5'
      {kLatLongDegMinSec, 1000, 5, 555.5555555555555},
      {kLatLongDecimal, 2000000000, 5, 180000000},  // wider than the table: its last row, never 0
      {kLatLongDegMin, 2000000000, 6, 180000000},
  };
  for (const RowCase& c : cases) EXPECT_DOUBLE_EQ(ChooseGridRow(c.format, c.extent, c.limit).spacing, c.spacing);
}

class GridDrawing : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    MakeMap({{"Shapes"}});
    EditSettings().GridShown = 1;
    EditSettings().gridBelow = 1;
    EditSettings().gridIntermediate = 0;
    SetLatLongFormat(kLatLongDecimal);
  }
  void TearDown() override {
    SetLatLongFormat(kLatLongDegMinSec);
    DrawingTest::TearDown();
  }
  static bool Major(COLORREF c) { return c == (COLORREF)ColorTable[13]; }
  static bool Minor(COLORREF c) { return c == (COLORREF)ColorTable[5]; }
};

TEST_F(GridDrawing, MeridiansAndParallelsFallOnTheSpacingWithLabels) {
  // The 400 x 300 view spans 0.4 by 0.3 degrees: lines every 0.1 degree.
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  for (int h : {100, 200, 300}) {
    EXPECT_TRUE(Major(canvas.At(h, 50))) << h;  // a meridian
    EXPECT_FALSE(Major(canvas.At(h + 3, 50))) << h;
  }
  // Parallels on the pixel row below each 0.1-degree boundary.
  EXPECT_TRUE(Major(canvas.At(350, 101)));
  EXPECT_TRUE(Major(canvas.At(350, 201)));
  EXPECT_EQ(CountColour(canvas, 13, 340, 105, 360, 195), 0);
  // Meridian lines stop 20 pixels above the bottom, where their labels are.
  EXPECT_FALSE(Major(canvas.At(100, 290)));
  EXPECT_GT(CountDrawnIn(canvas, 80, 282, 120, 296), 5);
  // Parallel labels start 5 pixels in from the left.
  EXPECT_GT(CountDrawnIn(canvas, 5, 88, 60, 104), 5);
}

TEST_F(GridDrawing, IntermediateLinesDivideEachInterval) {
  EditSettings().gridIntermediate = 1;  // 0.1-degree rows divide by 5: every 0.02 degree
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  for (int h : {120, 140, 160, 180}) EXPECT_TRUE(Minor(canvas.At(h, 50))) << h;
  EXPECT_FALSE(Minor(canvas.At(130, 50)));
}

TEST_F(GridDrawing, LinesBeyondTheWorldAreNotDrawn) {
  // A view over the world's western edge: no line west of longitude -180.
  SetCurrentView(WRect{-200000, kY0, 200000, kY0 + 300000});
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(Major(canvas.At(200, 50)));  // the meridian at -180
  EXPECT_EQ(CountColour(canvas, 13, 0, 0, 195, 60), 0);
}

class PictureFiles : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    MakeFolder("PICS");
    MakeFolder("PICS\\inner");
    WriteFile("PICS\\red.bmp", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
    WriteFile("outside.bmp", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
    WriteFile("PICS\\inner\\deep.bmp", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
    WriteFile("PICS\\wide.bmp", SolidBmpBytes(400, 100, RGB(255, 0, 0)));
    WriteFilledMetaFile(PathOf("PICS\\placed.wmf"), RGB(0, 0, 255), true);
    folder_ = FolderRef("PICS");
  }
  // Draws the named picture into (50, 50)-(150, 150) of a fresh canvas.
  bool DrawsRed(const std::string& name) {
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    PictureRequest req = {};
    req.volume = programVolume_;
    req.folder = folder_;
    req.name = name.c_str();
    QDSetRect(&req.target, 50, 50, 150, 150);
    EXPECT_EQ(DrawPictureFile(req), 0);
    return canvas.At(100, 100) == RGB(255, 0, 0);
  }
  DirRef folder_ = kNoDirRef;
};

TEST_F(PictureFiles, OnlyBareNamesInTheFolderAreDrawn) {
  EXPECT_TRUE(DrawsRed("red.bmp"));
  EXPECT_TRUE(DrawsRed("RED"));
  const std::string refused[] = {"..\\outside.bmp",
                                 PathOf("outside.bmp"),
                                 "inner\\deep.bmp",
                                 "\\\\server\\share\\red.bmp",
                                 "C:red.bmp",
                                 "CON",
                                 ""};
  for (const std::string& name : refused) EXPECT_FALSE(DrawsRed(name)) << name;
  Rect size;
  EXPECT_EQ(GetPictureFileSize(programVolume_, folder_, "wide.bmp", &size), 0);
  EXPECT_EQ(size.right, 400);
  EXPECT_EQ(size.bottom, 100);
  EXPECT_EQ(GetPictureFileSize(programVolume_, folder_, "..\\outside.bmp", &size), -1);
  EXPECT_EQ(GetPictureFileSize(programVolume_, folder_, "gone.bmp", &size), -1);
}

TEST_F(PictureFiles, AspectFittingCentresThePicturesProportions) {
  Rect target, picture;
  QDSetRect(&target, 0, 0, 200, 200);
  QDSetRect(&picture, 0, 0, 400, 100);
  Rect r = FitPictureRect(target, picture);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.top, 75);
  EXPECT_EQ(r.bottom, 125);

  DrawingCanvas canvas(kCanvasW, kCanvasH);
  PictureRequest req = {};
  req.volume = programVolume_;
  req.folder = folder_;
  req.name = "wide.bmp";
  req.target = target;
  req.aspect = 1;
  DrawPictureFile(req);
  EXPECT_EQ(canvas.At(100, 100), RGB(255, 0, 0));
  EXPECT_TRUE(canvas.IsWhite(100, 50));
}

TEST_F(PictureFiles, DamagedMetafilesDrawWhatIsSoundAndNeverCrash) {
  std::vector<uint8_t> good = ReadFile("PICS\\placed.wmf");
  ASSERT_GT(good.size(), 40u);
  DrawingCanvas canvas(200, 200);
  ASSERT_GE(PlayMetaFileBytesChecked(canvas.dc(), good.data(), good.size()), 3);

  // Records that lie about their size, object indexes out of range, counts
  // beyond the record: each mutation is played into the canvas.
  std::mt19937 random(15);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bad = good;
    int edits = 1 + (int)(random() % 6);
    for (int e = 0; e < edits; ++e) {
      size_t at = 22 + random() % (bad.size() - 22);
      switch (random() % 4) {
        case 0: bad[at] = (uint8_t)random(); break;
        case 1: bad[at] = 0xFF; break;
        case 2: bad[at] = 0; break;
        default: bad.resize(at); break;
      }
      if (bad.size() <= 22) break;
    }
    PlayMetaFileBytesChecked(canvas.dc(), bad.data(), bad.size());
  }
  // A selection of an object that was never made is skipped.
  std::vector<uint8_t> select = {1, 0, 9, 0, 0,    3,    0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,  // header: 1 object
                                 4, 0, 0, 0, 0x2D, 0x01, 5, 0,                                // SelectObject(5)
                                 3, 0, 0, 0, 0,    0};                                        // end
  uint32_t words = (uint32_t)select.size() / 2;
  select[6] = (uint8_t)words;
  select[12] = 4;
  EXPECT_EQ(PlayMetaFileBytesChecked(canvas.dc(), select.data(), select.size()), 0);
  std::vector<uint8_t> shortHeader(good.begin() + 22, good.begin() + 30);
  EXPECT_EQ(PlayMetaFileBytesChecked(canvas.dc(), shortHeader.data(), shortHeader.size()), -1);
}

}  // namespace
