// "Move to Layer...": the unlocked layers other than the objects' own, for
// Objects > Move Objects to Layer and the object settings dialog.
#pragma once
#include "toolbox/memory/status.h"

// The chosen layer ID, or -1. layerID -1 means the layer all selected
// objects share (nothing selected: -1 at once). With apply the selected
// objects are moved there (undo kind 7).
i32 MoveToLayerDialog(i32 layerID, bool apply);
// Objects > Move Objects to Layer (505).
void MoveObjectsToLayer();
