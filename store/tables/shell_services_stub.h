// Least forms of the store's services that start-up and shutdown call before
// they are built: no repair menu, no multi-user login (the single user),
// compaction that leaves every file as
// it is, and no deletion of temporary objects. The two folder helpers do
// their whole work.
#pragma once
#include "store/cdmaps/index_writer.h"
#include "store/cdmaps/tree_listing.h"
#include "store/edits/object_remove.h"
#include "toolbox/files/file_types.h"

void InstallDodoDarMenu();
void RemoveDodoDarMenu();
i32 BeginAdministration();
i32 PickUser();
i32 CompactAllLayerFiles(i32 ask);      // 0: nothing needed compacting

// The named subfolder of the user's folder when *ref is still 0, created
// when missing; 0 or -1.
i32 AddUserFolderIfMissing(const char* name, DirRef* ref);
// The named subfolder of the program folder, created when missing; 0 or -1.
i32 AddVELDRANFolderIfMissing(const char* name, DirRef* ref);
