// Menu command dispatch: every command number (main menu, accelerators,
// the Delete key, partners' items, the bars' pop-up items) becomes its
// action here.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// One row of the table that turns pop-up items into main commands.
struct MenuRemapRow {
  i16 popup, item, group, command, page;
};
constexpr i32 kMenuRemapRows = 21;
extern const MenuRemapRow MenuRemapTable[kMenuRemapRows];

// The Preferences page to open next: 11 grid and coordinates, 12 scale,
// 13 legend, 14 time stamp; 0 the first. SetPreferencesPage changes it.
extern const i16& PreferencesPage;
void SetPreferencesPage(i16 page);

// Runs the command in the low word of wParam; message and lParam are not used. 0.
i32 HandleMenuCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The command a pop-up item stands for (the item itself when it has no row).
i16 RemapMenuCommand(i32 command, i16* page);
// Drops partner menu choices that wait for their partner to start.
void CancelPendingMenuHits();
