// The one place the program fills the slots the libraries below the shell
// leave for the layers above them (the store's view and redraws, the
// drawing's box windows, the long steps' partner polls...). Each installer
// of the table fills its own slots, once, at start-up; the slot table names
// every slot with its installer, so a test finds one left empty or filled
// by two installers, and a reader finds who fills a slot in one look.
#pragma once
#include "toolbox/memory/status.h"

struct HookInstaller {
  const char* name;  // the installer function's name
  void (*install)();
};

struct HookSlot {
  const char* slot;              // "StoreHooks.addFriends": the struct member or the Install function's slot
  const char* installer;         // the HookInstaller that fills it
  const void* (*installed)();    // what the slot holds now, null when empty
};

// Runs every installer of the table once, in the table's order.
void InstallProgramHooks();
// Empties every slot of the table again (each library's defaults stand).
void RemoveProgramHooks();

const HookInstaller* ProgramHookInstallers(i32* count);
const HookSlot* ProgramHookSlots(i32* count);
