#include "shell/objects/set_class_dialog.h"

// Until the chooser is built the class stays as it is.
i16 SetClassDialog(char*) { return 3; }
