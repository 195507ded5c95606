#include "render/column_text.h"

#include <string.h>

#include "toolbox/draw_text.h"
#include "toolbox/fit_text.h"

void FitTextToColumn(HWND dialog, int16_t itemA, int16_t itemB, char* text) {
    RECT a, b;
    HWND wa = GetDlgItem(dialog, itemA), wb = GetDlgItem(dialog, itemB);
    if (!text || !wa || !wb || !GetWindowRect(wa, &a) || !GetWindowRect(wb, &b)) return;
    int32_t room = b.left - a.left - 2;
    if (room < 0) room = 0;
    if (QDTextWidth(text) > room) FitTextToWidth(text, (int16_t)room, (int32_t)strlen(text) + 1);
}
