// Dialog pop-up menus: fixed choices of a dialog shown in combo boxes. Each
// pop-up is a row of a static table that names its dialog, item and string
// list; the lines are resource strings list x 100 + 1, + 2, ... up to the
// first missing or empty one, and the dialog code reads and sets the choice
// as a 1-based number kept in the row.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

struct PopupEntry {
  i32 dialogNumber;  // template number of the dialog that holds the pop-up
  HWND dialog;       // the running dialog, bound by InitPopups
  i32 item;          // the combo box
  i32 labelItem;     // the static text in front of it; 0 none
  i32 stringList;
  i16 reserved;        // not read here
  i16 choice;          // 1-based; 0 none
  i32 disabled;        // non-zero: disabled, and ReadPopup ignores it
  void* reservedProc;  // never called
};

// Makes the table active; dialog code calls it before running a dialog with pop-ups.
void SetPopupTable(PopupEntry* table, i16 count);
// The same for a whole table of PopupTablesRec, its count taken from its size.
template <int N>
void SetPopupTable(PopupEntry (&table)[N]) {
  SetPopupTable(table, (i16)N);
}
// Binds the dialog's rows, sets their enabled states and fills their combo
// boxes (once: the boxes are not emptied first). From the init callback.
void InitPopups(i32 dialogNumber, HWND dialog);
// Enables or disables the item by its row and selects line choice - 1;
// a beep when the window and item have no row.
void UpdatePopup(HWND dialog, i16 item);
// Stores and shows the choice; nothing without a row.
void SetPopupValue(HWND dialog, i16 item, i16 choice);
// The row's stored choice; 0 without a row.
i16 GetPopupValue(HWND dialog, i16 item);
// Reads the selected line into the row's choice (line + 1, 0 none) and
// returns it through out and as the result; 0 without a row or disabled.
i32 ReadPopup(HWND dialog, i16 item, i32* out);
// Does nothing: the combo box draws itself.
void DrawPopup(HWND dialog, i16 item);
// Adds the lines of the string list to a combo box; the number added.
i32 FillPopupLines(HWND comboBox, i32 stringList);

// The program's tables; their choices last from one run of a dialog to the next.
struct PopupTablesRec {
  PopupEntry latLong[2];          // "Go to Lat/Long" (2500)
  PopupEntry objectSettings[43];  // object settings and position dialogs
  PopupEntry newPolygon[1];       // Make New Polygon (6300)
  PopupEntry layerList[1];        // Layer List (800)
  PopupEntry preferences[2];      // Preferences (100)
  PopupEntry searchCriteria[7];   // Search Criteria (200)
};
// Read through PopupTables. A dialog takes its rows from EditPopupTables()
// to set their disabled flags and to hand them to SetPopupTable, after
// which the pop-up functions above keep the rows' windows and choices.
extern const PopupTablesRec& PopupTables;
PopupTablesRec& EditPopupTables();
