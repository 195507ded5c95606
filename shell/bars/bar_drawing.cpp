/*
 * Draws the contents of the info bar and the message bar from left to right, with a pen position x
 * that the mark and text helpers move past what they drew. The field edges reached this way are
 * kept in gFields, where the pop-up menu code reads them to tell which field was clicked, so they
 * describe the last drawing and not the current settings. PaintInfoBar and PaintMessageBar do a
 * full repaint. The text helpers rely on the caller to have set baseline alignment and a font.
 */
#include "shell/bars/bar_drawing.h"

#include <cstdio>
#include <cstring>

#include "render/draw_progress.h"
#include "render/latlong_text.h"
#include "render/scale_text.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Where the last drawing put the fields' edges, for the pop-up menus.
struct BarFieldsRec {
  i16 markedFieldEnd;
  i16 infoBarSeparators[2];
};

BarFieldsRec gFields = {0, {0, 0}};

// Selects a numbered font at size 11 for the rest of the drawing; the
// caller deletes the returned font after deselecting it.
HFONT SelectBarFont(HDC dc, intptr_t fontNumber) {
  // When no font can be made, null comes back and the device context keeps the font it had, so
  // callers test the result before deleting it.
  LOGFONTA lf;
  FillPortLogFont(fontNumber, 11, 0, 0, &lf);
  HFONT font = CreateFontIndirectA(&lf);
  if (font) SelectObject(dc, font);
  return font;
}

// Draws the text with its baseline at y and moves x past it.
void DrawTextAt(HDC dc, i32* x, i32 y, const char* text) {
  i32 n = (i32)std::strlen(text);
  // An empty text leaves x alone, so optional parts such as the incomplete marker can be passed
  // without a test.
  if (n == 0) return;
  TextOutA(dc, *x, y, text, n);
  // The width is measured with the font now selected, so the bar font has to be selected before
  // the call.
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, text, n, &size);
  *x += size.cx;
}

// LineTo leaves out its end point, so the pixel at y1 is not drawn.
void DrawVerticalLine(HDC dc, i32 x, i32 y0, i32 y1) {
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, x, y0, nullptr);
  LineTo(dc, x, y1);
  SelectObject(dc, old);
}

void FillBackground(HDC dc, RECT r) {
  HBRUSH brush = CreateSolidBrush(BarBackgroundColor());
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

// Read-only views of gFields: readers see the latest noted values, and changes go through the two
// Note functions.
const i16& MarkedFieldEnd = gFields.markedFieldEnd;
i16 const (&InfoBarSeparators)[2] = gFields.infoBarSeparators;

void NoteMarkedFieldEnd(i16 x) { gFields.markedFieldEnd = x; }

void NoteInfoBarSeparators(i16 x1, i16 x2) {
  gFields.infoBarSeparators[0] = x1;
  gFields.infoBarSeparators[1] = x2;
}

COLORREF BarBackgroundColor() { return GetSysColor(COLOR_BTNFACE); }

void DrawPopupMark(HDC dc, i32* x, i32 y) {
  HBITMAP mark = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kBitmapPopupMark));
  if (mark) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, mark);
    // SRCAND leaves the bar's colour wherever the bitmap is white. Drawing the mark again at the
    // same place changes nothing.
    BitBlt(dc, *x, y - 9, 10, 10, source, 0, 0, SRCAND);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(mark);
  }
  *x += 15;
}

// Draws at most two fields, the marked point and then the message, each with its own font and
// pop-up mark. The device context is saved and restored around the work, so the caller's font,
// colours and alignment survive.
void DrawMessageLine(HDC dc, RECT bar, const char* text) {
  int saved = SaveDC(dc);
  RECT fill = bar;
  // The top row is left unfilled: it belongs to the edge line that PaintMessageBar draws.
  fill.top += 1;
  FillBackground(dc, fill);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  SetTextColor(dc, RGB(0, 0, 0));
  i32 x = bar.left + 5, y = bar.bottom - 5;
  HFONT courier = nullptr, times = nullptr;
  if (gSettings.MarkedPointShown) {
    // The marked-point field sits one pixel higher than the message; y is put back after it.
    y -= 1;
    courier = SelectBarFont(dc, 4);
    DrawPopupMark(dc, &x, y);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, BarBackgroundColor());
    char latitude[32], longitude[32], field[128];
    FormatLatLong(gSettings.MarkedPoint.x, gSettings.MarkedPoint.y, latitude, longitude);
    std::snprintf(field, sizeof field, "%s%s %s", GetMessageString(kMsgMarkedPointLabel, nullptr), latitude, longitude);
    DrawTextAt(dc, &x, y, field);
    SetBkColor(dc, RGB(255, 255, 255));
    x += 5;
    // The edge is noted only while the field is shown. Otherwise the old value stays, so readers
    // must test MarkedPointShown before using it.
    NoteMarkedFieldEnd((i16)x);
    // With bar.bottom at 20, y is 14 here, so the line runs from row 19, the bar's last, upwards
    // to row -7; the part above the bar is clipped.
    DrawVerticalLine(dc, x, y + 5, y - 22);
    x += 10;
    y += 1;
  }
  times = SelectBarFont(dc, 20);
  if (courier) DeleteObject(courier);
  DrawPopupMark(dc, &x, y);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, BarBackgroundColor());
  DrawTextAt(dc, &x, y, DrawIncompleteMarker());
  if (text) DrawTextAt(dc, &x, y, text);
  // Restoring puts the caller's font back first, so the font made here is no longer selected when
  // it is deleted.
  RestoreDC(dc, saved);
  if (times) DeleteObject(times);
}

