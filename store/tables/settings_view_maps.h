// The map names of the two views the settings keep (the entry view and the
// reference view), carried through a map's rename in the user's
// SETTING2.VDN itself, so that a rename stopped before the settings are
// saved at quitting leaves no view naming a map that is gone. A shared
// map's rename is carried into every user's SETTING2.VDN, so that no
// user's next login enters a view of a map that is gone.
#pragma once
#include "toolbox/files/file_types.h"
#include "toolbox/memory/status.h"

struct SettingsBlock;

// In the user's SETTING2.VDN, gives the entry and reference views that name
// oldName (as map names match) newName; every other byte of the file stays.
// *changed (may be null) is 1 when the file was rewritten; path (at least
// 600 bytes, may be null) gets the file's full path. No file, or no view
// naming the map: 0 and nothing written. A read or write that fails is
// reported naming the file, and its status returned.
i32 RenameMapInSettingsFile(const char* oldName, const char* newName, i32* changed, char* path);
// The same for the SETTING2.VDN of the given folder.
i32 RenameMapInSettingsFileOf(VolumeIndex volume, DirRef folder, const char* oldName, const char* newName,
                              i32* changed, char* path);
// The same for every user's SETTING2.VDN: the current user's, the program
// folder's and each user folder's under USERS; rewritten (may be null) is
// called with each file's full path once it is rewritten. The first
// failure ends the walk, reported naming the file, with the files
// rewritten before it left renamed: the caller takes them back.
typedef void (*SettingsFileRewritten)(const char* path, void* data);
i32 RenameMapInEverySettingsFile(const char* oldName, const char* newName, SettingsFileRewritten rewritten,
                                 void* data);
// The same for a block in memory (the one the start loaded): the number of
// views renamed.
i32 RenameMapInSettingsViews(SettingsBlock* block, const char* oldName, const char* newName);
