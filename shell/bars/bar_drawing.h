// The drawing of the two bars' contents into a device context: the
// pop-up marker, the message line with its marked-point field, and the
// info bar's point, scale and reference fields.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The fields' edges the pop-up menus need, as the last drawing left them;
// the drawing notes them through the two functions below.
extern const i16& MarkedFieldEnd;
extern i16 const (&InfoBarSeparators)[2];
void NoteMarkedFieldEnd(i16 x);
void NoteInfoBarSeparators(i16 x1, i16 x2);

// The bars' background: the 3-D face colour.
COLORREF BarBackgroundColor();
// Bitmap 150, ANDed at (x, y - 9)..(x + 10, y + 1); x moves 15 right.
void DrawPopupMark(HDC dc, i32* x, i32 y);
// The message line for a bar rectangle: the marked-point field while the
// marked point is shown, "[DRAW INCOMPLETE] " while a drawing is
// incomplete, then the text. Sets MarkedFieldEnd.
void DrawMessageLine(HDC dc, RECT bar, const char* text);
// The point line of the info bar from the pen (x, baseline): "Mouse Pt"
// for a screen point, "Focus Pt" without one; x moves past it.
void DrawInfoPointAt(HDC dc, i32* x, i32 baseline, const Point* where);
// The info bar's fields; with query only InfoBarSeparators is given back.
void DrawInfoBarFields(HDC dc, i16 gap, i16 bottom, i32 query, i16* x1, i16* x2);
// The info bar: background, edge lines and, while the user is ready, the fields.
void PaintInfoBar(HDC dc, RECT area);
// The message bar: the remembered line and the line along its top edge.
void PaintMessageBar(HDC dc, RECT area);
// The text of the info bar's scale field.
void GetInfoScaleText(char* out, i32 outSize);
