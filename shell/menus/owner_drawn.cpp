/*
 * Measures and paints owner-drawn items for both menus and dialog lists. DrawOwnerDrawnItem asks
 * OwnerDrawnItemKind to turn a control and item number into a kind and a menu command, prepares
 * the device context's font and colours, and passes the item to the drawing function of that kind.
 * Those functions rely on that prepared state, which is restored after them. Measuring looks at
 * the control and item number directly and uses the same system font, so text sizes agree with
 * what is painted.
 */
#include "shell/menus/owner_drawn.h"

#include <cstring>

#include "render/text_metrics.h"
#include "resources/resource.h"
#include "shell/controls/fill_patterns.h"
#include "shell/main_window.h"
#include "shell/menus/color_names.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"

// The extern declaration in the header gives this constant external linkage; without it a const at
// this level would be local to the file.
const u32 kTwoColorTable[2] = {RGB(255, 255, 255), RGB(0, 0, 0)};

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

int CheckWidth() { return GetSystemMetrics(SM_CXMENUCHECK); }

// Measures in the font now selected into dc, so the caller must have selected the font it will
// draw with.
int TextWidth(HDC dc, const char* text) {
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, text, (int)std::strlen(text), &size);
  return size.cx;
}

void FillSolid(HDC dc, RECT r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void FrameSolid(HDC dc, RECT r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

void DrawCheckMark(HDC dc, const RECT& item) { TextOutA(dc, item.left + 2, item.top, ">", 1); }

// For control 102 the command is a list index, 0 white and anything else black. Otherwise the
// first colour command maps to ColorTable entry 1, and a command outside the table gives black.
COLORREF ItemColor(i32 controlId, i32 command) {
  if (controlId == 102) return kTwoColorTable[command == 0 ? 0 : 1];
  i32 k = command - kCmdColorFirst + 1;
  return (k >= 1 && k <= kColorCount) ? ColorTable[k] : kBlack;
}

// Lays out check mark, swatch and name from left to right. With item.left 0, cw 16 and a gap of
// 32, the name starts at 48 and the swatch runs from 16 to 40. Only the part from the name to the
// right edge gets the background colour, so the highlight leaves the swatch and the check mark
// alone.
void DrawColorItem(HDC dc, const RECT& item, i32 controlId, i32 command, int cw) {
  int gap = TextWidth(dc, "XXX ");
  int x = item.left + cw + gap;
  char name[64];
  GetColorItemName(controlId, command, name, sizeof name);
  RECT behind = {x, item.top, item.right, item.bottom};
  ExtTextOutA(dc, x, item.top, ETO_OPAQUE, &behind, name, (UINT)std::strlen(name), nullptr);
  RECT swatch = {x - gap, item.top + 2, x - cw / 2, item.bottom - 2};
  FrameSolid(dc, swatch, kBlack);
  InflateRect(&swatch, -1, -1);
  FillSolid(dc, swatch, ItemColor(controlId, command));
}

void DrawThicknessItem(HDC dc, const RECT& item, i32 controlId, i32 command, int cw, COLORREF back) {
  FillSolid(dc, item, back);
  RECT r = {item.left + cw + cw / 2, item.top, item.right - (cw + cw / 2), item.bottom};
  i32 step = command - kCmdLineThicknessFirst;
  // Steps 0, 1, 2, 3 give heights of 1, 2, 4, 6 pixels. For an item from 0 to 16, step 2 puts the
  // bar from 6 to 10.
  int height = step == 0 ? 1 : step == 1 ? 2 : 2 * step;
  int middle = (item.top + item.bottom) / 2;
  RECT bar = {r.left, middle - height / 2, r.right, middle - height / 2 + height};
  // In this control the sample is a square as wide as the line is thick, centred in the item,
  // instead of a bar across it.
  if (controlId == 25) {
    int centre = (r.left + r.right) / 2;
    bar.left = centre - height / 2;
    bar.right = bar.left + height;
  }
  FillSolid(dc, bar, kBlack);
}

void DrawLineStyleItem(HDC dc, const RECT& item, i32 command, int cw, bool selected, COLORREF back) {
  // This fill also wipes the check mark drawn earlier; DrawOwnerDrawnItem draws it again
  // afterwards.
  FillSolid(dc, item, back);
  RECT r = {item.left + cw + cw / 2, item.top + 2, item.right - (cw + cw / 2), item.bottom - 2};
  COLORREF ink = selected ? gMainWindowFlags.highlightTextColor : kBlack;
  int middle = (r.top + r.bottom) / 2;
  if (command == kCmdLineStyleNone) {
    // No line: the stroked O says so.
    const char stroked[2] = {(char)0xD8, 0};
    int w = TextWidth(dc, stroked);
    TextOutA(dc, (item.left + item.right - w) / 2, item.top, stroked, 1);
    return;
  }
  if (command == kCmdLineStyleRailroad) {
    // Railroad: a rail and a cross tie every tenth of the width.
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, r.left, middle, nullptr);
    LineTo(dc, r.right, middle);
    int h = r.bottom - r.top, inset = h / 4, step = (r.right - r.left) / 10;
    // A sample narrower than ten pixels gives a step of 0, and the loop below would then never
    // advance.
    if (step < 1) step = 1;
    for (int x = r.left; x < r.right; x += step) {
      MoveToEx(dc, x, r.top + inset, nullptr);
      LineTo(dc, x, r.bottom - inset);
    }
    // The old pen goes back first, because a pen must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(pen);
    return;
  }
  // The solid style keeps these defaults. The dotted and dashed styles must stay at width 1, since
  // CreatePen draws them solid at greater widths. Their gaps are filled with the background
  // colour, as the caller has set the mode to OPAQUE.
  int style = PS_SOLID, width = 1;
  switch (command) {
    case kCmdLineStyleMedium: width = 2; break;
    case kCmdLineStyleThick: width = 3; break;
    case kCmdLineStyleHeavy: width = 4; break;
    case kCmdLineStyleDotted: style = PS_DOT; break;
    case kCmdLineStyleDashDotDot: style = PS_DASHDOTDOT; break;
    case kCmdLineStyleDashDot: style = PS_DASHDOT; break;
    case kCmdLineStyleDashed: style = PS_DASH; break;
    default: break;
  }
  HPEN pen = CreatePen(style, width, ink);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, r.left, middle, nullptr);
  LineTo(dc, r.right, middle);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawFillItem(HDC dc, const RECT& item, i32 command, int cw, bool selected, bool disabled) {
  // Samples keep their colours when selected; a white frame erases the
  // frame of an earlier selection.
  SetTextColor(dc, kBlack);
  SetBkColor(dc, kWhite);
  // A selected item gets a black frame, an enabled unselected one a white frame, and a disabled
  // unselected one none.
  if (selected || !disabled) FrameSolid(dc, item, selected ? kBlack : kWhite);
  RECT r = {item.left + cw + cw / 2, item.top + 2, item.right - (cw + cw / 2), item.bottom - 2};
  FrameSolid(dc, r, kBlack);
  InflateRect(&r, -1, -1);
  // Patterns are numbered from 0, so the first fill command draws pattern 0.
  FillRectWithPattern(dc, &r, command - kCmdFillPatternFirst);
}

void DrawSymbolItem(HDC dc, const RECT& item, i32 command, int cw, bool checked) {
  const char* face = SymbolFontName[0] ? SymbolFontName : kSymbolFontScreenFace;
  HFONT font = CreateFontA(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, face);
  // If the font cannot be created, old stays null and the character is drawn in the font the
  // caller selected.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  i32 code = command - kCmdSymbolFirst;
  // Codes below 32 are control characters and show as a blank; code 65 shows character 65 of the
  // symbol font.
  char c = code < 32 ? ' ' : (char)code;
  // ETO_OPAQUE fills the whole item with the background colour as it draws, so no separate fill is
  // needed.
  ExtTextOutA(dc, item.left + cw - 8, item.top, ETO_OPAQUE, &item, &c, 1, nullptr);
  if (old) SelectObject(dc, old);
  if (font) DeleteObject(font);
  // A checked symbol is marked by a red frame in place of the ">" used for the other kinds.
  if (checked) {
    RECT frame = {item.left + 7, item.top, item.right - 5, item.bottom};
    FrameSolid(dc, frame, RGB(255, 0, 0));
  }
}

}  // namespace

