// A real print job through the system's printer: tests/render/print_pdf.sh
// sets up a PDF printer that Wine finds, runs the first test here, which
// prints the sample map's contiguous states and writes down where the page
// parts must stand, turns the PDF into a PPM image and runs the second
// test, which probes it. Without that script both are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "support/drawing_canvas.h"
#include "render/output/print_dialog.h"
#include "render/output/print_job.h"
#include "render/output/print_layout.h"
#include "render/world_screen.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "support/sample_folder.h"

namespace {

// Where the page parts stand, in printer pixels, and the printer's pixels
// per inch and page offset, one "name value..." line each.
struct PageGeometry {
  int dpiX = 0, dpiY = 0, offsetX = 0, offsetY = 0;
  Rect printable = {}, target = {};
};

// The system's print dialog answered with the default printer, so the
// job needs no hand; every other call is the system's own.
BOOL DefaultPrinterDialog(PRINTDLGA* pd) {
  pd->Flags |= PD_RETURNDEFAULT;
  pd->Flags &= ~(DWORD)PD_PRINTSETUP;
  HGLOBAL kept = pd->hDevMode;
  pd->hDevMode = nullptr;  // PD_RETURNDEFAULT asks for none given
  BOOL ok = PrintDlgA(pd);
  if (kept && pd->hDevMode != kept) GlobalFree(kept);
  return ok;
}

bool WriteGeometry(const char* path, const PageGeometry& g) {
  FILE* f = std::fopen(path, "w");
  if (!f) return false;
  std::fprintf(f, "dpi %d %d\noffset %d %d\nprintable %d %d %d %d\ntarget %d %d %d %d\n", g.dpiX, g.dpiY, g.offsetX,
               g.offsetY, g.printable.left, g.printable.top, g.printable.right, g.printable.bottom, g.target.left,
               g.target.top, g.target.right, g.target.bottom);
  return std::fclose(f) == 0;
}

bool ReadGeometry(const char* path, PageGeometry* g) {
  FILE* f = std::fopen(path, "r");
  if (!f) return false;
  int p[4], t[4];
  int n = std::fscanf(f, "dpi %d %d offset %d %d printable %d %d %d %d target %d %d %d %d", &g->dpiX, &g->dpiY,
                      &g->offsetX, &g->offsetY, &p[0], &p[1], &p[2], &p[3], &t[0], &t[1], &t[2], &t[3]);
  std::fclose(f);
  QDSetRect(&g->printable, (i16)p[0], (i16)p[1], (i16)p[2], (i16)p[3]);
  QDSetRect(&g->target, (i16)t[0], (i16)t[1], (i16)t[2], (i16)t[3]);
  return n == 12;
}

// A binary PPM (P6, 8 bits a channel).
struct PagePicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Dark(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const unsigned char* p = &rgb[((size_t)y * width + x) * 3];
    return p[0] + p[1] + p[2] < 3 * 100;
  }
  bool Inked(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const unsigned char* p = &rgb[((size_t)y * width + x) * 3];
    return p[0] < 245 || p[1] < 245 || p[2] < 245;
  }
  int CountInked(int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Inked(x, y);
    return n;
  }
};

bool ReadPPM(const char* path, PagePicture* pic) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  int maxValue = 0;
  bool ok = std::fscanf(f, "P6 %d %d %d", &pic->width, &pic->height, &maxValue) == 3 && maxValue == 255 &&
            std::fgetc(f) != EOF && pic->width > 0 && pic->height > 0;
  if (ok) {
    pic->rgb.resize((size_t)pic->width * pic->height * 3);
    ok = std::fread(pic->rgb.data(), 1, pic->rgb.size(), f) == pic->rgb.size();
  }
  std::fclose(f);
  return ok;
}

class RealPrint : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    savedSettings_ = gSettings;
    EditSettings().LegendShown = EditSettings().ScaleBarShown = EditSettings().TimeStampShown = 0;
    SetPrintAllBlack(0);
    SetPrintSelectedOnly(0);
  }
  void TearDown() override {
    EditSettings() = savedSettings_;
    InstallPrintDeviceProcs(nullptr);
    PrintSetup(1);
    QDSetPort(nullptr);
    DrawingTest::TearDown();
  }
  SettingsBlock savedSettings_;
};

