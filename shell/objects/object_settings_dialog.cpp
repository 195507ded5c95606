#include "shell/objects/object_settings_dialog.h"

// Until the dialog is built nothing is edited and no new object is made.
i16 ObjectSettingsDialog(ObjectRef*, bool, i16, Rect, Handle, bool) { return 3; }
