// Set Scale (dialog 2600, View > Set Scale...): the map scale typed in any
// of the three scale display modes, each field rewriting the other two.
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "toolbox/memory/status.h"

// Runs the dialog; OK sets the scale. ScaleDisplayMode is the user's again
// afterwards. -1 when the dialog fails to run, else 0.
i32 SetScaleDialog();
i16 SetScaleInit(HWND dialog, void* data);
i16 SetScaleClick(HWND dialog, i32 itemWord, i32 extra, void* data);
