// The editing commands that layers below the shell reach through hooks:
// the repair menu's layer choice and its Connect Two Polylines (909).
#pragma once

// Installs them (start-up, tests).
void InstallEditingHooks();
