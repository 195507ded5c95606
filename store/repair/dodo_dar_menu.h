// The repair menu "DodoDar" (menu 900, commands 900-999), shown when the
// configuration file sets DODODARMENU. Its commands are rows of the command
// table like any other.
#pragma once
#include "toolbox/memory/status.h"

void InstallDodoDarMenu();  // loads menu 900 once and appends it to the menu bar
void RemoveDodoDarMenu();   // destroys the loaded menu (shutdown)
i32 IsDodoDarMenuInstalled();
