// What a load of the maps put right on the disk: a change that a crash or a
// full disk stopped half-way (a compaction, a layer rename, a map rename, a
// user added) or a file left without the file that names it. Each mend is
// noted where it is done, naming the map, the file and what was done, and
// the mends of one start are told together in one box at the end of its
// load, so none is lost behind the next and none is told twice.
#pragma once
#include "toolbox/memory/status.h"

// From here until TellLoadMends the notes are kept for one box (a second
// call before TellLoadMends keeps gathering).
void BeginLoadMends();
// One mend: the map's name (or null), the file or folder by its full path,
// and what was done, as a sentence. Outside a load it is told at once.
void NoteLoadMend(const char* mapName, const char* path, const char* what);
// Shows the box of every mend noted since BeginLoadMends, if any, and ends
// the gathering.
void TellLoadMends();
// The mends noted and not yet told (tests read it).
i32 CountLoadMends();
