// Printing: the page layout as data (an 800 x 600 window at 96 dpi on a
// printable area of 8 x 10 inches), the Print dialog's sizes, and whole
// print runs into a printer-sized device context behind the device seam.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "geometry/distance_units.h"
#include "render/boxes/box_rects.h"
#include "render/output/print_dialog.h"
#include "render/output/print_job.h"
#include "render/output/print_layout.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "support/drawing_canvas.h"
#include "support/fake_printer.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

constexpr int kPageW = kFakePageW;
constexpr int kPageH = kFakePageH;
const PrinterDevice kPrinter = {96, 96, kPageW, kPageH};

PrintStateRec LetterState(Rect mapRect) {
  PrintStateRec s = {};
  s.paperUnit = kPaperInches;
  SetPrinterMetrics(&s, kPrinter, 96);
  s.mapRect = mapRect;
  return s;
}

TEST(PrintLayout, AWindowWiderThanThePageTakesTwoPagesAcross) {
  Rect map;
  QDSetRect(&map, 0, 0, 800, 600);
  PrintStateRec s = LetterState(map);
  EXPECT_EQ(s.printable.left, 24);
  EXPECT_EQ(s.printable.top, 96);
  EXPECT_EQ(s.printable.right, 792);
  EXPECT_EQ(s.printable.bottom, 1056);
  char text[64];
  FormatPrintPageSize(s, 96, text);
  EXPECT_STREQ(text, "8.00 x 10.00 in");

  // The dialog proposes the window's own size: 8.33 x 6.25 inches.
  EXPECT_NEAR(PixelsToPaperSize(800, kPaperInches, 96), 8.33, 0.005);
  EXPECT_DOUBLE_EQ(PixelsToPaperSize(600, kPaperInches, 96), 6.25);
  SetRequestedPrintSize(&s, PaperSizeToPixels(8.33, kPaperInches, 96), PaperSizeToPixels(6.25, kPaperInches, 96));
  EXPECT_EQ(s.across, 2);
  EXPECT_EQ(s.down, 1);
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(s.grid.right, 1536);
  EXPECT_EQ(s.grid.bottom, 960);

  PrintPage first = GetPrintPage(s, 0, 0), second = GetPrintPage(s, 0, 1);
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(second.number, 2);
  EXPECT_EQ(first.slice.left, 0);
  EXPECT_EQ(second.slice.left, first.slice.right);
  PrintPagePlacement p1 = PlacePrintPage(s, first.slice), p2 = PlacePrintPage(s, second.slice);
  EXPECT_EQ(p1.clamped.right - p1.clamped.left, 768);
  // The second page holds the remaining 32 pixels of the window's width.
  EXPECT_EQ(p2.clamped.right - p2.clamped.left, 32);
  EXPECT_EQ(p2.clamped.bottom, 600);
  EXPECT_EQ(p2.target.left, 24);
  EXPECT_EQ(p2.target.top, 96);
  EXPECT_EQ(p2.target.right - p2.target.left, 32);
  EXPECT_EQ(p2.target.bottom - p2.target.top, 600);
  // The boxes of page 2 are placed on the map rect shifted one page left.
  EXPECT_EQ(p2.boxesRect.left, 24 - 768);
  EXPECT_EQ(p2.boxesRect.right, 24 + 32);
}

TEST(PrintLayout, PageCountsAndPrinterPixelsAtAnotherResolution) {
  Rect map;
  QDSetRect(&map, 40, 20, 440, 320);
  PrintStateRec s = {};
  s.paperUnit = kPaperInches;
  // 300 dpi: every screen unit is 300/96 printer pixels.
  SetPrinterMetrics(&s, PrinterDevice{300, 300, 2550, 3300}, 96);
  EXPECT_EQ(s.printable.left, (i32)(75 * (96.0f / 300)));
  EXPECT_EQ(s.printable.top, 96);
  s.mapRect = map;
  const struct {
    i32 w, h, across, down;
  } cases[] = {{400, 300, 1, 1}, {768, 936, 1, 1}, {769, 937, 2, 2}, {1600, 2000, 3, 3}, {0, 0, 1, 1}};
  for (const auto& c : cases) {
    CountPrintPages(&s, c.w, c.h);
    EXPECT_EQ(s.across, c.across) << c.w;
    EXPECT_EQ(s.down, c.down) << c.h;
  }
  SetRequestedPrintSize(&s, 400, 300);
  PrintPagePlacement p = PlacePrintPage(s, GetPrintPage(s, 0, 0).slice);
  EXPECT_EQ(p.printable.left, 75);
  EXPECT_EQ(p.printable.top, 300);
  EXPECT_NEAR(p.target.right - p.target.left, 400 * 300 / 96, 2);
}

