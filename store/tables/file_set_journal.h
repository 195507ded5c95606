// A set of new files that is whole only as a set (the nine files of a
// GENERATE export): before the first of them is made, their names are
// written to a file of the program's own beside them (FILESET.JNL), and it
// is removed once the last is closed whole. A start that finds it left by
// a crash removes the files it names and then the journal, and notes the
// mend for the start's box; so a set is either whole or gone.
#pragma once
#include "toolbox/files/file_types.h"

// Writes the journal in the folder naming the count bare names, after the
// record of an earlier set whose journal could not be removed while files
// it names are still there. 0, or the status after the report naming the
// journal.
i32 BeginFileSet(VolumeIndex volume, DirRef folder, const char* const* names, i32 count);
// Removes the journal, or cuts it back to the earlier set's record: the set
// is whole (or was removed by its writer). 0, or the status after the
// report naming the journal and the files of the set still there, which
// the next start will remove.
i32 EndFileSet(VolumeIndex volume, DirRef folder, const char* const* names, i32 count);
// At the start: the journal of the named folder of the program folder.
void MendStoppedFileSet(const char* folderName);
