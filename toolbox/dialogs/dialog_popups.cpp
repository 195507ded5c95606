/*
 * Keeps the choices of combo boxes in static table rows and carries them between rows and windows.
 * SetPopupTable selects the active table; InitPopups, called from the dialog's init callback, then
 * ties the rows with that dialog number to the window, and only after that can the other functions
 * find a row by window and item. SetPopupValue stores a choice and shows it, ReadPopup fetches the
 * user's line into the row, and GetPopupValue returns the stored number without asking the box.
 */
#include "toolbox/dialogs/dialog_popups.h"

#include "resources/resource.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/glue/system_glue.h"

namespace {

// Points at the caller's table without copying it, so the rows must outlive their use. gCount is 0
// whenever this is null, which keeps the loops off it.
PopupEntry* gTable = nullptr;
i16 gCount = 0;

PopupEntry* FindPopupEntry(HWND dialog, i16 item) {
  for (i16 i = 0; i < gCount; i++) {
    if (gTable[i].dialog == dialog && gTable[i].item == item) return &gTable[i];
  }
  return nullptr;
}

}  // namespace

void SetPopupTable(PopupEntry* table, i16 count) {
  gTable = table;
  gCount = table ? count : 0;
}

i32 FillPopupLines(HWND comboBox, i32 stringList) {
  i32 added = 0;
  // Line n lands at index n - 1 as long as the box starts empty and does not sort, and the stored
  // choices rely on that. List 162 reads strings 1, 2, ... of list 16200.
  for (i16 n = 1;; n++) {
    char line[kResourceStringSize];
    // The numbers are 16-bit, as the resource numbers are.
    if (GetIndStringQuiet(line, (i16)(stringList * 100), n) == 0) break;
    SendMessageA(comboBox, CB_ADDSTRING, 0, (LPARAM)line);
    added++;
  }
  return added;
}

void InitPopups(i32 dialogNumber, HWND dialog) {
  for (i16 i = 0; i < gCount; i++) {
    PopupEntry& row = gTable[i];
    if (row.dialogNumber != dialogNumber) continue;
    // Bound before UpdatePopup, which looks the row up by this window and would only beep
    // otherwise.
    row.dialog = dialog;
    UpdatePopup(dialog, (i16)row.item);
    HWND box = GetDlgItem(dialog, row.item);
    if (box) FillPopupLines(box, row.stringList);
    // Selected again now that the lines are there.
    if (box) SendMessageA(box, CB_SETCURSEL, (WPARAM)(row.choice - 1), 0);
  }
}

void UpdatePopup(HWND dialog, i16 item) {
  PopupEntry* row = FindPopupEntry(dialog, item);
  if (!row) {
    SysBeep(1);
    return;
  }
  EnableDialogItem(dialog, item, row->disabled ? 0 : 1);
  HWND box = GetDlgItem(dialog, item);
  // Choice 3 selects index 2; choice 0 gives -1, which clears the selection.
  if (box) SendMessageA(box, CB_SETCURSEL, (WPARAM)(row->choice - 1), 0);
}

void SetPopupValue(HWND dialog, i16 item, i16 choice) {
  PopupEntry* row = FindPopupEntry(dialog, item);
  if (!row) return;
  row->choice = choice;
  UpdatePopup(dialog, item);
}

i16 GetPopupValue(HWND dialog, i16 item) {
  PopupEntry* row = FindPopupEntry(dialog, item);
  return row ? row->choice : 0;
}

i32 ReadPopup(HWND dialog, i16 item, i32* out) {
  PopupEntry* row = FindPopupEntry(dialog, item);
  if (!row || row->disabled) {
    // A disabled row answers 0 but keeps its choice, so GetPopupValue still returns the old
    // number.
    if (out) *out = 0;
    return 0;
  }
  LRESULT line = SendDlgItemMessageA(dialog, item, CB_GETCURSEL, 0, 0);
  row->choice = (i16)(line == CB_ERR ? 0 : line + 1);
  if (out) *out = row->choice;
  return row->choice;
}

