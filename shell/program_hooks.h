// The one place the program fills the slots the libraries below the shell
// leave for the layers above them (the store's view and redraws, the
// drawing's box windows, the long steps' partner polls...). Each installer
// of the table fills its own slots, once, at start-up. The slots are not
// listed here: each library declares its hook records through
// toolbox/glue/hook_records.h, and a walk over them finds a call up left
// empty or filled by two installers.
#pragma once
#include "toolbox/memory/status.h"

struct HookInstaller {
  const char* name;  // the installer function's name
  void (*install)();
};

// Runs every installer of the table once, in the table's order.
void InstallProgramHooks();
// Empties every registered hook record again (each library's defaults stand).
void RemoveProgramHooks();

const HookInstaller* ProgramHookInstallers(i32* count);
