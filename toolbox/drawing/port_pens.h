// The port's pen position and raster mode, its fill pattern, pen type and
// width, the program's line styles and the foreground and background
// colours. Each call turns a change into one GDI brush or pen.
#pragma once
#include <windows.h>
#include <cstdint>

#include "toolbox/memory/status.h"

#include "toolbox/drawing/qd_geometry.h"

// A saved pen: position, width (twice), raster mode and pattern number.
struct PenState {
  i16 penV;
  i16 penH;
  i16 widthH;
  i16 widthV;
  i16 rasterMode;
  i16 pattern;
};

constexpr i32 kPatternCount = 29;
constexpr i32 kColorCount = 17;  // 16 colours and the custom colour

// The program's colours, indexes 1-16 in the order of the Color menu;
// index 17 holds the custom colour, index 0 none. Changed only through
// SetColorTableEntry (the colour file, the custom colour).
extern const u32 (&ColorTable)[kColorCount + 1];
// Sets entry 1..kColorCount; other indexes change nothing.
void SetColorTableEntry(i32 index, u32 rgb);

// The eight rows of a pattern (2-29), from the print table for 6-10 when
// printing is set; false for the solid pattern 1 and numbers outside 1-29.
bool GetPatternRows(i32 pattern, i32 printing, uint8_t rows[8]);
// The Windows pen style and width for a pen type and asked width.
void PenTypeToWinPen(i32 penType, i32 width, i32* style, i32* winWidth);

// Saves the pen position, width, raster mode and pattern.
void QDGetPenState(PenState* state);
// Moves the pen to the saved position, sets the raster mode and pattern.
void QDSetPenState(const PenState* state);
// Sets the raster operation (an R2_ code) of the current DC.
void QDSetPenMode(i32 rop2);
// Selects a fill pattern (1-29; others become 4) as the port's brush.
void QDPenPat(i32 pattern);
// Selects a pen of a type and width (at most 4) in the foreground colour.
void QDSetPenStyle(i32 penType, i32 width);
// Does nothing: the width is set by QDSetPenStyle.
void QDPenSize(i32 width, i32 height);
// Raster mode R2_COPYPEN, pattern 1, pen type 1 of width 1.
void QDPenNormal();
// The line style of a pen.
i16 PenToLineStyle(i16 penType, i16 width);
// The pen of a line style; styles outside 1-10 write nothing.
void LineStyleToPen(i32 lineStyle, i16* penType, i16* width);
// The foreground colour.
void QDGetForeColor(u32* rgb);
// Sets the foreground colour: brush, pen and text colour follow it.
void QDRGBForeColor(const u32* rgb);
// Sets the background colour of the current DC.
void QDRGBBackColor(const u32* rgb);
// The pen position.
void QDGetPen(Point* pt);