// Changes the background mode and colour and leaves the system font selected, without saving the
// device context; both callers wrap it in SaveDC and RestoreDC.
void DrawInfoPointAt(HDC dc, i32* x, i32 baseline, const Point* where) {
  WPoint world = FocusPoint;
  i16 label = 131;
  if (where) {
    world = ScreenToWorldPoint(*where);
    label = 130;
  }
  char latitude[32], longitude[32], text[160];
  FormatLatLong(world.x, world.y, latitude, longitude);
  std::snprintf(text, sizeof text, "%s: %s %s", GetMessageString(label, nullptr), latitude, longitude);
  DrawPopupMark(dc, x, baseline);
  HFONT font = SelectBarFont(dc, 4);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, BarBackgroundColor());
  DrawTextAt(dc, x, baseline, text);
  SetBkColor(dc, RGB(255, 255, 255));
  // The stock font takes the place of the bar font so that the latter can be deleted.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  if (font) DeleteObject(font);
}

// A scale text longer than outSize - 1 characters is cut and still ends in a zero.
void GetInfoScaleText(char* out, i32 outSize) {
  char text[128];
  FormatScaleText(text, gSettings.ScaleDisplayMode, GetMapScale());
  std::snprintf(out, (size_t)outSize, "%s", text);
}

void DrawInfoBarFields(HDC dc, i16 gap, i16 bottom, i32 query, i16* x1, i16* x2) {
  // A query draws nothing and does not touch dc; it answers with the edges of the last drawing.
  if (query) {
    if (x1) *x1 = InfoBarSeparators[0];
    if (x2) *x2 = InfoBarSeparators[1];
    return;
  }
  int saved = SaveDC(dc);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  SetTextColor(dc, RGB(0, 0, 0));
  i32 x = 5, y = 14;
  DrawInfoPointAt(dc, &x, y, nullptr);
  HFONT font = SelectBarFont(dc, 4);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, BarBackgroundColor());
  x += gap;
  // The gap stands on both sides of each separator. With gap 10, a point text 200 pixels wide and
  // a scale text 100 wide, the first separator is at 5 + 15 + 200 + 10 = 230 and the second at 230
  // + 10 + 15 + 100 + 10 = 365.
  i16 first = (i16)x;
  DrawVerticalLine(dc, x, 0, bottom);
  x += gap;
  char scale[128];
  GetInfoScaleText(scale, sizeof scale);
  DrawPopupMark(dc, &x, y);
  DrawTextAt(dc, &x, y, scale);
  x += gap;
  NoteInfoBarSeparators(first, (i16)x);
  DrawVerticalLine(dc, x, 0, bottom);
  x += gap;
  // The mark is drawn even when no reference view is shown, because the field's menu opens then
  // too.
  DrawPopupMark(dc, &x, y);
  if (gSettings.RefViewShown) {
    char ref[128];
    std::snprintf(ref, sizeof ref, "%s%s, %s", GetMessageString(kMsgReferenceLabel, nullptr), gSettings.ReferenceView.viewName,
                  gSettings.ReferenceView.mapName);
    DrawTextAt(dc, &x, y, ref);
  }
  SetBkColor(dc, RGB(255, 255, 255));
  RestoreDC(dc, saved);
  if (font) DeleteObject(font);
  if (x1) *x1 = InfoBarSeparators[0];
  if (x2) *x2 = InfoBarSeparators[1];
}

void PaintInfoBar(HDC dc, RECT area) {
  FillBackground(dc, area);
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, area.left, area.top, nullptr);
  LineTo(dc, area.right, area.top);
  // The last row inside the area is bottom - 1; a line at bottom would fall outside it.
  MoveToEx(dc, area.left, area.bottom - 1, nullptr);
  LineTo(dc, area.right, area.bottom - 1);
  SelectObject(dc, old);
  if (UserReady) DrawInfoBarFields(dc, 10, (i16)area.bottom, 0, nullptr, nullptr);
}

void PaintMessageBar(HDC dc, RECT area) {
  DrawMessageLine(dc, area, LastMessageText());
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, area.left, area.top, nullptr);
  LineTo(dc, area.right, area.top);
  SelectObject(dc, old);
}
