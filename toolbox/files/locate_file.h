// Asking the user where a missing file went (a partner's program, a map's
// help file).
#pragma once
#include "toolbox/memory/status.h"

// The Open dialog that LocateFile runs: shows the file's name and a
// description (^0, ^1) in the given template, offers files of the pattern
// ("*.exe"; programsOnly restricts the type list to programs) and writes
// the chosen full path. 0 when a file was chosen, -1 when cancelled.
typedef i32 (*LocateFileChooser)(const char* name, const char* description, const char* pattern, i16 dialogTemplate,
                                 i32 programsOnly, char* chosenPath);
// The dialogs layer installs its Open dialog here; until then every
// LocateFile that must ask is cancelled. Returns the chooser replaced.
LocateFileChooser InstallLocateFileChooser(LocateFileChooser chooser);
LocateFileChooser InstalledLocateFileChooser();  // null when none is installed

// 0 at once for an empty path, or for an existing file while Ctrl is not
// held; otherwise asks for the file: 0 with path (MAX_PATH bytes) replaced
// by the choice, -1 when cancelled.
i32 LocateFile(char* path, const char* extension, const char* description, i16 dialogTemplate, i32 programsOnly);
