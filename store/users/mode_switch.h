// Stopping multi-user mode and resuming it change two things: the user's
// own map (its folder and NAME.MAP become "User's Map" again, or the
// administrator's map once more) and the name of the users' folder (USERS
// becomes USERSX, or USERSX USERS again), which decides the mode of every
// start. The map changes first and the folder's rename, last, is the
// commit. Before the first change what the map was is written to a file of
// the program's own in the program folder (USERMODE.JNL): a refused change
// takes the map back from it, and a start that finds it left before the
// rename takes the map back on the disk and says so.
#pragma once
#include "toolbox/memory/status.h"

// Stops multi-user mode: the user's own map is "User's Map" again, then
// USERS becomes USERSX. On a failure, reported naming its file, the map
// stays the administrator's and USERS stays. 0, or the status.
i32 EndAdministration();

// Resumes multi-user mode after one was stopped: the user's own map becomes
// the administrator's, then USERSX becomes USERS again. On a failure,
// reported naming its file, the map stays "User's Map" and USERSX stays.
// 0, or the status.
i32 ResumeAdministration();

// At the start, before USERS is looked for: takes back a stop or a resume
// of multi-user mode that a crash stopped, noting what it put back for the
// start's box.
void MendStoppedModeSwitch();