TEST_F(RealPrint, SampleMapGoesToTheSystemPrinter) {
  const char* geometryPath = std::getenv("VELDRAN_PRINT_GEOMETRY");
  if (!geometryPath) GTEST_SKIP() << "no PDF printer set up (tests/render/print_pdf.sh sets one up)";
  if (!HaveBuiltSample()) GTEST_SKIP() << "the build has not written the sample map";
  CopyTree(BuiltSampleFolder(), root_);
  LoadTree();
  QDSetRect(&DrawingTestState::mapRect, 0, 0, 600, 400);
  // The contiguous states, 125 W to 66 W and 24 N to 50 N.
  SetCurrentView(WRect{180000000 - 125000000, 90000000 + 24000000, 180000000 - 66000000, 90000000 + 50000000});
  WRect fitted = CurrentView;
  FitWRectToMapAspect(&fitted, 0);
  SetCurrentView(fitted);

  PrintDeviceProcs procs = {};
  procs.printDlg = &DefaultPrinterDialog;
  InstallPrintDeviceProcs(&procs);
  PrintSetup(1);
  AlertScript script;
  script.Dialog(kPrintDialog).Type(kPrintWidthItem, "6.00").Click(kPrintOkItem);
  ASSERT_EQ(PrintMap(), 0) << "no printer: is the PDF printer Wine's default?";
  EXPECT_TRUE(script.boxes.empty()) << script.boxes[0].text;
  ASSERT_EQ(PrintState.count, 1);

  // Where the page's parts went, from the same printer's metrics.
  PRINTDLGA pd = {};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  ASSERT_TRUE(PrintDlgA(&pd));
  ASSERT_NE(pd.hDC, nullptr);
  PageGeometry g;
  g.dpiX = GetDeviceCaps(pd.hDC, LOGPIXELSX);
  g.dpiY = GetDeviceCaps(pd.hDC, LOGPIXELSY);
  g.offsetX = GetDeviceCaps(pd.hDC, PHYSICALOFFSETX);
  g.offsetY = GetDeviceCaps(pd.hDC, PHYSICALOFFSETY);
  DeleteDC(pd.hDC);
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  PrintPagePlacement place = PlacePrintPage(PrintState, GetPrintPage(PrintState, 0, 0).slice);
  g.printable = place.printable;
  g.target = place.target;
  ASSERT_TRUE(WriteGeometry(geometryPath, g));
}

TEST_F(RealPrint, PrintedPageShowsTheMapAndTheHeader) {
  const char* picturePath = std::getenv("VELDRAN_PRINTED_PAGE");
  const char* geometryPath = std::getenv("VELDRAN_PRINT_GEOMETRY");
  if (!picturePath || !geometryPath) GTEST_SKIP() << "no printed page (tests/render/print_pdf.sh makes one)";
  PageGeometry g;
  ASSERT_TRUE(ReadGeometry(geometryPath, &g));
  PagePicture pic;
  ASSERT_TRUE(ReadPPM(picturePath, &pic));
  int resolution = std::atoi(std::getenv("VELDRAN_PRINTED_DPI") ? std::getenv("VELDRAN_PRINTED_DPI") : "0");
  ASSERT_GT(resolution, 0);
  // Printer pixels to picture pixels: the page starts at the physical offset.
  auto X = [&](int x) { return (int)((double)(x + g.offsetX) * resolution / g.dpiX); };
  auto Y = [&](int y) { return (int)((double)(y + g.offsetY) * resolution / g.dpiY); };

  // The rule a quarter inch above the printable area, across it.
  int ruleV = Y(g.printable.top - g.dpiY / 4);
  int ruled = 0;
  for (int i = 1; i < 20; ++i) {
    int h = X(g.printable.left + (g.printable.right - g.printable.left) * i / 20);
    bool dark = false;
    for (int dv = -2; dv <= 2; ++dv) dark = dark || pic.Dark(h, ruleV + dv);
    ruled += dark;
  }
  EXPECT_EQ(ruled, 19) << "the rule at picture row " << ruleV;
  // The logo, 2/5 inch square at the printable left, a quarter inch down.
  int logoL = X(g.printable.left), logoT = Y(g.dpiY / 4);
  int logoSide = resolution * 2 / 5;
  EXPECT_GT(pic.CountInked(logoL, logoT, logoL + logoSide, logoT + logoSide), logoSide * logoSide / 10);
  // The map: the nation's fill and the state lines cover much of the target.
  int tl = X(g.target.left), tt = Y(g.target.top), tr = X(g.target.right), tb = Y(g.target.bottom);
  int area = (tr - tl) * (tb - tt);
  ASSERT_GT(area, 0);
  int inked = pic.CountInked(tl, tt, tr, tb);
  EXPECT_GT(inked, area / 4) << "map drawn in (" << tl << "," << tt << ")-(" << tr << "," << tb << ")";
  EXPECT_LT(inked, area) << "not a black page";
  // One page: no page number at the header's right, nothing below the map.
  int headerTop = Y(g.dpiY / 4), headerBottom = ruleV - 3;
  EXPECT_EQ(pic.CountInked(X(g.printable.right) - resolution * 2, headerTop, X(g.printable.right), headerBottom), 0);
  EXPECT_EQ(pic.CountInked(tl, tb + 3, tr, std::min(pic.height, Y(g.printable.bottom))), 0);
}