TEST(PrintLayout, CentimetresReadBackAsEntered) {
  // Every size the dialog shows in centimetres reads back as the pixels it came from.
  for (i32 pixels = 1; pixels <= 3000; ++pixels) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", PixelsToPaperSize(pixels, kPaperCentimetres, 96));
    ASSERT_EQ(PaperSizeToPixels(atof(text), kPaperCentimetres, 96), pixels) << text;
  }
  // An entered size comes back within half a pixel, whichever unit it was entered in.
  for (double size : {1.0, 2.54, 10.0, 20.0, 21.17, 29.7, 8.33, 6.25}) {
    for (char unit : {kPaperCentimetres, kPaperInches}) {
      i32 pixels = PaperSizeToPixels(size, unit, 96);
      EXPECT_NEAR(PixelsToPaperSize(pixels, unit, 96), size, 0.5 / DotsPerPaperUnitOf(unit, 96)) << size << unit;
    }
  }
  EXPECT_EQ(PaperSizeToPixels(20.0, kPaperCentimetres, 96), 756);
  EXPECT_EQ(PaperSizeToPixels(8.33, kPaperInches, 96), 800);
}

COLORREF PagePixel(const std::vector<uint32_t>& page, int x, int y) { return FakePagePixel(page, x, y); }
int CountPageDrawn(const std::vector<uint32_t>& page, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += (page[(size_t)y * kPageW + x] & 0xFFFFFF) != 0xFFFFFF;
  return n;
}

class PrintJob : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    FakePrinter::Install();
    savedSettings_ = gSettings;
    EditSettings().LegendShown = EditSettings().ScaleBarShown = EditSettings().TimeStampShown = 0;
    EditSettings().DistanceUnit = kUnitMiles;
    SetPrintAllBlack(0);
    SetPrintSelectedOnly(0);
    MakeMap({{"Shapes"}});
    AddBox("Shapes", kObjectRect, PixelWRect(100, 100, 200, 150), Graphics(kRed, 1, 1, 1));
    FlushBufferedFiles();
  }
  void TearDown() override {
    EditSettings() = savedSettings_;
    SetDrawingBlocked(0);
    QDSetPort(nullptr);
    FakePrinter::Remove();
    DrawingTest::TearDown();
  }
  SettingsBlock savedSettings_;
};

TEST_F(PrintJob, TheDialogProposesTheWindowSizeOnEightByTenInches) {
  // An 800 x 600 window at 96 dpi: 8.33 x 6.25 inches, two pages of 8.00 x 10.00 inches.
  QDSetRect(&DrawingTestState::mapRect, 0, 0, 800, 600);
  AlertScript script;
  std::map<int, std::string> shown;
  script.Dialog(kPrintDialog).Call([&](HWND d) { shown = ReadDialogTexts(d); }).Click(kPrintCancelItem);
  EXPECT_EQ(PrintMap(), 0);
  EXPECT_EQ(shown[kPrintWidthItem], "8.33");
  EXPECT_EQ(shown[kPrintHeightItem], "6.25");
  EXPECT_EQ(shown[kPrintPageSizeItem], "8.00 x 10.00 in");
  EXPECT_EQ(shown[kPrintPageCountItem], "2 pgs");
  // Metric distance units propose centimetres.
  EditSettings().DistanceUnit = kUnitKilometres;
  script.Dialog(kPrintDialog).Call([&](HWND d) { shown = ReadDialogTexts(d); }).Click(kPrintCancelItem);
  EXPECT_EQ(PrintMap(), 0);
  EXPECT_EQ(shown[kPrintWidthItem], "21.17");
  EXPECT_EQ(shown[kPrintPageSizeItem], "20.32 x 25.40 cm");
}

