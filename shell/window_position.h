// The main window's outer rectangle kept from one run to the next: section
// "window", key "position" of VELDRAN.INI in the Windows folder, written as
// "left, top, right, bottom".
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

constexpr char kPositionFile[] = "VELDRAN.INI";

enum WindowPlacementChoice : i32 {
  kPlaceMaximised = 0,  // the default map layout, centred, shown maximised
  kPlaceAtRect = 1      // move to the rectangle and show with the show command
};

// Where a stored value puts the window on a desktop: the stored rectangle,
// the desktop itself when the rectangle lies wholly beside, above or below
// it, or the maximised layout (Ctrl held, a value without four numbers or
// with no area, a left edge left of the desktop's).
WindowPlacementChoice ChooseWindowPlacement(const char* stored, RECT desktop, i32 ctrlDown, RECT* out);
// Formats an outer rectangle as the stored value.
void FormatWindowPosition(RECT r, char* out, size_t outSize);

// With restore set: positions and shows the main window; with it clear,
// writes its position. The INI file's name or path can be changed (tests).
void LoadSaveWindowPosition(i32 restore, int showCommand);
void SetWindowPositionFile(const char* fileName);  // null: VELDRAN.INI in the Windows folder
