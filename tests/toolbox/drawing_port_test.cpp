#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/drawing_canvas.h"
#include "qd_values.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/shell_hooks.h"

namespace {
LOGPEN PortPen() {
  LOGPEN lp = {};
  GetObject(QDCurrentPortRecord()->pen, sizeof lp, &lp);
  return lp;
}
LOGFONTA PortFont() {
  LOGFONTA lf = {};
  GetObjectA(QDCurrentPortRecord()->font, sizeof lf, &lf);
  return lf;
}
HWND MakeWindow() { return CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr, nullptr, nullptr); }

// A window whose handle's high word also reads as the type of a metafile
// DC. The system gives a destroyed window's handle slot to the next window
// with the next generation in the high word, so a few hundred windows made
// and destroyed come to one.
HWND WindowLookingLikeAMetafileDC() {
  for (int i = 0; i < 4096; ++i) {
    HWND w = MakeWindow();
    if (!w) return nullptr;
    if (((reinterpret_cast<uintptr_t>(w) >> 16) & 0x7f) == 0x66) return w;
    DestroyWindow(w);
  }
  return nullptr;
}
}  // namespace

TEST(DrawingPort, NewPortStartsFromTheDefaults) {
  DrawingCanvas canvas(8, 8);
  PortRecord* p = QDCurrentPortRecord();
  EXPECT_EQ(p->port, canvas.dc());
  EXPECT_EQ(p->dc, canvas.dc());
  EXPECT_EQ(p->pattern, 1);
  EXPECT_EQ(p->penType, 1);
  EXPECT_EQ(p->penWidth, 1);
  EXPECT_EQ(p->fontNumber, 3);
  EXPECT_EQ(p->textSize, 12);
  EXPECT_EQ(p->textMode, 9);
  EXPECT_EQ(p->foreColor, 0u);
  EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
  LOGFONTA lf = PortFont();
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(lf.lfHeight, 12);
}

TEST(DrawingPort, PatternNumbersOutsideTheTableSelectPatternFour) {
  DrawingCanvas canvas(8, 8);
  QDPenPat(0);
  EXPECT_EQ(QDCurrentPortRecord()->pattern, 4);
  QDPenPat(1);
  QDPenPat(30);
  EXPECT_EQ(QDCurrentPortRecord()->pattern, 4);
}

TEST(DrawingPort, PenWidthIsClampedAndStoredAsAsked) {
  DrawingCanvas canvas(8, 8);
  QDSetPenStyle(1, 7);
  EXPECT_EQ(QDCurrentPortRecord()->penWidth, 4);
  EXPECT_EQ(PortPen().lopnWidth.x, 4);
  EXPECT_EQ(PortPen().lopnStyle, UINT(PS_SOLID));
  QDSetPenStyle(4, 3);
  EXPECT_EQ(PortPen().lopnStyle, UINT(PS_DOT));
  EXPECT_EQ(PortPen().lopnWidth.x, 1);
  PenState state;
  QDGetPenState(&state);
  EXPECT_EQ(state.widthH, 3);
  EXPECT_EQ(state.widthV, 3);
}

TEST(DrawingPort, PenTypesMapToWindowsPens) {
  struct {
    int32_t type;
    int32_t style;
  } cases[] = {{1, PS_SOLID},   {2, PS_NULL}, {3, PS_DASHDOTDOT}, {4, PS_DOT},
               {5, PS_DASHDOT}, {6, PS_DASH}, {9, PS_DASH},       {10, PS_SOLID}};
  for (auto& c : cases) {
    int32_t style, width;
    PenTypeToWinPen(c.type, 3, &style, &width);
    EXPECT_EQ(style, c.style) << c.type;
    EXPECT_EQ(width, c.type == 1 ? 3 : 1) << c.type;
  }
}

TEST(DrawingPort, ForeColorKeepsPatternAndPenType) {
  DrawingCanvas canvas(8, 8);
  QDPenPat(13);
  QDSetPenStyle(4, 1);
  uint32_t red = RGB(255, 0, 0);
  QDRGBForeColor(&red);
  EXPECT_EQ(QDCurrentPortRecord()->pattern, 13);
  EXPECT_EQ(PortPen().lopnStyle, UINT(PS_DOT));
  EXPECT_EQ(PortPen().lopnColor, red);
  EXPECT_EQ(GetTextColor(canvas.dc()), red);
  Rect r = R(0, 0, 2, 1);
  QDPaintRect(&r);
  EXPECT_EQ(canvas.At(1, 0), red);  // AA: x 0 is a 1 bit (background), x 1 a 0 bit
  EXPECT_TRUE(canvas.IsWhite(0, 0));
}

