#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "boxes_palette_fixture.h"
#include "shell/boxes/box_commands.h"
#include "support/drawing_canvas.h"
#include "toolbox/drawing/drawing_port.h"

namespace {

Point At(i16 h, i16 v) { return Point{v, h}; }

i16 ToolAt(Point p) {
  ScriptedMouse mouse({p});
  return ForEachPaletteTool(HitToolButton);
}

using Palette = ShellWindowsTest;

TEST_F(Palette, HitsFollowTheCellsStrictly) {
  struct {
    i32 editTools;
    i16 h, v;
    i16 tool;
  } cases[] = {
      {0, 5, 6, ToolArrow},
      {0, 4, 6, -1},
      {0, 35, 6, -1},
      {0, 34, 35, ToolArrow},
      {0, 20, 5, -1},
      {0, 20, 36, -1},
      {0, 20, 37, ToolSlide},
      {0, 20, 70, ToolZoomIn},
      {0, 20, 159, ToolMeasure},
      {0, 20, 171, -1},
      {0, 20, 300, -1},
      {1, 20, 165, -1},
      {1, 20, 170, -1},
      {1, 20, 171, ToolSymbol},
      {1, 20, 326, ToolText},
      {1, 20, 356, -1},
  };
  for (const auto& c : cases) {
    EditToolsShown = c.editTools;
    EXPECT_EQ(ToolAt(At(c.h, c.v)), c.tool) << c.editTools << " (" << c.h << ", " << c.v << ")";
  }
}

TEST_F(Palette, ClickSelectsTheToolAndDragOffKeepsThePrevious) {
  EditToolsShown = 1;
  Point slide = At(20, 50), off = At(20, 300), measure = At(20, 140);
  {
    ScriptedMouse mouse({slide, slide, slide});
    EXPECT_EQ(ClickToolPalette(slide, 0), 1);
  }
  EXPECT_EQ(gSettings.CurrentTool, ToolSlide);
  {
    ScriptedMouse mouse({measure, off, off});
    EXPECT_EQ(ClickToolPalette(measure, 0), 1);
  }
  EXPECT_EQ(gSettings.CurrentTool, ToolSlide) << "released off the button";
  {
    ScriptedMouse mouse({measure, off, measure});
    EXPECT_EQ(ClickToolPalette(measure, 0), 1);
  }
  EXPECT_EQ(gSettings.CurrentTool, ToolMeasure) << "dragged back before the release";
  {
    ScriptedMouse mouse({At(20, 165)});
    EXPECT_EQ(ClickToolPalette(At(20, 165), 0), 0) << "the separator is no button";
  }
  EditToolsShown = 0;
  {
    ScriptedMouse mouse({At(20, 200)});
    EXPECT_EQ(ClickToolPalette(At(20, 200), 0), 0) << "editing buttons hidden";
  }
  EXPECT_EQ(gSettings.CurrentTool, ToolMeasure);
}

std::vector<i16> gOpened;
void NoteOptions(i16 tool) { gOpened.push_back(tool); }

TEST_F(Palette, DoubleClickOpensOptionsOnlyForToolsThatHaveThem) {
  EditToolsShown = 1;
  gOpened.clear();
  InstallToolOptionDialog(NoteOptions);
  struct {
    Point where;
    i16 tool;
  } clicks[] = {{At(20, 230), ToolRectangle}, {At(20, 50), ToolSlide}};
  for (const auto& c : clicks) {
    for (i32 doubleClick : {0, 1}) {
      ScriptedMouse mouse({c.where});
      ClickToolPalette(c.where, doubleClick);
    }
    EXPECT_EQ(gSettings.CurrentTool, c.tool);
  }
  {
    ScriptedMouse mouse({At(20, 140)});
    ClickToolPalette(At(20, 140), 1);  // a double click on a tool clicked just before only
  }
  InstallToolOptionDialog(nullptr);
  EXPECT_EQ(gOpened, std::vector<i16>{ToolRectangle});
}

TEST_F(Palette, LosingTheEditToolsFallsBackToTheArrow) {
  EditToolsShown = 1;
  gSettings.CurrentTool = ToolPolygon;
  RefreshToolPalette();
  EXPECT_EQ(gSettings.CurrentTool, ToolPolygon);
  EditToolsShown = 0;
  RefreshToolPalette();
  EXPECT_EQ(gSettings.CurrentTool, ToolArrow);
  gSettings.CurrentTool = ToolMeasure;
  RefreshToolPalette();
  EXPECT_EQ(gSettings.CurrentTool, ToolMeasure);
}

// The bitmap of a button as the resources hold it, drawn at (0, 0).
void DrawBitmap(HDC dc, i16 id) {
  HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
  ASSERT_TRUE(b) << id;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, b);
  BitBlt(dc, 0, 0, 32, 31, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(b);
}

i32 CellDifferences(DrawingCanvas& palette, i16 top, DrawingCanvas& button) {
  GdiFlush();
  i32 differences = 0;
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 32; ++x)
      if (GetPixel(palette.dc(), kToolCellLeft + x, top + y) != GetPixel(button.dc(), x, y)) ++differences;
  return differences;
}

