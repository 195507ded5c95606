// Setting up multi-user mode from single-user mode changes several files:
// the administrator's USER.VDN, the user's own map (its folder and its
// NAME.MAP become the administrator's), and USERS with the guest's folder
// and USER.VDN. USERS is what makes a start a multi-user one, so it comes
// last and whole: the guest is made in a folder of the program's own
// (USERSNEW) that one rename makes USERS. Before the first change, what the
// set-up will change is written to a file of the program's own in the
// program folder (USERS.JNL): a refused change takes the set-up back from
// it, and a start that finds it left by a crash before the rename takes it
// back on the disk and says so.
#pragma once
#include "toolbox/memory/status.h"

// Sets up multi-user mode when the program folder has no USERS yet; every
// failure is reported naming its file, and the program stays in
// single-user mode with its files as they were. 0 or the status.
i32 SetUpMultiUserMode();
// At the start, before USERS is looked for: takes back a set-up that a
// crash stopped, noting what it put back for the start's box.
void MendStoppedMultiUserSetUp();