void DrawPopup(HWND dialog, i16 item) {}

#define POPUP(dialogNumber, item, label, list) \
  { dialogNumber, nullptr, item, label, list, 0, 1, 0, nullptr }
#define POPUP50(dialogNumber, item, label, list) \
  { dialogNumber, nullptr, item, label, list, 50, 1, 0, nullptr }
// Expands to two rows, so each use takes two places in its array.
#define LATLONG(dialogNumber) POPUP(dialogNumber, 14, 0, 163), POPUP(dialogNumber, 24, 0, 164)
// The view-only twins only show their hemispheres.
#define SHOWN(dialogNumber, item, list) \
  { dialogNumber, nullptr, item, 0, list, 0, 1, 1, nullptr }
#define LATLONG_SHOWN(dialogNumber) SHOWN(dialogNumber, 14, 163), SHOWN(dialogNumber, 24, 164)

namespace {

// The initializers follow the member order of PopupTablesRec, and the rows of objectSettings fill
// its 43 places exactly; a row added here needs the size in the struct raised too. Dialog 2500 has
// rows in two tables, and each table keeps its own choices for it.
PopupTablesRec gPopupTables = {
    {LATLONG(2500)},  // latLong
    {  // objectSettings
        POPUP(1200, 23, 22, 150),
        POPUP(1200, 25, 24, 151),
        POPUP(1200, 27, 26, 152),
        POPUP(1200, 29, 28, 153),
        POPUP(1201, 23, 22, 150),
        POPUP(1201, 25, 24, 151),
        POPUP(1201, 27, 26, 152),
        POPUP(1201, 29, 28, 153),
        POPUP(1300, 23, 22, 150),
        POPUP(1300, 25, 24, 149),
        POPUP50(1300, 27, 26, 173),
        POPUP(1301, 23, 22, 150),
        POPUP(1301, 25, 24, 149),
        POPUP50(1301, 27, 26, 173),
        POPUP(1400, 23, 22, 150),
        POPUP(1400, 25, 24, 154),
        POPUP(1400, 27, 26, 155),
        POPUP(1401, 23, 22, 150),
        POPUP(1401, 25, 24, 154),
        POPUP(1401, 27, 26, 155),
        POPUP(2000, 5, 0, 162),
        LATLONG(2500),
        LATLONG(2100),
        LATLONG_SHOWN(2101),
        LATLONG(2200),
        LATLONG_SHOWN(2201),
        LATLONG(2202),
        LATLONG_SHOWN(2203),
        LATLONG(2300),
        POPUP(2300, 34, 0, 165),
        POPUP(2300, 44, 0, 166),
        LATLONG_SHOWN(2301),
        SHOWN(2301, 34, 165),
        SHOWN(2301, 44, 166),
    },
    {POPUP(kEnvelopeDialog, kEnvelopeUnit, 0, 174)},  // newPolygon
    {POPUP(800, 9, 0, 160)},  // layerList
    {POPUP(100, 407, 406, 162), POPUP(100, 102, 101, 167)},  // preferences
    {  // searchCriteria
        POPUP(kSearchCriteriaDialog, kSearchCriteriaCriterion, 0, 170),
        POPUP(kSearchCriteriaDialog, kSearchCriteriaUnits, 0, 174),
        POPUP(kSearchCriteriaDialog, kSearchCriteriaReference, 0, 172),
        POPUP(kSearchCriteriaDialog, kSearchCriteriaLayersChoice, 0, 175),
        POPUP(kSearchCriteriaDialog, kSearchCriteriaMapsChoice, 0, 176),
        POPUP(kSearchCriteriaDialog, kSearchCriteriaMode, 0, 171),
        POPUP(kSearchCriteriaDialog, kSearchCriteriaLayerGroup, 0, 177),
    },
};

}  // namespace

const PopupTablesRec& PopupTables = gPopupTables;
PopupTablesRec& EditPopupTables() { return gPopupTables; }
