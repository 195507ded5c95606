#include "shell/choosers/move_to_map_dialog.h"

// Until the chooser is built no map is chosen.
i32 MoveToMapDialog(i32, bool, bool, bool, const WRect*, const char*) { return -1; }
