// The Object Settings dialog: every attribute of one object, existing or
// new, committed with undo.
#pragma once
#include <windows.h>

#include "store/records/object_id.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// 1 OK (ref then names the object's record), 3 Cancel, -1 when no layer
// or map can take a new object or the dialog fails to run, or the status
// of a failed read or commit. For an existing object only ref and
// forceEditable matter; screenPoints is the handle of POINTs a polyline or
// polygon tool collected, or 0.
i16 ObjectSettingsDialog(ObjectRef* ref, bool isNew, i16 newType, Rect screenRect, Handle screenPoints,
                         bool forceEditable);

// The dialog's callbacks, run by the dialog runner.
i16 ObjectSettingsInit(HWND dialog, void* data);
i16 ObjectSettingsClick(HWND dialog, i32 itemWord, i32 extra, void* data);
// Enables the class, layer, map and place buttons for the working copy.
void UpdateObjectSettingsItems(HWND dialog);
// Objects > Object Settings... (command 501): the dialog for the first selected object.
void ObjectSettingsCommand();
