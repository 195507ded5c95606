// The Map List's rename of a map changes its folder's name, the extra
// maps' records, its NAME.MAP, every view that names it and the settings' views: no order makes
// that one step. Before the first change, the rename is written to a file
// of the program's own in the program folder (MAPNAME.JNL). A start that
// finds it left by a crash reads the map's NAME.MAP, the commit point: the
// new name there means the views that still name the old one follow it;
// the old one means the folder, the extra maps' records and any view
// already rewritten take the old name again. The mends are noted for the
// start's box.
#pragma once
#include "toolbox/files/file_types.h"

// Writes the journal of the rename of the map in the folder (its full path
// with the backslash) from oldName to newName; extra: the map is one of
// the extra maps' records; everyUser: every user's settings follow the
// rename (a shared map), not only the current user's. 0, or the status
// after the report naming the file.
i32 WriteMapRenameJournal(const char* folderPath, const char* oldName, const char* newName, i32 extra,
                          i32 everyUser);
// The journal an earlier rename of this run could not take back, left for
// the next start: its full path in path, and true. A new rename then would
// write over the only record of how to finish that one.
bool MapRenameJournalLeft(char* path);
// Removes the journal once the rename is done or taken back.
void DeleteMapRenameJournal();
// At the start, before the map folders are read.
void FinishMapRenameJournal();
