// The map names of the two views the settings keep (the entry view and the
// reference view), carried through a map's rename in the user's
// SETTING2.VDN itself, so that a rename stopped before the settings are
// saved at quitting leaves no view naming a map that is gone.
#pragma once
#include "toolbox/memory/status.h"

struct SettingsBlock;

// In the user's SETTING2.VDN, gives the entry and reference views that name
// oldName (as map names match) newName; every other byte of the file stays.
// *changed (may be null) is 1 when the file was rewritten; path (at least
// 600 bytes, may be null) gets the file's full path. No file, or no view
// naming the map: 0 and nothing written. A read or write that fails is
// reported naming the file, and its status returned.
i32 RenameMapInSettingsFile(const char* oldName, const char* newName, i32* changed, char* path);
// The same for a block in memory (the one the start loaded): the number of
// views renamed.
i32 RenameMapInSettingsViews(SettingsBlock* block, const char* oldName, const char* newName);