// For menus (control 0) the item id already is the command, and its range decides the kind. For
// dialog lists the control decides the kind and the index is added to that kind's first command,
// so index 2 of the fill list becomes kCmdFillPatternFirst + 2. An unknown control or id yields
// kOwnerDrawnNone, with the number passed through. command may be null.
OwnerDrawnKind OwnerDrawnItemKind(i32 controlId, i32 itemId, i32* command) {
  i32 c = itemId;
  OwnerDrawnKind kind = kOwnerDrawnNone;
  switch (controlId) {
    case 0:
      if (c >= kCmdColorFirst && c <= kCmdColorOther)
        kind = kOwnerDrawnColor;
      else if (c >= kCmdLineThicknessFirst && c <= kCmdLineThicknessLast)
        kind = kOwnerDrawnThickness;
      else if (c >= kCmdLineStyleSolid && c <= kCmdLineStyleRailroad)
        kind = kOwnerDrawnLineStyle;
      else if (c >= kCmdFillPatternFirst && c <= kCmdFillPatternLast)
        kind = kOwnerDrawnFill;
      else if (c >= kCmdSymbolFirst && c <= kCmdSymbolLast)
        kind = kOwnerDrawnSymbol;
      break;
    case kObjectSettingsColor: kind = kOwnerDrawnColor, c = kCmdColorFirst + itemId; break;
    // The index stays as it is: the name and colour lookups recognise this control and read 0 as
    // white, 1 as black.
    case kPrefsBackground: kind = kOwnerDrawnColor, c = itemId; break;
    case kObjectSettingsWidth: kind = kOwnerDrawnThickness, c = kCmdLineThicknessFirst + itemId; break;
    case kObjectSettingsLineStyle: kind = kOwnerDrawnLineStyle, c = kCmdLineStyleSolid + itemId; break;
    case kObjectSettingsFill: kind = kOwnerDrawnFill, c = kCmdFillPatternFirst + itemId; break;
    default: break;
  }
  if (command) *command = c;
  return kind;
}

