// The Position/Size dialogs (2100-2301) opened from an object's settings:
// they show the object's size and move it or, for rectangles and circles,
// change its extent. They work on the settings dialog's working copy and
// change it only when the dialog ends with OK after an edit.
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "toolbox/memory/status.h"

struct ObjectEdit;

// Runs the dialog of the working copy's type (the view-only twin when it
// may not be edited). -1 when the dialog fails to run, else 0.
i32 PositionSizeDialog(ObjectEdit* edit);
// The ObjectType of the object whose dialog is open, 0 while none is: what
// the context help reads to choose the dialog's topic.
extern const i16& PositionDialogObjectType;
// Rewrites the circumference (item 28) and area (item 29) of a circle of
// the radius, each only when its text differs.
void ShowCircleMeasures(HWND dialog, float radius);
