// The owner-drawn items of the graphics menus and of the colour, line and
// pattern lists of dialogs: swatches with names, line samples, pattern
// samples and symbol characters. The main window procedure answers
// WM_MEASUREITEM and WM_DRAWITEM with these, for its menus and for the
// dialog lists the dialog runner forwards.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// The kinds of owner-drawn item.
enum OwnerDrawnKind : i32 {
  kOwnerDrawnNone,
  kOwnerDrawnColor,      // kCmdColorFirst to kCmdColorOther, control 23, control 102
  kOwnerDrawnThickness,  // kCmdLineThicknessFirst to kCmdLineThicknessLast, control 25
  kOwnerDrawnLineStyle,  // kCmdLineStyleSolid to kCmdLineStyleRailroad, control 27
  kOwnerDrawnFill,       // kCmdFillPatternFirst to kCmdFillPatternLast, control 29
  kOwnerDrawnSymbol,     // kCmdSymbolFirst to kCmdSymbolLast
};

// The size of a symbol item in pixels.
constexpr i32 kSymbolItemWidth = 25;
constexpr i32 kSymbolItemHeight = 27;

// The kind of an item and the command number it stands for: a menu item
// by its id (control 0), a list item by its control and index.
OwnerDrawnKind OwnerDrawnItemKind(i32 controlId, i32 itemId, i32* command);

// Two colours of control 102: index 0 white, 1 black.
extern const u32 kTwoColorTable[2];

// WM_MEASUREITEM and WM_DRAWITEM: 1 when handled, 0 for button items,
// which the preferences dialog draws itself.
LRESULT MeasureOwnerDrawnItem(WPARAM wParam, LPARAM lParam);
LRESULT DrawOwnerDrawnItem(WPARAM wParam, LPARAM lParam);