LRESULT MeasureOwnerDrawnItem(WPARAM wParam, LPARAM lParam) {
  MEASUREITEMSTRUCT* m = (MEASUREITEMSTRUCT*)lParam;
  if (!m) return 0;
  // Symbol items have a fixed size, so they are answered before any text is measured.
  if (m->itemID >= kCmdSymbolFirst && m->itemID <= kCmdSymbolLast) {
    m->itemWidth = kSymbolItemWidth;
    m->itemHeight = kSymbolItemHeight;
    return 1;
  }
  i32 control = (i32)wParam;
  // The width comes from a fixed sample text, not from the name that will be drawn, so names set
  // by colors.txt do not change it.
  const char* sample = "XXXXXXXX";
  if (control == 102)
    sample = "XXX Green";
  else if (control == 23 || (control == 0 && m->itemID >= kCmdColorFirst && m->itemID <= kCmdColorOther))
    sample = "XXX Light Brown";
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, sample, (int)std::strlen(sample), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Adds room for the check mark column, which the drawing functions leave free at the left.
  m->itemWidth = (UINT)(size.cx + CheckWidth());
  m->itemHeight = (UINT)size.cy;
  return 1;
}

LRESULT DrawOwnerDrawnItem(WPARAM, LPARAM lParam) {
  DRAWITEMSTRUCT* d = (DRAWITEMSTRUCT*)lParam;
  if (!d) return 1;
  if (d->CtlType == ODT_BUTTON) return 0;  // the preferences dialog draws its own buttons
  // CtlID has no meaning for a menu item, so menus are given control 0, the value
  // OwnerDrawnItemKind expects for them.
  i32 control = d->CtlType == ODT_MENU ? 0 : (i32)d->CtlID;
  i32 command = 0;
  OwnerDrawnKind kind = OwnerDrawnItemKind(control, (i32)d->itemID, &command);
  if (kind == kOwnerDrawnNone) return 1;
  HDC dc = d->hDC;
  const RECT& item = d->rcItem;
  bool selected = (d->itemState & ODS_SELECTED) != 0;
  bool checked = (d->itemState & ODS_CHECKED) != 0;
  bool disabled = (d->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  int cw = CheckWidth();
  // Saves the font, colours and background mode, so that RestoreDC can undo whatever the drawing
  // functions set. Every path after this must reach that call.
  int saved = SaveDC(dc);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  COLORREF back = selected ? gMainWindowFlags.highlightColor : kWhite;
  SetTextColor(dc, selected ? gMainWindowFlags.highlightTextColor : kBlack);
  SetBkColor(dc, back);
  SetBkMode(dc, OPAQUE);
  if (checked && kind != kOwnerDrawnSymbol) DrawCheckMark(dc, item);
  switch (kind) {
    case kOwnerDrawnSymbol: DrawSymbolItem(dc, item, command, cw, checked); break;
    case kOwnerDrawnColor: DrawColorItem(dc, item, control, command, cw); break;
    case kOwnerDrawnThickness: DrawThicknessItem(dc, item, control, command, cw, back); break;
    case kOwnerDrawnLineStyle: DrawLineStyleItem(dc, item, command, cw, selected, back); break;
    case kOwnerDrawnFill: DrawFillItem(dc, item, command, cw, selected, disabled); break;
    default: break;
  }
  // These two kinds fill the whole item and so erase the first mark. Colour and fill items start
  // their samples to the right of it and keep it.
  if (checked && (kind == kOwnerDrawnThickness || kind == kOwnerDrawnLineStyle)) DrawCheckMark(dc, item);
  RestoreDC(dc, saved);
  return 1;
}
