// The Preferences dialog (100): six pages of display preferences kept in
// the settings block, behind a row of tabs. OK stores every page at once
// and redraws the map and its boxes; Cancel stores nothing.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// Runs the dialog on PreferencesPage (9-14; any other value opens page 9).
// 0 after OK or Cancel, -1 when the dialog could not run, 3 when the layer
// copy behind the legend list cannot be made (the dialog does not open).
i16 PreferencesDialog();

// The dialog's init and item-hit callbacks.
i16 PDInit(HWND dialog, void* data);
i16 PDClick(HWND dialog, i32 itemWord, i32 extra, void* data);

// The text of the second scale-format radio for a unit: "1 in = N mi",
// "1 cm = N km" (out at least 64 bytes).
void FormatScaleUnitChoice(i16 unit, char* out);
