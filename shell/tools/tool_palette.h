// The tool palette: the narrow window at the main window's left edge with
// one button per map tool. It draws the buttons, shows a tool's help in
// the message bar while the mouse rests on it, and makes the clicked tool
// the current one.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

enum Tool : i16 {
  ToolArrow = 0,
  ToolSlide = 1,
  ToolZoomRect = 2,
  ToolZoomIn = 3,
  ToolZoomOut = 4,
  ToolMeasure = 5,
  ToolSymbol = 6,
  ToolRectangle = 7,
  ToolCircle = 8,
  ToolPolyline = 9,
  ToolPolygon = 10,
  ToolText = 11,
};
constexpr i16 kLastViewingTool = ToolMeasure;
constexpr i16 kPaletteSeparator = -1;
constexpr i16 kPaletteEnd = -2;
constexpr i32 kPaletteOrderSize = 13;
extern const i16 PaletteOrder[kPaletteOrderSize];

constexpr i16 kToolCellLeft = 4, kToolCellTop = 5, kToolCellHeight = 31, kToolCellWidth = 31;
constexpr i16 kToolSeparatorHeight = 10;

// Palette state for the run: one record owned by tool_palette.cpp, read
// through these names and changed only by the functions below.
extern const i32& EditToolsShown;        // an own unlocked layer exists: the editing tools show
extern const i16& PaletteDrawOnly;       // the one tool the drawing pass draws, -1 all
extern const i32& PaletteButtonPressed;  // the drawing pass draws pressed buttons
extern const i16& HelpShownTool;         // the tool whose help the message bar shows, -1 none
extern const i16& LastClickedTool;       // the tool of the previous palette click, -1 none
// Puts the state back as at start-up.
void ResetToolPalette();
// Shows (1) or hides (0) the editing tools without looking at the layers.
void SetEditToolsShown(i32 shown);

typedef i16 (*PaletteToolProc)(i16 tool, i16 x, i16 y);
// Walks the palette's buttons top to bottom with each cell's top-left
// corner; the first result other than -1 ends the walk and is returned.
i16 ForEachPaletteTool(PaletteToolProc proc);
// Draws the tool's normal, pressed or current button at (x, y) of the current port; -1.
i16 DrawToolButton(i16 tool, i16 x, i16 y);
// The tool when the mouse lies strictly inside its cell, else -1.
i16 HitToolButton(i16 tool, i16 x, i16 y);
// Walks the buttons drawing them into the current port: only the tool
// (-1 every one), pressed or not.
void DrawPaletteButtons(i16 only, i32 pressed);
// Draws the palette (tool -1, with its right edge line) or one button.
void DrawToolPalette(i16 tool);
void RedrawToolPalette();

// Whether the editing tools show: at least one layer own and unlocked.
void UpdateEditToolsShown();
// After the Layer List dialog: without editing tools an editing tool gives
// way to the arrow and the undo is dropped; the palette repaints.
void RefreshToolPalette();

// The help of the tool under the mouse while it is in the palette, or the
// remembered message back once it leaves.
void ShowToolHelp(Point where);
// A press in the palette: tracks the button until release; 1 when a button was hit.
i32 ClickToolPalette(Point where, i32 doubleClick);

// The tool's options dialog, opened by a double click on its button.
typedef void (*ToolOptionProc)(i16 tool);
void InstallToolOptionDialog(ToolOptionProc proc);

Rect GetToolPaletteRect();
HWND GetToolWindow();
LRESULT CALLBACK ToolWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
