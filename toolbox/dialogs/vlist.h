// The VList control: a child window of class "VList" whose rows (18 pixels
// each) are drawn by the owner's callback, with its own vertical scroll
// bar, keys, clicks with autoscroll and a selection notice to the parent:
// a WM_COMMAND with the list's item number and notification code 1.
// Lists longer than 32,000 rows scroll through a capped scroll-bar range.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

extern const char kVListClassName[];  // "VList"

enum : i32 { kVListRowHeight = 18, kVListScrollCap = 32000, kVListSelectionNotice = 1 };

// Draws one row's contents: (parent window, row rect, row).
typedef void (*VListDrawProc)(HWND parent, const Rect* row, i32 rowNumber);
// May narrow the highlighted area of the selected row.
typedef void (*VListHighlightProc)(HWND list, Rect* row, i32 rowNumber);

struct VListRec {
  HWND list;      // the "VList" window
  Rect rect;      // the list's area in its own coordinates
  i16 rowHeight;  // 18
  i32 visibleRows;
  HWND scrollBar;    // at the list's right edge
  i32 clickMessage;  // the mouse message while the parent is told of a click, else 0
  i32 reserved;
  i32 selectedRow;  // -1 none
  i32 firstRow;
  i32 rowCount;
  i32 scrollMax;  // rowCount - visibleRows, at least 0
  i32 scrollPos;  // equals firstRow
  VListDrawProc drawRow;
  VListHighlightProc highlight;
};

// Registers "VList" (double clicks, redraw on resize, white background,
// arrow cursor) once; 1. The shell calls it at start-up; VLNew and
// ListDialog call it as well, so lists work before then (in tests).
i32 RegisterToolboxClasses();

i32 VLNew(HWND parent, i16 item, const Rect* box, i32 rowCount, VListDrawProc drawRow, VListRec* list);  // 0
void VLDispose(VListRec* list);                                   // clears the user values of the list and its parent
void VLUpdate(VListRec* list);                                    // redraws every visible row
void VLDrawSelection(VListRec* list);                             // redraws the selected row when visible
void VLSetSelect(i32 row, VListRec* list);                        // -1 none; rows out of range are ignored
i32 VLGetSelect(i32* row, VListRec* list);                        // 1 when a row is selected
void VLAutoScroll(VListRec* list);                                // scrolls the selected row into view
i32 VLClick(Point where);                                         // 0: the list takes its clicks itself
void VLResetRows(VListRec* list, i32 count);                      // new count, top, row 0 selected, redrawn
void VLSetRowCount(VListRec* list, i32 count);                    // new count, row 0 selected; no drawing
void VLDelRow(i32 row, VListRec* list);                           // one row less; the owner redraws
void VLAddRow(i32 row, VListRec* list);                           // one row more
void VLResize(VListRec* list, Point topLeft, Point bottomRight);  // in the parent's coordinates

// The selected row when it is below rowCount, else -1 (also for no list).
i32 VLSelectedRowBelow(const VListRec* list, i32 rowCount);

// The record of a list window (its user value), or null.
VListRec* VLFromWindow(HWND list);
// Selects the row, scrolls it into view and tells the parent, as a click would.
void VLSelectAndNotify(HWND list, i32 row);

// The arithmetic behind them, without a window.
i32 VLScrollBarValue(i32 position, i32 scrollMax);  // what the bar shows: capped at 32,000
i32 VLPositionFromThumb(i32 thumb, i32 scrollMax);  // a dragged thumb back as a first row
i32 VLLimitScroll(const VListRec* list, i32 n);     // n rows (> 0 earlier rows) kept within the list
i32 VLAutoScrollFirst(const VListRec* list);        // the first row that VLAutoScroll gives
i32 VLKeyTarget(const VListRec* list, UINT key);    // the row a navigation key selects, -1 no key of ours
void VLDeleteRowState(VListRec* list);              // the bookkeeping of VLDelRow