TEST(PaletteButtons, CurrentNormalAndPressedBitmapsLandInTheirCells) {
  SetSettingsDefaults(&gSettings);
  ResetToolPalette();
  gSettings.CurrentTool = ToolZoomIn;
  DrawingCanvas button(32, 31);
  DrawingCanvas palette(40, 400);
  ASSERT_TRUE(palette.ok() && button.ok());
  QDSetPort(palette.dc());
  ForEachPaletteTool(DrawToolButton);
  struct {
    i16 bitmap;
    i16 top;
  } cells[] = {{1500 + ToolArrow, 5}, {1500 + ToolSlide, 36}, {1700 + ToolZoomIn, 67}, {1500 + ToolMeasure, 129}};
  for (const auto& c : cells) {
    DrawBitmap(button.dc(), c.bitmap);
    EXPECT_EQ(CellDifferences(palette, c.top, button), 0) << c.bitmap;
  }
  GdiFlush();
  EXPECT_EQ(GetPixel(palette.dc(), 20, 180), RGB(255, 255, 255)) << "no editing buttons drawn";
  // Only one tool, pressed.
  palette.Clear(RGB(255, 255, 255));
  QDSetPort(palette.dc());
  PaletteDrawOnly = ToolSlide;
  PaletteButtonPressed = 1;
  ForEachPaletteTool(DrawToolButton);
  PaletteButtonPressed = 0;
  PaletteDrawOnly = -1;
  DrawBitmap(button.dc(), 1600 + ToolSlide);
  EXPECT_EQ(CellDifferences(palette, 36, button), 0);
  GdiFlush();
  EXPECT_EQ(GetPixel(palette.dc(), 20, 10), RGB(255, 255, 255)) << "the other buttons stay undrawn";
  SetSettingsDefaults(&gSettings);
}

}  // namespace

namespace {

// On a real screen (Xvfb, see boxes_screenshot.sh) the window stays up
// with the palette and the boxes for a picture to be taken.
TEST_F(Palette, BoxesAndPaletteOnScreen) {
  const char* seconds = getenv("VELDRAN_BOXES_ON_SCREEN");
  if (!seconds || !*seconds) GTEST_SKIP() << "runs on Xvfb through boxes_screenshot.sh";
  MapDrawingEnabled = 1;
  EditToolsShown = 1;
  gSettings.CurrentTool = ToolRectangle;
  gSettings.TimeStampComment[0] = 'V';
  gSettings.TimeStampComment[1] = 0;
  for (i32 command : {23502, 23602, 23702}) HandleBoxMenuCommand(311 + (command - 23401) / 100, command);
  InvalidateRect(MainWindow, nullptr, TRUE);
  DWORD end = GetTickCount() + 1000 * (DWORD)atoi(seconds);
  while (GetTickCount() < end) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    Sleep(20);
  }
  MapDrawingEnabled = 0;
}

}  // namespace