TEST_F(PrintJob, TheAbortDialogsCancelStopsTheJob) {
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "PrintCancel", nullptr, PrintAbortDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  NotePrintAbortDialog(dialog);
  EXPECT_EQ(PrintState.aborted, 0);
  EXPECT_TRUE(PrintAbortProc(FakePrinter::dc, 0));
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_EQ(PrintState.aborted, 1);
  char text[64];
  GetDlgItemTextA(dialog, kPrintAbortStatusItem, text, sizeof text);
  EXPECT_STREQ(text, "Printing aborted.");
  EXPECT_FALSE(PrintAbortProc(FakePrinter::dc, 0));
  DestroyWindow(dialog);
  NotePrintAbortDialog(nullptr);
  SetPrintAborted(0);
}

TEST_F(PrintJob, TheDialogScalesWithTheWidth) {
  AlertScript script;
  std::map<int, std::string> proposed, doubled, metric;
  script.Dialog(kPrintDialog)
      .Call([&](HWND d) { proposed = ReadDialogTexts(d); })
      .Type(kPrintWidthItem, "8.34")
      .Call([&](HWND d) { doubled = ReadDialogTexts(d); })
      .Click(kPrintCentimetresItem)
      .Type(kPrintWidthItem, "20.00")
      .Call([&](HWND d) { metric = ReadDialogTexts(d); })
      .Click(kPrintCancelItem);
  EXPECT_EQ(PrintMap(), 0);
  EXPECT_EQ(proposed[kPrintWidthItem], "4.17");
  EXPECT_NEAR(atof(proposed[kPrintHeightItem].c_str()), 3.125, 0.0051);
  i32 scale = GetMapScale();
  EXPECT_EQ(proposed[kPrintScaleItem], std::to_string(scale));
  // Twice the width: twice the height, half the scale denominator, two pages across.
  EXPECT_NEAR(atof(doubled[kPrintHeightItem].c_str()), 6.25, 0.011);
  EXPECT_NEAR(atof(doubled[kPrintScaleItem].c_str()), scale / 2.0, scale * 0.01);
  EXPECT_EQ(doubled[kPrintPageCountItem], "2 pgs");
  EXPECT_EQ(metric[kPrintWidthItem], "20.00");
  EXPECT_EQ(FakePrinter::docs, 0);
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(PrintJob, OnePageRunDrawsTheMapHeaderAndNoPageNumber) {
  EditSettings().ScaleBarShown = 1;
  EditSettings().ScaleBarParts[0] = 1;
  QDSetPt(&EditSettings().ScaleBarPosition, -32000, -32000);
  AlertScript script;
  script.Dialog(kPrintDialog).Click(kPrintOkItem);
  EXPECT_EQ(PrintMap(), 0);
  ASSERT_EQ(FakePrinter::pages.size(), 1u);
  EXPECT_EQ(FakePrinter::ended, 1);
  const auto& page = FakePrinter::pages[0];
  // The map lands 1:1 at the printable rect's corner (24, 96).
  EXPECT_EQ(PagePixel(page, 24 + 150, 96 + 125), (COLORREF)ColorTable[kRed]);
  EXPECT_EQ(PagePixel(page, 24 + 50, 96 + 50), RGB(255, 255, 255));
  // The rule a quarter inch above the printable top, from its left to its right.
  EXPECT_EQ(PagePixel(page, 24, 72), RGB(0, 0, 0));
  EXPECT_EQ(PagePixel(page, 400, 72), RGB(0, 0, 0));
  EXPECT_EQ(PagePixel(page, 791, 72), RGB(0, 0, 0));
  // The logo, 2/5 inch square at (24, 24).
  EXPECT_GT(CountPageDrawn(page, 24, 24, 62, 62), 200);
  // The scale bar stands where it stands on the map, cut at the map's edge on the paper.
  Rect placed;
  QDSetRect(&placed, 24, 96, 424, 396);
  QDSetPort(FakePrinter::dc);
  Rect bar = GetScaleBarRect(placed);
  EXPECT_EQ(PagePixel(page, bar.left, bar.top + 5), RGB(0, 0, 0));
  EXPECT_EQ(PagePixel(page, bar.left + 2, bar.top + 5), RGB(0, 0, 0));
  EXPECT_GT(bar.right, 430);
  EXPECT_EQ(PagePixel(page, 430, bar.top + 5), RGB(255, 255, 255));
  // One page: no page number at the right of the header.
  EXPECT_EQ(CountPageDrawn(page, 500, 30, 792, 70), 0);
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(PrintJob, ThePageShowsWhatTheScreenShowsHatchedFillsOverSolidOnes) {
  // A hatched polygon drawn after the solid red rect, across it.
  AddLine("Shapes", kObjectPolygon,
          {{120, 90, true}, {260, 90, false}, {260, 170, false}, {120, 170, false}, {120, 90, false}},
          Graphics(kBlue, 1, 1, 13));
  FlushBufferedFiles();
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  ASSERT_GT(CountColour(canvas, kBlue, 205, 95, 255, 165), 500) << "the hatch on the screen";
  ASSERT_GT(CountColour(canvas, kRed, 125, 105, 195, 145), 500) << "the rect through the hatch's gaps";
  AlertScript script;
  script.Dialog(kPrintDialog).Click(kPrintOkItem);
  EXPECT_EQ(PrintMap(), 0);
  ASSERT_EQ(FakePrinter::pages.size(), 1u);
  const auto& page = FakePrinter::pages[0];
  // The map lands 1:1 at (24, 96): every pixel as on the screen.
  int differ = 0;
  std::string first;
  for (int v = 0; v < kCanvasH; ++v)
    for (int h = 0; h < kCanvasW; ++h)
      if (PagePixel(page, 24 + h, 96 + v) != canvas.At(h, v) && differ++ == 0)
        first = std::to_string(h) + "," + std::to_string(v);
  EXPECT_EQ(differ, 0) << "first at " << first;
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(PrintJob, TwoPagesAcrossNumberThePagesAndSplitTheMap) {
  AlertScript script;
  script.Dialog(kPrintDialog).Type(kPrintWidthItem, "10.00").Click(kPrintOkItem);
  EXPECT_EQ(PrintMap(), 0);
  ASSERT_EQ(FakePrinter::pages.size(), 2u);
  // 10 inches = 960 pixels over 2 pages: each page shows 768 * 400 / 960 = 320 window pixels.
  const auto& first = FakePrinter::pages[0];
  const auto& second = FakePrinter::pages[1];
  EXPECT_EQ(PagePixel(first, 24 + 150 * 768 / 320, 96 + 125 * 768 / 320), (COLORREF)ColorTable[kRed]);
  EXPECT_EQ(CountPageDrawn(second, 24, 96, 792, 1056), 0);
  EXPECT_GT(CountPageDrawn(first, 500, 30, 792, 70), 0);
  EXPECT_GT(CountPageDrawn(second, 500, 30, 792, 70), 0);
}

TEST_F(PrintJob, APageWhoseMapIsNotDrawnIsNeverPrinted) {
  AlertScript script;
  script.Dialog(kPrintDialog).Call([](HWND) { SetDrawingBlocked(1); }).Click(kPrintOkItem);
  EXPECT_EQ(PrintMap(), 0);
  EXPECT_TRUE(FakePrinter::pages.empty());
  EXPECT_EQ(FakePrinter::ended, 0);
  EXPECT_EQ(FakePrinter::aborted, 1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "The map could not be drawn completely, so the print job was cancelled.");
}

TEST_F(PrintJob, NoPrinterGivesAClearMessageAndACancelledDialogPrintsNothing) {
  FakePrinter::give = false;
  AlertScript script;
  EXPECT_EQ(PrintMap(), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Unable to find a default printer.");

  EXPECT_EQ(PrintMapToPrinter(), 0);
  EXPECT_EQ(FakePrinter::docs, 0);
  EXPECT_EQ(script.boxes.size(), 1u);
}

TEST_F(PrintJob, TheSystemsOwnPrinterLookupNeverHangs) {
  // The system's calls: with no printer set up the user is told so; with
  // one, the Print dialog comes up and the script cancels it.
  InstallPrintDeviceProcs(nullptr);
  AlertScript script;
  i32 result = PrintMap();
  if (result == 0) GTEST_SKIP() << "a printer is set up here";
  EXPECT_EQ(result, -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Unable to find a default printer.");
}

}  // namespace
