/*
 * Drives the tool palette with a scripted mouse and compares the buttons it draws, pixel by pixel,
 * with their bitmap resources. Hit testing, drawing and the collecting of cells all pass through
 * ForEachPaletteTool, which hands a function each shown tool with the place of its cell and goes
 * on while the answer is -1. The chosen tool is kept in the shared settings, where the tests set
 * it up and read it back. The last test needs a real screen and is skipped unless an environment
 * variable asks for it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "boxes_palette_fixture.h"
#include "resources/resource.h"
#include "shell/boxes/box_commands.h"
#include "support/drawing_canvas.h"
#include "support/screen_probes.h"
#include "support/shot_handshake.h"
#include "toolbox/drawing/drawing_port.h"

namespace {

// Point holds v before h, so the arguments are swapped here and the tests can name h first.
Point At(i16 h, i16 v) { return Point{v, h}; }

i16 ToolAt(Point p) {
  ScriptedMouse mouse({p});
  return ForEachPaletteTool(HitToolButton);
}

using Palette = ShellWindowsTest;

// Edges belong to no button: the first cell spans v 5 to 36, where 6 and 35 hit but 5 and 36 miss.
// Cells are 31 high. The editing group starts at 170 after a gap, and its sixth and last cell
// spans 325 to 356.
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
    SetEditToolsShown(c.editTools);
    EXPECT_EQ(ToolAt(At(c.h, c.v)), c.tool) << c.editTools << " (" << c.h << ", " << c.v << ")";
  }
}

// The scripted points are where the mouse is found one after another, from the press to the
// release. A press on a button returns 1 even when the drag cancels it; 0 means that no button was
// there.
TEST_F(Palette, ClickSelectsTheToolAndDragOffKeepsThePrevious) {
  SetEditToolsShown(1);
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
  SetEditToolsShown(0);
  {
    ScriptedMouse mouse({At(20, 200)});
    EXPECT_EQ(ClickToolPalette(At(20, 200), 0), 0) << "editing buttons hidden";
  }
  EXPECT_EQ(gSettings.CurrentTool, ToolMeasure);
}

std::vector<i16> gOpened;
void NoteOptions(i16 tool) { gOpened.push_back(tool); }

TEST_F(Palette, DoubleClickOpensOptionsOnlyForToolsThatHaveThem) {
  SetEditToolsShown(1);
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

// ToolPolygon is one of the editing tools and is given up once they are hidden, while ToolMeasure,
// shown either way, stays.
TEST_F(Palette, LosingTheEditToolsFallsBackToTheArrow) {
  SetEditToolsShown(1);
  EditSettings().CurrentTool = ToolPolygon;
  RefreshToolPalette();
  EXPECT_EQ(gSettings.CurrentTool, ToolPolygon);
  SetEditToolsShown(0);
  RefreshToolPalette();
  EXPECT_EQ(gSettings.CurrentTool, ToolArrow);
  EditSettings().CurrentTool = ToolMeasure;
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
  // The bitmap has to leave the context first, as GDI does not delete a bitmap that is still
  // selected into one.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(b);
}

i32 CellDifferences(DrawingCanvas& palette, i16 top, DrawingCanvas& button) {
  // GDI may queue drawing calls, so they are flushed before pixels are compared.
  GdiFlush();
  i32 differences = 0;
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 32; ++x)
      if (GetPixel(palette.dc(), kToolCellLeft + x, top + y) != GetPixel(button.dc(), x, y)) ++differences;
  return differences;
}

TEST(PaletteButtons, CurrentNormalAndPressedBitmapsLandInTheirCells) {
  SetSettingsDefaults(&EditSettings());
  ResetToolPalette();
  EditSettings().CurrentTool = ToolZoomIn;
  DrawingCanvas button(32, 31);
  DrawingCanvas palette(40, 400);
  ASSERT_TRUE(palette.ok() && button.ok());
  QDSetPort(palette.dc());
  ForEachPaletteTool(DrawToolButton);
  // A bitmap's number is a base for the button's state plus the tool's number. The tops step by
  // 31: ToolMeasure, the fifth tool, is at 5 + 4 * 31 = 129.
  struct {
    i16 bitmap;
    i16 top;
  } cells[] = {{kBitmapToolNormal + ToolArrow, 5},
               {kBitmapToolNormal + ToolSlide, 36},
               {kBitmapToolCurrent + ToolZoomIn, 67},
               {kBitmapToolNormal + ToolMeasure, 129}};
  for (const auto& c : cells) {
    DrawBitmap(button.dc(), c.bitmap);
    EXPECT_EQ(CellDifferences(palette, c.top, button), 0) << c.bitmap;
  }
  GdiFlush();
  EXPECT_EQ(GetPixel(palette.dc(), 20, 180), RGB(255, 255, 255)) << "no editing buttons drawn";
  // Only one tool, pressed.
  palette.Clear(RGB(255, 255, 255));
  QDSetPort(palette.dc());
  // The tool and the pressed state hold for one pass only. If they were not reset afterwards, the
  // next full drawing would show just the slide button, still pressed.
  DrawPaletteButtons(ToolSlide, 1);
  DrawBitmap(button.dc(), kBitmapToolPressed + ToolSlide);
  EXPECT_EQ(CellDifferences(palette, 36, button), 0);
  GdiFlush();
  EXPECT_EQ(GetPixel(palette.dc(), 20, 10), RGB(255, 255, 255)) << "the other buttons stay undrawn";
  // The next pass draws every button as it stands again.
  EXPECT_EQ(PaletteDrawOnly, -1);
  EXPECT_EQ(PaletteButtonPressed, 0);
  ForEachPaletteTool(DrawToolButton);
  DrawBitmap(button.dc(), kBitmapToolNormal + ToolSlide);
  EXPECT_EQ(CellDifferences(palette, 36, button), 0) << "no longer pressed";
  SetSettingsDefaults(&EditSettings());
}

}  // namespace

namespace {

struct PaletteCell {
  i16 tool, x, y;
};
std::vector<PaletteCell> gCells;
i16 NoteCell(i16 tool, i16 x, i16 y) {
  gCells.push_back({tool, x, y});
  // As with a miss in ToolAt, -1 lets the walk go on to the next tool.
  return -1;
}

// On a real screen (Xvfb, see boxes_screenshot.sh) the window stays up
// with the palette and the boxes for a picture to be taken, once every
// button of the palette is found on screen as its bitmap: the current
// tool's "current" bitmap, every other tool's normal one.
TEST_F(Palette, BoxesAndPaletteOnScreen) {
  const char* seconds = getenv("VELDRAN_BOXES_ON_SCREEN");
  if (!seconds || !*seconds) GTEST_SKIP() << "runs on Xvfb through boxes_screenshot.sh";
  SetMapDrawingEnabled(1);
  SetEditToolsShown(1);
  EditSettings().CurrentTool = ToolRectangle;
  EditSettings().TimeStampComment[0] = 'V';
  EditSettings().TimeStampComment[1] = 0;
  // Each menu covers a hundred command numbers: an offset of 0 to 99 from kCmdBoxFirst belongs to
  // kMenuReferenceView, 100 to 199 to the menu after it.
  for (i32 command : {kCmdLegendShow, kCmdScaleBarShow, kCmdTimeStampShow})
    HandleBoxMenuCommand(kMenuReferenceView + (command - kCmdBoxFirst) / 100, command);
  InvalidateRect(MainWindow, nullptr, TRUE);
  PumpFor(2500);
  HWND tools = GetToolWindow();
  ASSERT_TRUE(IsWindowVisible(tools));
  WindowPicture shot = TakeWindowPicture(tools);
  gCells.clear();
  ForEachPaletteTool(NoteCell);
  ASSERT_EQ(gCells.size(), 11u) << "every tool with the editing ones";
  DrawingCanvas button(32, 31);
  ASSERT_TRUE(button.ok());
  for (const PaletteCell& c : gCells) {
    const i16 bitmap = (i16)((c.tool == ToolRectangle ? kBitmapToolCurrent : kBitmapToolNormal) + c.tool);
    DrawBitmap(button.dc(), bitmap);
    GdiFlush();
    int differences = 0;
    for (int y = 0; y < kToolCellHeight; ++y)
      for (int x = 0; x < kToolCellWidth; ++x)
        differences += shot.At(c.x + x, c.y + y) != PictureColour(GetPixel(button.dc(), x, y));
    EXPECT_EQ(differences, 0) << "the button of tool " << c.tool << " shows bitmap " << bitmap;
    // A dark pixel of the icon and the button's middle, for the picture.
    POINT ink;
    // Dark means a channel sum below 288, an average under 96. The margin of 4 pixels keeps the
    // cell's edges out of the search.
    if (FindPixel(
            shot, RECT{c.x + 4, c.y + 4, c.x + kToolCellWidth - 4, c.y + kToolCellHeight - 4},
            [](DWORD p) { return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0x60; }, &ink)) {
      ReportScreenProbe("palette", ("tool" + std::to_string(c.tool) + "-ink").c_str(), tools, shot, ink.x, ink.y);
    }
    ReportScreenProbe("palette", ("tool" + std::to_string(c.tool) + "-corner").c_str(), tools, shot, c.x + 2, c.y + 2);
  }
  printf("screen probes done %s\n", "palette");
  // Output to a pipe is buffered, so without the flush the line could come only after the wait
  // below.
  fflush(stdout);
  // The 2500 ms already spent are taken off: a value of 10 leaves 7500.
  PumpFor(1000 * (DWORD)atoi(seconds) - 2500);
  SetMapDrawingEnabled(0);
}

}  // namespace
