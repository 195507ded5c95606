// File > Import: the Open dialog with its Options button, the same-ID rule
// dialog and the questions for version 1 export files.
#pragma once
#include <windows.h>

#include "toolbox/files/file_types.h"
#include "toolbox/memory/status.h"

// The File > Import command; -1 cancelled.
i32 ChooseImportFile();
// Imports the chosen file: a version 1 file (asked with dialog 5900) onto
// an existing or a new map, any other through ImportFile.
i32 ImportChosenFile(VolumeIndex volume, DirRef folder, const char* name);
// The same-ID rule; 0 after OK or Cancel, -1 otherwise.
i32 ImportOptionsDialog(HWND parent);
