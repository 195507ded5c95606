// The editing dialog that a layer below the shell reaches through a hook:
// the repair menu's layer choice.
#pragma once

// Installs them (start-up, tests).
void InstallEditingHooks();
