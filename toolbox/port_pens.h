// The port's pen position and raster mode, its fill pattern, pen type and
// width, the program's line styles and the foreground and background
// colours. Each call turns a change into one GDI brush or pen.
#pragma once
#include <windows.h>
#include <cstdint>

#include "toolbox/qd_geometry.h"

// A saved pen: position, width (twice), raster mode and pattern number.
struct PenState {
  int16_t penV;
  int16_t penH;
  int16_t widthH;
  int16_t widthV;
  int16_t rasterMode;
  int16_t pattern;
};

constexpr int32_t kPatternCount = 29;
constexpr int32_t kColorCount = 17;  // 16 colours and the custom colour

// The program's colours, indexes 1-16 in the order of the Color menu;
// index 17 holds the custom colour, index 0 none.
extern uint32_t ColorTable[kColorCount + 1];

// The eight rows of a pattern (2-29), from the print table for 6-10 when
// printing is set; false for the solid pattern 1 and numbers outside 1-29.
bool GetPatternRows(int32_t pattern, int32_t printing, uint8_t rows[8]);
// The Windows pen style and width for a pen type and asked width.
void PenTypeToWinPen(int32_t penType, int32_t width, int32_t* style, int32_t* winWidth);

// Saves the pen position, width, raster mode and pattern.
void QDGetPenState(PenState* state);
// Moves the pen to the saved position, sets the raster mode and pattern.
void QDSetPenState(const PenState* state);
// Sets the raster operation (an R2_ code) of the current DC.
void QDSetPenMode(int32_t rop2);
// Selects a fill pattern (1-29; others become 4) as the port's brush.
void QDPenPat(int32_t pattern);
// Selects a pen of a type and width (at most 4) in the foreground colour.
void QDSetPenStyle(int32_t penType, int32_t width);
// Does nothing: the width is set by QDSetPenStyle.
void QDPenSize(int32_t width, int32_t height);
// Raster mode R2_COPYPEN, pattern 1, pen type 1 of width 1.
void QDPenNormal();
// The line style of a pen.
int16_t PenToLineStyle(int16_t penType, int16_t width);
// The pen of a line style; styles outside 1-10 write nothing.
void LineStyleToPen(int32_t lineStyle, int16_t* penType, int16_t* width);
// The foreground colour.
void QDGetForeColor(uint32_t* rgb);
// Sets the foreground colour: brush, pen and text colour follow it.
void QDRGBForeColor(const uint32_t* rgb);
// Sets the background colour of the current DC.
void QDRGBBackColor(const uint32_t* rgb);
// The pen position.
void QDGetPen(Point* pt);
