// Locating a missing file. The choice comes from the user, so a network
#include "toolbox/glue/hook_records.h"
// path chosen here may be reached later.
#include "toolbox/files/locate_file.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/files/volumes.h"

namespace {
LocateFileChooser gChooser = nullptr;
}

LocateFileChooser InstallLocateFileChooser(LocateFileChooser chooser) {
  LocateFileChooser old = gChooser;
  gChooser = chooser;
  return old;
}

LocateFileChooser InstalledLocateFileChooser() { return gChooser; }
HOOK_SLOT_ENTRY(LocateFileChooser, InstalledLocateFileChooser(), InstallLocateFileChooser(nullptr))

i32 LocateFile(char* path, const char* extension, const char* description, i16 dialogTemplate, i32 programsOnly) {
  if (!path || !path[0]) return 0;
  // Holding Ctrl forces the question even for an existing file, so another can be picked.
  if (!ControlKeyDown() && ItemExists(0, kNoDirRef, path)) return 0;
  char folder[MAX_PATH + 1], name[MAX_PATH + 1];
  // SplitFolderAndName cuts its argument, so it gets a copy and path stays unchanged on cancel.
  snprintf(folder, sizeof folder, "%s", path);
  SplitFolderAndName(folder, name);
  char pattern[64];
  // The extension comes without its dot: "exe" gives "*.exe", null gives "*.*".
  snprintf(pattern, sizeof pattern, "*.%s", extension ? extension : "*");
  // Starts empty, so a chooser that returns 0 without writing a path counts as cancelled.
  char chosen[MAX_PATH + 1] = {};
  if (!gChooser) return -1;
  if (gChooser(name, description ? description : "", pattern, dialogTemplate, programsOnly, chosen) != 0 || !chosen[0])
    return -1;
  if (chosen[0] == '\\' && chosen[1] == '\\') TrustNetworkPath(chosen);
  // The bound is the caller's MAX_PATH bytes, terminator included, one less than chosen holds.
  snprintf(path, MAX_PATH, "%s", chosen);
  return 0;
}