// The map of the polygon test: on the upper layer a hatched polygon, on the
// lower one a polygon drawn as a dotted outline and a solid grey ground
// beneath the hatched one, with a line crossing each layer.
struct Box {
  int left, top, right, bottom;
};
struct PolygonPlaces {
  Box hatched, dotted;  // canvas pixels
};
const PolygonPlaces kPolygons = {{40, 40, 180, 200}, {230, 60, 370, 240}};

class RealPrintPolygons : public RealPrint {
 protected:
  void MakePolygonMap() {
    MakeMap({{"Parcels", 0}, {"Zones", 0}});
    EditSettings().LegendShown = EditSettings().ScaleBarShown = EditSettings().TimeStampShown = 0;
    const Box& h = kPolygons.hatched;
    const Box& d = kPolygons.dotted;
    AddLine("Parcels", kObjectPolygon,
            {{h.left, h.top, true}, {h.right, h.top, false}, {h.right, h.bottom, false}, {h.left, h.bottom, false},
             {h.left, h.top, false}},
            Graphics(kBlue, 1, 1, 13));
    AddLine("Parcels", kObjectPolyline, {{10, 270, true}, {390, 270, false}}, Graphics(kBlack, 1, 1));
    AddLine("Zones", kObjectPolygon,
            {{d.left, d.top, true}, {d.right, d.top, false}, {d.right, d.bottom, false}, {d.left, d.bottom, false},
             {d.left, d.top, false}},
            Graphics(kRed, 1, 2, 2), "Zone");
    AddLine("Zones", kObjectPolyline, {{10, 20, true}, {390, 20, false}}, Graphics(kBlack, 1, 1));
    // A solid grey ground beneath the hatched polygon, on the lower layer.
    AddLine("Zones", kObjectPolygon,
            {{h.left - 20, h.top - 20, true}, {h.right + 20, h.top - 20, false}, {h.right + 20, h.bottom + 20, false},
             {h.left - 20, h.bottom + 20, false}, {h.left - 20, h.top - 20, false}},
            Graphics(5, 1, 1, 1));
    FlushBufferedFiles();
  }
};

// Writes the canvas as a binary PPM.
bool WriteCanvasPPM(const char* path, const DrawingCanvas& canvas, int width, int height) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF c = canvas.At(x, y);
      unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
      std::fwrite(rgb, 1, 3, f);
    }
  return std::fclose(f) == 0;
}

TEST_F(RealPrintPolygons, PolygonsGoToTheSystemPrinter) {
  const char* geometryPath = std::getenv("VELDRAN_PRINT_GEOMETRY");
  const char* screenPath = std::getenv("VELDRAN_SCREEN_MAP");
  if (!geometryPath || !screenPath) GTEST_SKIP() << "no PDF printer set up (tests/render/print_pdf.sh sets one up)";
  MakePolygonMap();
  // The screen's map, as the map window draws it (straight into a canvas).
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  ASSERT_GT(CountDrawnIn(canvas, kPolygons.hatched.left + 5, kPolygons.hatched.top + 5, kPolygons.hatched.right - 5,
                         kPolygons.hatched.bottom - 5),
            1000)
      << "the hatched fill on screen";
  ASSERT_TRUE(WriteCanvasPPM(screenPath, canvas, kCanvasW, kCanvasH));

  PrintDeviceProcs procs = {};
  procs.printDlg = &DefaultPrinterDialog;
  InstallPrintDeviceProcs(&procs);
  PrintSetup(1);
  AlertScript script;
  script.Dialog(kPrintDialog).Type(kPrintWidthItem, "7.50").Click(kPrintOkItem);
  ASSERT_EQ(PrintMap(), 0) << "no printer: is the PDF printer Wine's default?";
  EXPECT_TRUE(script.boxes.empty()) << script.boxes[0].text;
  ASSERT_EQ(PrintState.count, 1);

  PRINTDLGA pd = {};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  ASSERT_TRUE(PrintDlgA(&pd));
  PageGeometry g;
  g.dpiX = GetDeviceCaps(pd.hDC, LOGPIXELSX);
  g.dpiY = GetDeviceCaps(pd.hDC, LOGPIXELSY);
  g.offsetX = GetDeviceCaps(pd.hDC, PHYSICALOFFSETX);
  g.offsetY = GetDeviceCaps(pd.hDC, PHYSICALOFFSETY);
  DeleteDC(pd.hDC);
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  PrintPagePlacement place = PlacePrintPage(PrintState, GetPrintPage(PrintState, 0, 0).slice);
  g.printable = place.printable;
  g.target = place.target;
  ASSERT_TRUE(WriteGeometry(geometryPath, g));
}

