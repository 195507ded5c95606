// The directory table: every folder the program names is registered once
// and known by its DirRef for the rest of the run.
#pragma once
#include "toolbox/files/file_types.h"

// Creates the empty table; 0, or -1 when memory fails.
i32 InitDirectoryTable();
// Frees the table at program end.
void DisposeDirectoryTable();
// Finds or registers a folder path (with trailing backslash); with check set
// the folder must exist to be registered. 1 and *ref set, or 0.
i32 GetIDFromDirectory(DirRef* ref, const char* path, i32 check);
// Writes the folder path of a DirRef with a trailing backslash, following
// forwarders; 1, or 0 and the empty text when the DirRef is not registered.
i32 GetDirectoryFromID(DirRef ref, char* path);
// Between these two, registrations search only rows older than the batch.
void BeginDirectoryBatch();
void EndDirectoryBatch();
// After a folder rename: rewrites every registered path under the old path
// so that old DirRefs resolve to the new place; 0, or -1.
i32 RenameDirectoryEntries(const char* oldPath, const char* newPath);
// Rises whenever a registered DirRef may come to name another path (a new
// or freed table, a rename), so a path made from a DirRef may be kept
// while it stands.
u32 DirectoryTableGeneration();
