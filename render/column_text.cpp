/*
 * Shortens a text in place to the room between two dialog items, and leaves it alone if an item or
 * its window rectangle cannot be had.
 */
#include "render/column_text.h"

#include <string.h>

#include "toolbox/drawing/draw_text.h"
#include "toolbox/text/fit_text.h"

void FitTextToColumn(HWND dialog, i16 itemA, i16 itemB, char* text) {
  RECT a, b;
  HWND wa = GetDlgItem(dialog, itemA), wb = GetDlgItem(dialog, itemB);
  if (!text || !wa || !wb || !GetWindowRect(wa, &a) || !GetWindowRect(wb, &b)) return;
  i32 room = b.left - a.left - 2;
  if (room < 0) room = 0;
  if (QDTextWidth(text) > room) FitTextToWidth(text, (i16)room, (i32)strlen(text) + 1);
}
