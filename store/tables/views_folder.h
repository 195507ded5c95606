// The two VIEWS folders saved views live in: the user's own and the
// program's shared one (the same folder in single-user mode and for the
// administrator).
#pragma once
#include "toolbox/files/file_types.h"

// The program folder's VIEWS folder, kNoDirRef when it does not exist.
DirRef ProgramViewsFolder();
// The current user's VIEWS folder, 0 while none was found.
DirRef UserViewsFolder();
// The folder a view of that private flag lives in, and its volume.
DirRef ViewsFolderFor(i32 inUserFolder);
VolumeIndex ViewsVolumeFor(i32 inUserFolder);
