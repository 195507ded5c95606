// Dialog items and controls in the words of the Toolbox: the helpers
// through which dialog callbacks read and write texts, numbers, check
// boxes, scroll bars, visibility, enabling and item rectangles. Texts are
// NUL-terminated unless the name says Str255.
#pragma once
#include <windows.h>

#include "toolbox/text/counted_strings.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// Item windows and rectangles (in the current port's coordinates).
void GetDItem(HWND dialog, i16 item, i16* kind, HWND* itemWindow,
              Rect* box);  // kind 0; empty rect without item or window port
void SetDItem(HWND dialog, i16 item, i16 kind, HWND itemWindow, const Rect* box);  // moves and sizes the item, repaints
HWND GetItemWindow(HWND dialog, i16 item);
Rect GetItemRect(HWND dialog, i16 item);
void SetItemRect(HWND dialog, i16 item, const Rect* box);
void InstallUserItem(HWND dialog, i16 item, void (*drawProc)(HWND, i16));  // owner-drawn items draw through WM_DRAWITEM
HWND GetDialogItemWindow(HWND dialog, i16 item);

// Enabling and visibility.
void EnableDialogItem(HWND dialog, i16 item, i32 enable);  // item 1 turning enabled also becomes the default button
i32 IsDialogItemEnabled(HWND dialog, i16 item);
i32 IsDialogItemHidden(HWND dialog, i16 item);
void ShowDItem(HWND dialog, i16 item);
void HideDItem(HWND dialog, i16 item);
void ShowHideItem(HWND dialog, i16 item, i32 show);
void SelIText(HWND dialog, i16 item, i16 start, i16 end);  // focus, and selects characters start..end
void DrawDialog(HWND window);                              // invalidates and redraws at once

// Texts.
void SetIText(HWND window, const char* text);
void GetIText(HWND window, char* buffer);          // at most 255 characters and the NUL
void SetITextStr255(HWND window, StringPtr text);  // converted in place and back
void GetITextStr255(HWND window, StringPtr text);
void SetDialogItemCString(HWND dialog, i16 item, const char* text);
void SetItemText(HWND dialog, i16 item, char* text);  // at most 255 characters: a longer text is cut in place
char* GetItemText(HWND dialog, i16 item, char* buffer,
                  i16 n);                                     // leading spaces skipped, trailing blanks removed; buffer
i32 SetItemTextIfChanged(HWND dialog, i16 item, char* text);  // 1 when set, 0 when the item already shows it

// Numbers.
void SetItemLong(HWND dialog, i16 item, i32 value);                   // "%ld"
void SetItemFloat(HWND dialog, i16 item, float value, i16 decimals);  // local decimal separator
float GetItemFloat(HWND dialog, i16 item);                            // 0 when the text is no number
i32 ValidateNumberItem(HWND dialog, i16 item, i32 decimal);           // 1 valid; 0 empty or cleaned (beeped)

// Controls.
i16 GetCtlValue(HWND control);              // a scroll bar's position, else the check state
void SetCtlValue(HWND control, i16 value);  // a scroll bar's position (redrawn), and the check state
i16 GetCtlMin(HWND scrollBar);
i16 GetCtlMax(HWND scrollBar);
void SetCtlMin(HWND scrollBar, i16 value);  // keeps the other end; no redraw
void SetCtlMax(HWND scrollBar, i16 value);
void ToggleItemValue(HWND dialog, i16 item);  // 0 becomes 1, anything else 0
void SetItemValue(HWND dialog, i16 item, i16 value);
i16 GetItemValue(HWND dialog, i16 item);

// Windows. The user value holds a pointer-sized value (lists keep their
// record there).
void SetWRefCon(HWND window, LONG_PTR value);
LONG_PTR GetWRefCon(HWND window);
void InitCursor();                       // the class cursor of the current port's window
void CenterWindowOnScreen(HWND window);  // keeps the size; centre on the desktop's centre
// Where CenterWindowOnScreen puts a window of that extent on that screen.
POINT CenteredOrigin(const RECT* screen, i32 width, i32 height);
