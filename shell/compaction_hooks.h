// What compaction and the repair tools need of the layers above the store:
// no map drawing while layer files are rewritten, and the position lists
// of the drawing engine forgotten afterwards.
#pragma once

void InstallShellCompactionHooks();
