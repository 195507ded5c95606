// What the floating boxes share: their background colour, the white field
// with three black frames they are drawn on, lengths in inches of the
// output, and the hold that keeps them from drawing while a partner or a
// modal step has map drawing held.
#pragma once
#include <windows.h>

#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The background of the boxes and bars: the system's button face on the
// Windows 95 family, else light grey, or white under Win32s.
u32 GetBoxBackColor();
// Makes it the current port's background colour.
void SetBoxBackColor();
// Fills the rect of the current DC with a solid brush of that colour.
void FillBoxBackground(Rect r);
// Where a box is drawn, the "printing" argument of the box drawings: in
// its own window (moved to 0, 0), at its place on a printed page or in a
// metafile (print fonts, the print options), or at its place in a bitmap
// of the map, which shows it as the window does.
enum BoxOutput : i32 { kBoxInWindow = 0, kBoxPrinted = 1, kBoxInBitmap = 2 };

// Paints the rect white and draws three nested one-pixel black frames.
void DrawBoxFrame(Rect r, i32 printing);

// Output pixels of a length in inches at the current port's resolution,
// cut toward zero.
i32 BoxInches(double inches);
// In its own window the box's rect moves to 0, 0; elsewhere it stays at
// its place.
Rect BoxDrawingRect(Rect boxRect, i32 printing);
// The box font: font 20 on paper and in metafiles, else font 3; size 8.
void SetBoxTextFont(i32 printing);
// Draws a number text (localised separator) with its baseline at (h, v).
void DrawBoxNumberText(const char* text, i32 h, i32 v);
// Draws a plain text with its baseline at (h, v).
void DrawBoxText(const char* text, i32 h, i32 v);
