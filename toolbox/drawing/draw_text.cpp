/*
 * Measures text and draws it with its baseline at the port's pen. Drawing and width queries share
 * one measuring helper, so a drawn string moves the pen by exactly what QDTextWidth reports.
 * Without a DC the width is 0, unless a metafile is being recorded.
 */
#include "toolbox/drawing/draw_text.h"

#include <windows.h>

#include <cstring>

#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"

namespace {
i32 MeasureText(const char* text, size_t length) {
  if (IsRecordingMetafile) {
    // Ten characters at size 12 give 10 * 12 * 2 / 3 = 80.
    return static_cast<i32>(static_cast<i64>(length) * QDCurrentPortRecord()->textSize * 2 / 3);
  }
  HDC dc = QDCurrentDC();
  if (!dc || length == 0) return 0;
  SIZE size = {};
  if (!GetTextExtentPoint32A(dc, text, static_cast<int>(length), &size)) return 0;
  return size.cx;
}

void DrawTextAtPen(const char* text, size_t length, i32 advance) {
  PortRecord* p = QDCurrentPortRecord();
  if (p->dc && length > 0) {
    UINT oldAlign = SetTextAlign(p->dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    TextOutA(p->dc, p->penH, p->penV, text, static_cast<int>(length));
    SetTextAlign(p->dc, oldAlign);
  }
  // TextOutA left the position alone, so QDMoveTo now advances the DC's and the port's together.
  QDMoveTo(static_cast<i16>(p->penH + advance), p->penV);
}
}  // namespace

void QDDrawString(const char* text) {
  size_t length = std::strlen(text);
  DrawTextAtPen(text, length, MeasureText(text, length));
}

void QDDrawChar(char c) {
  if (c == 18) {
    PortRecord* p = QDCurrentPortRecord();
    i16 h = p->penH, v = p->penV;
    QDMove(0, -1);
    QDMove(0, -3);
    // The stroke runs down, then up; the second pass retraces it one pixel higher to thicken it.
    QDLine(3, 3);
    QDLine(8, -8);
    QDMove(-1, 0);
    QDLine(-7, 7);
    QDLine(-3, -3);
    QDMoveTo(static_cast<i16>(h + 10), v);
    return;
  }
  DrawTextAtPen(&c, 1, QDCharWidth(c));
}

i32 QDCharWidth(char c) {
  if (c == '\n') return 0;
  return MeasureText(&c, 1);
}

i32 QDTextWidth(const char* text) { return MeasureText(text, std::strlen(text)); }

i32 QDStringWidth(const unsigned char* str255) {
  return MeasureText(reinterpret_cast<const char*>(str255 + 1), str255[0]);
}

void QDGetFontInfo(FontInfo* info) {
  i32 s = QDCurrentPortRecord()->textSize;
  info->ascent = static_cast<i16>(2 * s / 3);
  info->descent = static_cast<i16>(2 * s / 9);
  info->widMax = static_cast<i16>(s + 2);
  // Leading takes the rounding remainder, so the three sum to s: 12 gives 8 + 2 + 2.
  info->leading = static_cast<i16>(s - 2 * s / 3 - 2 * s / 9);
}
