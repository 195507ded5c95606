/*
 * Translates between positions in the active dialog's box of face names and font numbers. Both
 * directions read an item's text and have QDGetFNum turn it into a number. The box is looked up
 * afresh on each call, and without an active window the answer is 0.
 */
#include "render/font_combo.h"

#include <windows.h>

#include "toolbox/drawing/port_fonts.h"

namespace {

HWND FontCombo() {
  HWND active = GetActiveWindow();
  return active ? GetDlgItem(active, kFontComboItem) : 0;
}

bool ItemFontNumber(HWND combo, i32 item, i16* number) {
  *number = 0;
  LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, (WPARAM)item, 0);
  // The length leaves out the terminator, so 127 characters still fit the 128-byte buffer and 128
  // are refused.
  if (length == CB_ERR || length >= LF_FACESIZE * 4) return false;
  char face[LF_FACESIZE * 4];
  if (SendMessageA(combo, CB_GETLBTEXT, (WPARAM)item, (LPARAM)face) == CB_ERR) return false;
  QDGetFNum(face, number);
  return true;
}

}  // namespace

i16 GetFontComboItem(i16 n) {
  HWND combo = FontCombo();
  i16 number = 0;
  if (combo && n >= 1) ItemFontNumber(combo, n - 1, &number);
  return number;
}

i16 FindFontComboItem(i16 fontNumber) {
  HWND combo = FontCombo();
  if (!combo) return 0;
  // The walk covers the box's own items, so every face in it can be found.
  LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (i32 i = 0; count != CB_ERR && i < (i32)count; ++i) {
    i16 number = 0;
    if (ItemFontNumber(combo, i, &number) && number == fontNumber) return (i16)(i + 1);
  }
  return 0;
}
