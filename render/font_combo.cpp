#include "render/font_combo.h"

#include <windows.h>

#include "toolbox/port_fonts.h"

namespace {

HWND FontCombo() {
    HWND active = GetActiveWindow();
    return active ? GetDlgItem(active, kFontComboItem) : 0;
}

bool ItemFontNumber(HWND combo, int32_t item, int16_t* number) {
    *number = 0;
    LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, (WPARAM)item, 0);
    if (length == CB_ERR || length >= LF_FACESIZE * 4) return false;
    char face[LF_FACESIZE * 4];
    if (SendMessageA(combo, CB_GETLBTEXT, (WPARAM)item, (LPARAM)face) == CB_ERR) return false;
    QDGetFNum(face, number);
    return true;
}

}  // namespace

int16_t GetFontComboItem(int16_t n) {
    HWND combo = FontCombo();
    int16_t number = 0;
    if (combo && n >= 1) ItemFontNumber(combo, n - 1, &number);
    return number;
}

int16_t FindFontComboItem(int16_t fontNumber) {
    HWND combo = FontCombo();
    if (!combo) return 0;
    // The walk covers the box's own items, so every face in it can be found.
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int32_t i = 0; count != CB_ERR && i < (int32_t)count; ++i) {
        int16_t number = 0;
        if (ItemFontNumber(combo, i, &number) && number == fontNumber) return (int16_t)(i + 1);
    }
    return 0;
}