TEST(DrawingPort, PrintTableReplacesPatternsSixToTen) {
  uint8_t rows[8];
  ASSERT_TRUE(GetPatternRows(6, 0, rows));
  EXPECT_EQ(rows[0], 0x77);
  ASSERT_TRUE(GetPatternRows(6, 1, rows));
  EXPECT_EQ(rows[0], 0x7F);
  ASSERT_TRUE(GetPatternRows(11, 1, rows));
  EXPECT_EQ(rows[1], 0xF7);
  EXPECT_FALSE(GetPatternRows(1, 0, rows));
  EXPECT_FALSE(GetPatternRows(30, 0, rows));

  DrawingCanvas canvas(8, 8);
  {
    PrintingPageScope printing;
    QDPenPat(8);  // 7F BF DF ...: one foreground pixel per row on a diagonal
  }
  Rect r = R(0, 0, 8, 3);
  QDPaintRect(&r);
  EXPECT_EQ(canvas.Rows(0, 0, 8, 3), "#.......|.#......|..#.....");
}

// A patterned fill on a printed page: the background dots are painted in
// copy mode only; masked, merged and inverted fills leave what lies
// beneath them, as on the screen.
TEST(DrawingPort, PrintedPatternPaintsItsBackgroundOnlyInCopyMode) {
  const COLORREF green = RGB(0, 160, 0), blue = RGB(0, 0, 255);
  const struct {
    const char* what;
    i32 mode;
    bool backgroundPainted;
  } cases[] = {{"copy", R2_COPYPEN, true},
               {"mask", R2_MASKPEN, false},
               {"merge", R2_MERGEPEN, false},
               {"not xor", R2_NOTXORPEN, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrawingCanvas canvas(8, 8);
    RECT all = {0, 0, 8, 8};
    HBRUSH under = CreateSolidBrush(green);
    FillRect(canvas.dc(), &all, under);
    DeleteObject(under);
    u32 back = blue;
    QDRGBBackColor(&back);
    {
      PrintingPageScope printing;
      QDPenPat(8);  // 7F BF DF ...: one foreground dot per row on a diagonal, the rest background
      QDSetPenMode(c.mode);
      Rect r = R(0, 0, 8, 3);
      QDPaintRect(&r);
    }
    QDPenNormal();
    // (1, 0) and (0, 1) are background dots of the pattern; row 5 is below the fill.
    for (POINT p : {POINT{1, 0}, POINT{0, 1}, POINT{5, 2}})
      EXPECT_EQ(canvas.At(p.x, p.y), c.backgroundPainted ? blue : green) << p.x << "," << p.y;
    EXPECT_EQ(canvas.At(1, 5), green);
    u32 white = RGB(255, 255, 255);
    QDRGBBackColor(&white);
  }
}

TEST(DrawingPort, LineStylesAndPensConvertBothWays) {
  struct {
    int16_t style, type, width;
  } cases[] = {{1, 1, 1}, {3, 1, 2}, {4, 1, 3}, {5, 1, 4}, {2, 2, 9},
               {6, 4, 9}, {7, 5, 9}, {8, 3, 9}, {9, 7, 9}, {10, 10, 9}};
  for (auto& c : cases) {
    int16_t type = 0, width = 9;
    LineStyleToPen(c.style, &type, &width);
    EXPECT_EQ(type, c.type) << c.style;
    EXPECT_EQ(width, c.width) << c.style;  // only the solid styles write the width
    EXPECT_EQ(PenToLineStyle(type, width), c.style) << c.style;
  }
  int16_t type = 42, width = 42;
  LineStyleToPen(11, &type, &width);
  EXPECT_EQ(type, 42);
  EXPECT_EQ(PenToLineStyle(1, 7), 5);
  EXPECT_EQ(PenToLineStyle(6, 1), 9);
  EXPECT_EQ(PenToLineStyle(99, 1), 1);
}

TEST(DrawingPort, TextSizeIsClampedAndMadeIntoACharacterHeight) {
  DrawingCanvas canvas(8, 8);
  QDTextSize(150);
  EXPECT_EQ(QDCurrentPortRecord()->textSize, 100);
  QDTextSize(-150);
  EXPECT_EQ(QDCurrentPortRecord()->textSize, -100);
  QDTextSize(12);
  QDTextFont(20);
  EXPECT_EQ(PortFont().lfHeight, -16);
  EXPECT_STREQ(PortFont().lfFaceName, "Times New Roman");
  QDTextFace(1 | 2 | 4);
  EXPECT_EQ(PortFont().lfWeight, FW_BOLD);
  EXPECT_TRUE(PortFont().lfItalic);
  EXPECT_TRUE(PortFont().lfUnderline);
  QDTextAngle(90);
  EXPECT_EQ(PortFont().lfEscapement, 900);
}

TEST(DrawingPort, SymbolFontIsChosenByFaceNameWhenTheFontIsMade) {
  DrawingCanvas canvas(8, 8);
  SetPrintFontMode(1);
  QDTextFont(-1);
  EXPECT_STREQ(PortFont().lfFaceName, "VELDRANP");
  SetPrintFontMode(0);
  EXPECT_STREQ(PortFont().lfFaceName, "VELDRANP");  // not until the next font change
  QDTextSize(14);
  EXPECT_STREQ(PortFont().lfFaceName, "ZAVIDAVU");
  const char* face = "Arial Narrow";
  QDTextFont(reinterpret_cast<intptr_t>(face));
  EXPECT_STREQ(PortFont().lfFaceName, "Arial Narrow");
  QDTextFont(57);
  EXPECT_STREQ(PortFont().lfFaceName, "");  // the system's default face
}

TEST(DrawingPort, TextModeThirteenIsOpaque) {
  DrawingCanvas canvas(8, 8);
  QDTextMode(13);
  EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
  QDTextMode(1);
  EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
}

TEST(DrawingPort, PenStateRestoresPositionModeAndPattern) {
  DrawingCanvas canvas(8, 8);
  QDMoveTo(3, 4);
  QDPenPat(13);
  QDSetPenMode(R2_XORPEN);
  PenState state;
  QDGetPenState(&state);
  QDPenNormal();
  QDMoveTo(0, 0);
  EXPECT_EQ(GetROP2(canvas.dc()), R2_COPYPEN);
  QDSetPenState(&state);
  Point pen;
  QDGetPen(&pen);
  EXPECT_EQ(pen.h, 3);
  EXPECT_EQ(pen.v, 4);
  EXPECT_EQ(GetROP2(canvas.dc()), R2_XORPEN);
  EXPECT_EQ(QDCurrentPortRecord()->pattern, 13);
}

TEST(DrawingPort, SettingTheCurrentPortAgainKeepsItsAttributes) {
  DrawingCanvas canvas(8, 8);
  QDPenPat(13);
  QDSetPort(canvas.dc());
  EXPECT_EQ(QDCurrentPortRecord()->pattern, 13);
}

TEST(DrawingPort, OtherPortsLoseTheirAttributesAtASwitch) {
  DrawingCanvas a(8, 8);
  QDPenPat(13);
  { DrawingCanvas b(8, 8); }
  QDSetPort(a.dc());
  EXPECT_EQ(QDCurrentPortRecord()->pattern, 1);
}

TEST(DrawingPort, MainWindowPortSurvivesASwitchToAnotherDC) {
  HWND main = MakeWindow();
  ASSERT_TRUE(main);
  SetMainWindow(main);
  QDSetPort(main);
  HDC mainDC = QDCurrentDC();
  ASSERT_TRUE(mainDC);
  QDPenPat(13);
  QDSetPenStyle(4, 2);
  uint32_t red = RGB(255, 0, 0);
  QDRGBForeColor(&red);
  QDTextFont(20);
  PortRecord before = *QDCurrentPortRecord();
  {
    DrawingCanvas printer(8, 8);  // another DC becomes current
    EXPECT_EQ(QDCurrentPortRecord()->pattern, 1);
  }
  QDSetPort(main);
  PortRecord after = *QDCurrentPortRecord();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(after.dc, mainDC);
  QDSetPort(nullptr);
  QDDisposeCachedPorts();
  SetMainWindow(nullptr);
  DestroyWindow(main);
}

TEST(DrawingPort, CachedWindowPaintsThroughItsOwnDC) {
  HWND main = MakeWindow();
  SetMainWindow(main);
  ShowWindow(main, SW_SHOWNA);
  InvalidateRect(main, nullptr, TRUE);
  // The first use of the main window is a paint: its cache must not keep
  // the paint DC, which dies with EndPaint.
  PAINTSTRUCT ps;
  QDBeginUpdate(main, &ps);
  HDC cached = QDCurrentDC();
  EXPECT_NE(cached, ps.hdc);
  QDPenPat(13);
  QDEndUpdate(nullptr, &ps);
  EXPECT_EQ(GetUpdateRect(main, nullptr, FALSE), FALSE);
  QDSetPort(main);
  EXPECT_EQ(QDCurrentDC(), cached);
  EXPECT_EQ(QDCurrentPortRecord()->pattern, 13);
  EXPECT_NE(GetDeviceCaps(cached, HORZRES), 0);  // a live DC
  QDSetPort(nullptr);
  QDDisposeCachedPorts();
  SetMainWindow(nullptr);
  DestroyWindow(main);
}

TEST(DrawingPort, UpdateDrawsOnThePaintDC) {
  HWND w = MakeWindow();
  ShowWindow(w, SW_SHOWNA);
  InvalidateRect(w, nullptr, TRUE);
  PAINTSTRUCT ps;
  QDBeginUpdate(w, &ps);
  EXPECT_EQ(QDCurrentPortRecord()->port, w);
  EXPECT_EQ(QDCurrentDC(), ps.hdc);
  QDEndUpdate(nullptr, &ps);
  EXPECT_EQ(QDCurrentDC(), nullptr);
  EXPECT_EQ(GetUpdateRect(w, nullptr, FALSE), FALSE);
  DestroyWindow(w);
}

TEST(DrawingPort, WindowHandlesAreToldFromDeviceContexts) {
  HWND w = MakeWindow();
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(IsWindowHandle(w), 1);
  EXPECT_EQ(IsWindowHandle(dc), 0);
  EXPECT_EQ(IsWindowHandle(nullptr), 0);
  DeleteDC(dc);
  DestroyWindow(w);
}

TEST(PortText, MetricsComeFromTheTextSizeAlone) {
  DrawingCanvas canvas(8, 8);
  QDTextSize(12);
  FontInfo info;
  QDGetFontInfo(&info);
  EXPECT_EQ(info.ascent, 8);
  EXPECT_EQ(info.descent, 2);
  EXPECT_EQ(info.widMax, 14);
  EXPECT_EQ(info.leading, 2);
}

TEST(PortText, MetafileWidthsAreEstimated) {
  DrawingCanvas canvas(8, 8);
  QDTextSize(10);
  {
    MetafileRecordingScope recording(1);
    EXPECT_EQ(QDTextWidth("0123456789"), 66);
    unsigned char str[] = {3, 'a', 'b', 'c'};
    EXPECT_EQ(QDStringWidth(str), 20);
  }
  EXPECT_EQ(QDCharWidth('\n'), 0);
}

// The printing and recording flags hold only inside their scopes, and an
// inner scope gives back what the outer one set.
TEST(PortText, PrintingAndRecordingFlagsLastOnlyForTheirScopes) {
  DrawingCanvas canvas(8, 8);
  QDTextSize(10);
  const i32 measured = QDTextWidth("0123456789");
  {
    MetafileRecordingScope outer(1);
    {
      MetafileRecordingScope inner(0);
      EXPECT_EQ(IsRecordingMetafile, 0);
      EXPECT_EQ(QDTextWidth("0123456789"), measured);
    }
    EXPECT_EQ(IsRecordingMetafile, 1);
    EXPECT_EQ(QDTextWidth("0123456789"), 66) << "estimated again after the inner scope";
    {
      PrintingPageScope page;
      PrintingPageScope nested;
      EXPECT_EQ(IsPrinting, 1);
    }
    EXPECT_EQ(IsPrinting, 0);
  }
  EXPECT_EQ(IsRecordingMetafile, 0);
  EXPECT_EQ(QDTextWidth("0123456789"), measured);
}

TEST(PortText, DrawStringMovesThePenByItsWidth) {
  DrawingCanvas canvas(200, 40);
  QDMoveTo(10, 30);
  int32_t width = QDTextWidth("Map");
  QDDrawString("Map");
  Point pen;
  QDGetPen(&pen);
  EXPECT_EQ(pen.h, 10 + width);
  EXPECT_EQ(pen.v, 30);
}

TEST(PortText, CheckMarkCharacterDrawsATickAndMovesTenPixels) {
  DrawingCanvas canvas(40, 40);
  QDMoveTo(10, 20);
  QDDrawChar(18);
  Point pen;
  QDGetPen(&pen);
  EXPECT_EQ(pen.h, 20);
  EXPECT_EQ(pen.v, 20);
  // the tick's bottom point lies 3 right of the start, its arms rise both ways
  EXPECT_FALSE(canvas.IsWhite(13, 19));
  EXPECT_FALSE(canvas.IsWhite(11, 17));
  EXPECT_FALSE(canvas.IsWhite(17, 15));
  EXPECT_TRUE(canvas.IsWhite(20, 25));
}

TEST(DrawingPort, FontNumbersOfFaceNames) {
  struct {
    const char* name;
    int16_t number;
  } cases[] = {{"modern", 21},       {"Arial", 0},    {"TIMES NEW ROMAN", 20}, {"zavidavu", -1}, {"VELDRANP", -1},
               {"VELDRAN Font", -1}, {"MS Serif", 2}, {"MS Sans", 0},          {"", 0}};
  for (auto& c : cases) {
    int16_t n = 99;
    EXPECT_EQ(QDGetFNum(c.name, &n), c.number) << c.name;
    EXPECT_EQ(n, c.number) << c.name;
  }
}

// A port whose window has been destroyed, or whose DC has been deleted,
// must never be selected into again: the dead value may by now name another
// object, and a window handle may even read as a metafile DC's.
TEST(DrawingPort, AGoneTargetIsNeverDrawnIntoAgain) {
  const struct {
    const char* how;
    GrafPtr (*kill)();  // the dead target, left current when the case says so
  } cases[] = {
      {"a destroyed window made current",
       [] {
         HWND w = WindowLookingLikeAMetafileDC();
         DestroyWindow(w);
         return static_cast<GrafPtr>(w);
       }},
      {"a window destroyed while current, then restored as a saved port",
       [] {
         HWND w = WindowLookingLikeAMetafileDC();
         QDSetPort(w);
         QDPenPat(13);
         DestroyWindow(w);
         return static_cast<GrafPtr>(w);
       }},
      {"a metafile closed while current",
       [] {
         HDC mf = CreateMetaFileA(nullptr);
         QDSetPort(mf);
         QDPenPat(13);
         DeleteMetaFile(CloseMetaFile(mf));
         return static_cast<GrafPtr>(mf);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    GrafPtr gone = c.kill();
    ASSERT_TRUE(gone);
    DrawingCanvas other(8, 8);  // the switch releases whatever port was current
    EXPECT_EQ(QDCurrentDC(), other.dc());
    QDSetPort(gone);
    EXPECT_EQ(QDCurrentPortRecord()->port, gone);
    EXPECT_EQ(QDCurrentDC(), nullptr);
    QDPenPat(13);  // new brushes, pens and fonts have nothing to go into
    QDSetPenStyle(4, 2);
    QDTextFont(20);
    QDSetPort(other.dc());
    EXPECT_EQ(QDCurrentPortRecord()->pattern, 1);
  }
}

// The main window's and the message bar's kept ports belong to the window
// they were made for: a window that goes without their disposal leaves
// nothing its successor would draw through.
TEST(DrawingPort, ACachedPortGoesWithItsWindow) {
  const struct {
    const char* which;
    void (*name)(HWND);
  } cases[] = {
      {"main window", [](HWND w) { SetMainWindow(w); }},
      {"message bar", [](HWND w) { QDSetMessageBarWindow(w); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.which);
    HWND first = MakeWindow();
    c.name(first);
    QDSetPort(first);
    QDPenPat(13);
    QDSetPort(nullptr);
    DestroyWindow(first);
    HWND second = MakeWindow();
    c.name(second);
    QDSetPort(second);
    EXPECT_EQ(QDCurrentPortRecord()->port, second);
    EXPECT_EQ(WindowFromDC(QDCurrentDC()), second);
    EXPECT_EQ(QDCurrentPortRecord()->pattern, 1);
    QDSetPort(nullptr);
    QDDisposeCachedPorts();
    c.name(nullptr);
    DestroyWindow(second);
  }
}