TEST_F(RealPrintPolygons, PrintedPageHasTheInkTheScreenHas) {
  const char* picturePath = std::getenv("VELDRAN_PRINTED_PAGE");
  const char* geometryPath = std::getenv("VELDRAN_PRINT_GEOMETRY");
  const char* screenPath = std::getenv("VELDRAN_SCREEN_MAP");
  if (!picturePath || !geometryPath || !screenPath) GTEST_SKIP() << "no printed page (tests/render/print_pdf.sh makes one)";
  PageGeometry g;
  ASSERT_TRUE(ReadGeometry(geometryPath, &g));
  PagePicture page, screen;
  ASSERT_TRUE(ReadPPM(picturePath, &page));
  ASSERT_TRUE(ReadPPM(screenPath, &screen));
  ASSERT_EQ(screen.width, kCanvasW);
  int resolution = std::atoi(std::getenv("VELDRAN_PRINTED_DPI") ? std::getenv("VELDRAN_PRINTED_DPI") : "0");
  ASSERT_GT(resolution, 0);
  // A screen pixel's square on the page, in picture pixels.
  double sx = (double)(g.target.right - g.target.left) / kCanvasW, sy = (double)(g.target.bottom - g.target.top) / kCanvasH;
  auto X = [&](double h) { return (int)((g.target.left + h * sx + g.offsetX) * resolution / g.dpiX); };
  auto Y = [&](double v) { return (int)((g.target.top + v * sy + g.offsetY) * resolution / g.dpiY); };
  struct Part {
    const char* what;
    Box r;  // canvas pixels
  } parts[] = {
      {"the hatched fill", {kPolygons.hatched.left + 10, kPolygons.hatched.top + 10, kPolygons.hatched.right - 10,
                            kPolygons.hatched.bottom - 10}},
      {"the hatched polygon's outline", {kPolygons.hatched.left - 2, kPolygons.hatched.top + 20,
                                         kPolygons.hatched.left + 3, kPolygons.hatched.bottom - 20}},
      {"the dotted outline's top", {kPolygons.dotted.left + 10, kPolygons.dotted.top - 2, kPolygons.dotted.right - 10,
                                    kPolygons.dotted.top + 3}},
      {"the dotted outline's left", {kPolygons.dotted.left - 2, kPolygons.dotted.top + 10, kPolygons.dotted.left + 3,
                                     kPolygons.dotted.bottom - 10}},
      {"the upper line", {20, 18, 380, 23}},
      {"the lower line", {20, 268, 380, 273}},
  };
  // The hatch itself, blue over the grey ground.
  auto blue = [](const PagePicture& pic, int x, int y) {
    if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) return false;
    const unsigned char* c = &pic.rgb[((size_t)y * pic.width + x) * 3];
    return c[2] > c[0] + 60 && c[2] > c[1] + 60;
  };
  {
    const Box& h = kPolygons.hatched;
    int onScreen = 0, printed = 0;
    for (int v = h.top + 10; v < h.bottom - 10; ++v)
      for (int x = h.left + 10; x < h.right - 10; ++x) onScreen += blue(screen, x, v);
    for (int y = Y(h.top + 10); y < Y(h.bottom - 10); ++y)
      for (int x = X(h.left + 10); x < X(h.right - 10); ++x) printed += blue(page, x, y);
    ASSERT_GT(onScreen, 1000) << "the hatch on the screen";
    int area = (X(h.right - 10) - X(h.left + 10)) * (Y(h.bottom - 10) - Y(h.top + 10));
    EXPECT_GT(printed, area / 10) << "the hatch on the page, over the ground beneath it";
  }
  for (const Part& p : parts) {
    int onScreen = 0;
    for (int v = p.r.top; v < p.r.bottom; ++v)
      for (int h = p.r.left; h < p.r.right; ++h) onScreen += screen.Inked(h, v);
    ASSERT_GT(onScreen, 0) << p.what << " is on the screen";
    int printed = page.CountInked(X(p.r.left), Y(p.r.top), X(p.r.right), Y(p.r.bottom));
    int area = (X(p.r.right) - X(p.r.left)) * (Y(p.r.bottom) - Y(p.r.top));
    EXPECT_GT(printed, area / 20) << p.what << " at (" << X(p.r.left) << "," << Y(p.r.top) << ")-(" << X(p.r.right)
                                  << "," << Y(p.r.bottom) << ") of the page";
  }
  // The inside of the dotted polygon and the space between the polygons stay blank, as on screen.
  Box blank[] = {{kPolygons.dotted.left + 20, kPolygons.dotted.top + 20, kPolygons.dotted.right - 20,
                   kPolygons.dotted.top + 60},
                  {kPolygons.hatched.right + 30, 100, kPolygons.dotted.left - 5, 200}};
  for (const Box& r : blank) {
    EXPECT_EQ(page.CountInked(X(r.left), Y(r.top), X(r.right), Y(r.bottom)), 0)
        << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  }
}

}  // namespace
