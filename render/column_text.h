// Dialog list columns: a text shortened with "..." to fit the room between
// two dialog items.
#pragma once

#include <windows.h>

#include "toolbox/memory/status.h"

// The room is item b's left edge minus item a's left edge minus 2 pixels; a
// text wider than that in the current port's font is shortened in place.
void FitTextToColumn(HWND dialog, i16 itemA, i16 itemB, char* text);
