// The repair menu "DodoDar" (menu 900, commands 900-999), shown when the
// configuration file sets DODODARMENU.
#pragma once
#include "toolbox/memory/status.h"

// Commands 908 and 909 belong to layers above the store; they install them.
struct DodoDarCommands {
  void (*exportBNA)();
  void (*connectTwoPolylines)();
};
void InstallDodoDarCommands(const DodoDarCommands* commands);  // null removes them
DodoDarCommands InstalledDodoDarCommands();

void InstallDodoDarMenu();  // loads menu 900 once and appends it to the menu bar
void RemoveDodoDarMenu();   // destroys the loaded menu (shutdown)
i32 IsDodoDarMenuInstalled();

// Runs the tool of the command; the tools report their own results.
i32 DoDodoDarCommand(i16 command);
