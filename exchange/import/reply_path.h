// The file a Standard File reply names, as a registered folder and a name.
#pragma once
#include "toolbox/dialogs/standard_file.h"

// 0 with *folder and name (MAX_PATH bytes) set, or -1 when the path has no
// folder that can be registered.
i32 ReplyToFolderAndName(const SFReply& reply, DirRef* folder, char* name);
