// The dialogs the map tools open: the object settings of a double-clicked
// or new object and the layer chooser of a Ctrl-click or selection band.
// They run the shell's own dialogs unless others are installed (a caller
// that wants to see what the tools hand over).
#pragma once
#include "store/records/object_id.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

struct ToolDialogs {
  i16 (*objectSettings)(ObjectRef* ref, bool isNew, i16 newType, Rect screenRect, Handle screenPoints,
                        bool forceEditable);
  i16 (*selectLayers)();
};
// Null members (or a null argument) put back the shell's dialogs.
void InstallToolDialogs(const ToolDialogs* dialogs);

i16 RunObjectSettingsDialog(ObjectRef* ref, bool isNew, i16 newType, Rect screenRect, Handle screenPoints);
i16 RunSelectLayersDialog();
