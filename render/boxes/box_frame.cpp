/*
 * Gives the floating boxes their common colours, frame, font and text placing. The drawing goes to
 * the current port or its DC, so the caller sets the port first. Colour, font and pen changes stay
 * in that port afterwards.
 */
#include "render/boxes/box_frame.h"

#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/text/decimal_text.h"

u32 GetBoxBackColor() {
  if (IsWindows95()) return GetSysColor(COLOR_BTNFACE);
  return IsNotWin32s() ? RGB(192, 192, 192) : RGB(255, 255, 255);
}

void SetBoxBackColor() {
  u32 colour = GetBoxBackColor();
  QDRGBBackColor(&colour);
}

void FillBoxBackground(Rect r) {
  HDC dc = QDCurrentDC();
  if (!dc) return;
  RECT wr;
  RectToWinRect(&r, &wr);
  HBRUSH brush = CreateSolidBrush(GetBoxBackColor());
  if (!brush) return;
  FillRect(dc, &wr, brush);
  DeleteObject(brush);
}

void DrawBoxFrame(Rect r, i32) {
  const u32 white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  QDRGBForeColor(&white);
  QDPaintRect(&r);
  QDPenNormal();
  QDRGBForeColor(&black);
  // A rect from 0 to 100 is framed at 0 to 99, then 1 to 98, then 2 to 97. The fore colour is left
  // black for what is drawn next.
  r.right -= 1;
  r.bottom -= 1;
  for (int i = 0; i < 3; ++i) {
    QDFrameRect(&r);
    QDInsetRect(&r, 1, 1);
  }
}

// At 96 dpi, 0.3 inch is 28.8 and gives 28 pixels.
i32 BoxInches(double inches) { return (i32)(GetOutputDPI() * inches); }

Rect BoxDrawingRect(Rect boxRect, i32 printing) {
  if (printing == kBoxInWindow) QDOffsetRect(&boxRect, (i16)-boxRect.left, (i16)-boxRect.top);
  return boxRect;
}

void SetBoxTextFont(i32 printing) {
  QDTextFont(printing == kBoxPrinted ? 20 : 3);
  QDTextSize(8);
}

void DrawBoxNumberText(const char* text, i32 h, i32 v) {
  QDMoveTo(ClampCoordinate(h), ClampCoordinate(v));
  DrawNumberString(text);
}

void DrawBoxText(const char* text, i32 h, i32 v) {
  QDMoveTo(ClampCoordinate(h), ClampCoordinate(v));
  QDDrawString(text);
}
