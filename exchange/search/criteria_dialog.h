// List > Search: the search criteria dialog (200). The user picks what to
// look for, in which layers and maps, and how the result meets the
// previous collection; Search runs the search and opens the collection
// dialog, whose Close brings this dialog back.
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// Runs the dialog, the search and the collection dialog; 0, -1 or a status.
i32 SearchCriteriaDialog();

// The dialog's set-up and item hits (through RunModalDialog).
i16 SCInit(HWND dialog, void* data);
i16 SCClick(HWND dialog, i32 itemWord, i32 extra, void* data);

// The rows of the layers list and of the maps list.
void DrawSCLayerRow(HWND dialog, const Rect* row, i32 rowNumber);
void DrawSCMapRow(HWND dialog, const Rect* row, i32 rowNumber);
