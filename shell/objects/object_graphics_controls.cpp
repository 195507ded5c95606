/*
 * Moves an object's graphic values between the settings dialog's controls and the ObjectGraphics
 * array of its working copy. ShowObjectGraphics fills the controls and ReadObjectGraphics collects
 * them again; both pick the set of controls by the dialog number rounded down to a hundred. The
 * chosen point symbol is held by a check mark in the main window's Symbol submenu, which is state
 * outside the dialog, so ClearObjectGraphicsChecks has to remove it after the run. A custom colour
 * lives in colourWord beside the palette number, and ObjectColorChoice decides which of the two
 * the pop-up shows.
 */
#include "shell/objects/object_graphics_controls.h"

#include <algorithm>
#include <cstring>

#include "render/font_combo.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/commands/idle_step.h"
#include "shell/shell_state.h"
#include "shell/objects/object_edit.h"
#include "shell/controls/small_controls.h"
#include "store/records/object_colour.h"
#include "store/tables/layer_table.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr int kSymbolMenuPosition = kColorMenuPosition + 3;

// Integer division folds the variants of a dialog onto one base number: 1201 becomes 1200 and 1401
// becomes 1400.
i32 DialogBase(const ObjectEdit& e) { return e.dialogNumber / 100 * 100; }

// The palette colour number of the pop-up's choice, unless it is "Other...".
void ReadColorChoice(HWND dialog, ObjectEdit& e) {
  i16 choice = GetPopupValue(dialog, kObjectSettingsColor);
  // For "Other..." the number stays as it is, which after a pick is the nearest palette colour
  // stored by ObjectColorClick.
  if (choice >= 1 && choice < kOtherColorChoice) e.graphics.v[kGraphicsColor] = ColorIndexToNum(choice);
}

// Adds each face whose font number the program knows, once.
int CALLBACK AddKnownFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM data) {
  i16 number = 0;
  QDGetFNum(lf->lfFaceName, &number);
  HWND box = (HWND)data;
  // A negative answer to the search means that the face is not in the list yet; starting at -1
  // searches all the rows.
  if (number != 0 && number != -1 && SendMessageA(box, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)lf->lfFaceName) < 0)
    SendMessageA(box, CB_ADDSTRING, 0, (LPARAM)lf->lfFaceName);
  // A nonzero result keeps the enumeration going, also after a face that was passed over.
  return 1;
}

void FillFontCombo(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kTextSettingsFont);
  // A list that already has rows is left alone, because ShowObjectGraphics runs again when a new
  // object changes its layer.
  if (!combo || SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0) return;
  HDC dc = GetDC(dialog);
  EnumFontFamiliesA(dc, nullptr, AddKnownFace, (LPARAM)combo);
  ReleaseDC(dialog, dc);
}

void SetSymbolPreview(HWND dialog, i16 symbol) {
  HWND preview = GetDlgItem(dialog, kPointSettingsSymbolPreview);
  if (!preview) return;
  // Only the low byte of the code is stored, so -1 reaches the preview as 255. Storing it repaints
  // nothing, hence the invalidation after it.
  SetWindowLongPtrA(preview, kSymbolCodeSlot, (LONG_PTR)(u8)symbol);
  InvalidateRect(preview, nullptr, TRUE);
}

}  // namespace

HMENU ObjectSymbolMenu() {
  HMENU bar = MainWindow ? GetMenu(MainWindow) : nullptr;
  HMENU objects = bar ? GetSubMenu(bar, kObjectsMenuPosition) : nullptr;
  return objects ? GetSubMenu(objects, kSymbolMenuPosition) : nullptr;
}

// An item's position in the submenu is its symbol code. Position 0 is the first, so -1 matches no
// item and the loop clears every mark.
void CheckObjectSymbol(i16 symbol) {
  HMENU menu = ObjectSymbolMenu();
  if (!menu) return;
  for (i32 i = 0, n = GetMenuItemCount(menu); i < n; ++i)
    CheckMenuItem(menu, (UINT)i, MF_BYPOSITION | (i == symbol ? MF_CHECKED : MF_UNCHECKED));
}

