// The Position/Size dialogs (2100-2301) opened from an object's settings:
// they show the object's size and move it or, for rectangles and circles,
// change its extent. They work on gObjectEdit and change it only when the
// dialog ends with OK after an edit.
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "toolbox/memory/status.h"

// Runs the dialog of gObjectEdit's type (the view-only twin when it may not
// be edited). -1 when the dialog fails to run, else 0.
i32 PositionSizeDialog();
// Rewrites the circumference (item 28) and area (item 29) of a circle of
// the radius, each only when its text differs.
void ShowCircleMeasures(HWND dialog, float radius);
