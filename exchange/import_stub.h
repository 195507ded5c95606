// Least forms of the import driver and the waiting partner search for the
// shell until they are built: an import reads nothing and fails.
#pragma once
#include "toolbox/files/file_types.h"

extern i32 BatchImportRun;  // set for a command-line import

i32 ImportFile(VolumeIndex volume, DirRef folder, const char* name, const char* passFile);  // -1: not imported
void RunPendingExternalSearch();