// The -1 returned without a menu bar or a mark tells ReadObjectGraphics to keep the symbol in the
// working copy.
i16 CheckedObjectSymbol() {
  HMENU menu = ObjectSymbolMenu();
  if (!menu) return -1;
  for (i32 i = 0, n = GetMenuItemCount(menu); i < n; ++i)
    if (GetMenuState(menu, (UINT)i, MF_BYPOSITION) & MF_CHECKED) return (i16)i;
  return -1;
}

void ChooseObjectSymbol(HWND dialog, ObjectEdit& e, i32 command) {
  // The command kFirstSymbolCommand + 65 gives symbol 65.
  i16 symbol = (i16)(command - kFirstSymbolCommand);
  CheckObjectSymbol(symbol);
  // Without a menu bar (a batch run) the choice is kept in the working copy itself.
  e.graphics.v[kGraphicsSymbol] = symbol;
  SetSymbolPreview(dialog, symbol);
}

void ClearObjectGraphicsChecks(const ObjectEdit& e) {
  if (e.type == kObjectPoint) CheckObjectSymbol(-1);
  HMENU bar = MainWindow ? GetMenu(MainWindow) : nullptr;
  if (!bar) return;
  HMENU objects = GetSubMenu(bar, kObjectsMenuPosition);
  // The four submenus start at kColorMenuPosition, so k = 3 is the Symbol submenu. One that does
  // not exist counts as having no items.
  for (int k = 0; objects && k < 4; ++k) {
    HMENU menu = GetSubMenu(objects, kColorMenuPosition + k);
    for (i32 i = 0, n = menu ? GetMenuItemCount(menu) : 0; i < n; ++i)
      CheckMenuItem(menu, (UINT)i, MF_BYPOSITION | MF_UNCHECKED);
  }
}

i16 ObjectColorChoice(const ObjectEdit& e) {
  u32 word = e.colourWord;
  // Both bits are needed: a word that holds a colour but is not in use falls through to the
  // palette number.
  if ((word & kColourWordHasColour) && (word & kColourWordInUse)) return kOtherColorChoice;
  return ColorNumToIndex(e.graphics.v[kGraphicsColor]);
}

void ObjectColorClick(HWND dialog, ObjectEdit& e) {
  if (GetPopupValue(dialog, kObjectSettingsColor) != kOtherColorChoice) {
    // Only the word is settled here. The palette number itself is read from the pop-up by
    // ReadColorChoice at OK.
    e.colourWord = ClearColourWordInUse(e.colourWord);
    return;
  }
  COLORREF picked = 0;
  if (PickColor(e.pickerColour, dialog, &picked)) {
    e.pickerColour = picked;
    e.colourWord = EncodeObjectRGB(picked);
    // The nearest palette colour is stored too, so the array holds a usable number beside the
    // custom colour.
    e.graphics.v[kGraphicsColor] = ColorIndexToNum(NearestPaletteColor(picked));
  }
  // After a cancelled picker the pop-up still reads "Other...", so it is set back to what the
  // working copy holds.
  SetPopupValue(dialog, kObjectSettingsColor, ObjectColorChoice(e));
}

void ShowObjectGraphics(HWND dialog, ObjectEdit& e) {
  const ObjectGraphics& g = e.graphics;
  switch (DialogBase(e)) {
    case kTextSettingsDialog: {
      SetPopupValue(dialog, kObjectSettingsColor, ObjectColorChoice(e));
      FillFontCombo(dialog);
      i16 line = FindFontComboItem(g.v[kGraphicsFont]);
      SendDlgItemMessageA(dialog, kTextSettingsFont, CB_SETCURSEL, (WPARAM)((line ? line : 1) - 1), 0);
      // The clamp keeps a stored value outside the pop-up's rows from selecting nothing: 0 shows
      // row 1 and 9 shows row 6.
      SetPopupValue(dialog, kTextSettingsStyle, std::clamp<i16>(g.v[kGraphicsTextStyle], 1, 6));
      SetItemValue(dialog, kTextSettingsFrame, g.v[kGraphicsFrame] ? 1 : 0);
      break;
    }
    case kPictureSettingsDialog:
      SetDialogItemCString(dialog, kPictureSettingsFile, e.pictureFile);
      SetItemValue(dialog, kPictureSettingsFrame, g.v[kGraphicsFrame] ? 1 : 0);
      break;
    case kPointSettingsDialog:
      SetPopupValue(dialog, kObjectSettingsColor, ObjectColorChoice(e));
      SetPopupValue(dialog, kPointSettingsDotSize, std::clamp<i16>(g.v[kGraphicsSize], 1, 6));
      CheckObjectSymbol(g.v[kGraphicsSymbol]);
      SetSymbolPreview(dialog, g.v[kGraphicsSymbol]);
      break;
    default: {
      SetPopupValue(dialog, kObjectSettingsColor, ObjectColorChoice(e));
      SetPopupValue(dialog, kObjectSettingsWidth, std::clamp<i16>(g.v[kGraphicsSize], 1, 6));
      SetPopupValue(dialog, kObjectSettingsLineStyle, PenToLineStyle(g.v[kGraphicsLineStyle], g.v[kGraphicsSize]));
      // The polygon text stands for every type that the tests below do not name.
      i16 message = kMsgPolygon;
      if (e.type == kObjectRect)
        message = kMsgRectangle;
      else if (e.type == kObjectCircle)
        message = kMsgCircle;
      else if (e.type == kObjectPolyline)
        message = kMsgPolyline;
      // A polyline has no inside to fill, so its fill items are hidden and ReadObjectGraphics
      // leaves its stored fill untouched.
      if (e.type == kObjectPolyline) {
        HideDItem(dialog, kObjectSettingsFillLabel);
        HideDItem(dialog, kObjectSettingsFill);
      } else {
        SetPopupValue(dialog, kObjectSettingsFill, std::clamp<i16>(g.v[kGraphicsFill], 1, 10));
      }
      SetDialogItemCString(dialog, kObjectSettingsTypeName, GetMessageString(message, nullptr));
      break;
    }
  }
}

void ReadObjectGraphics(HWND dialog, ObjectEdit& e) {
  // This copy is taken before any control is read, so that the end of the function can tell
  // whether the reading changed something.
  const ObjectGraphics kept = e.graphics;
  ObjectGraphics& g = e.graphics;
  switch (DialogBase(e)) {
    case kTextSettingsDialog: {
      ReadColorChoice(dialog, e);
      LRESULT line = SendDlgItemMessageA(dialog, kTextSettingsFont, CB_GETCURSEL, 0, 0);
      if (line != CB_ERR) {
        // The combo's row counts from 0 and the font line from 1. A font number of 0 leaves the
        // old font in place.
        i16 number = GetFontComboItem((i16)(line + 1));
        if (number) g.v[kGraphicsFont] = number;
      }
      i16 style = GetPopupValue(dialog, kTextSettingsStyle);
      // A pop-up value of 0 means no choice here and in the cases below, and the stored value
      // survives it.
      if (style) g.v[kGraphicsTextStyle] = style;
      g.v[kGraphicsFrame] = GetItemValue(dialog, kTextSettingsFrame) ? 1 : 0;
      break;
    }
    case kPictureSettingsDialog: g.v[kGraphicsFrame] = GetItemValue(dialog, kPictureSettingsFrame) ? 1 : 0; break;
    case kPointSettingsDialog: {
      ReadColorChoice(dialog, e);
      i16 size = GetPopupValue(dialog, kPointSettingsDotSize);
      if (size) g.v[kGraphicsSize] = size;
      i16 symbol = CheckedObjectSymbol();
      if (symbol >= 0) g.v[kGraphicsSymbol] = symbol;
      break;
    }
    default: {
      ReadColorChoice(dialog, e);
      i16 style = GetPopupValue(dialog, kObjectSettingsLineStyle);
      if (style) {
        // One line style row sets both the pen pattern and the pen size, so both are passed by
        // address.
        LineStyleToPen(style, &g.v[kGraphicsLineStyle], &g.v[kGraphicsSize]);
      }
      i16 fill = GetPopupValue(dialog, kObjectSettingsFill);
      if (e.type != kObjectPolyline && fill) g.v[kGraphicsFill] = fill;
      break;
    }
  }
  // The colour word is compared with its opening value and not with the copy above, because
  // ObjectColorClick changes it while the dialog is open, long before this function runs.
  if (IsLayerGraphicsOverride(e.ref.layerID) &&
      (memcmp(&kept, &g, sizeof g) != 0 || e.colourWord != e.openingColourWord))
    NoteAlert(GetMessageString(kMsgGraphicsOverride, nullptr));
}
