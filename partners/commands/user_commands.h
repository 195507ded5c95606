// Partner requests about the user and the desktop: who is logged in
// (USR?), an alert in the program's name (ALRT) and bringing another
// program's window forward (FRWD).
#pragma once
#include "toolbox/memory/status.h"

// USR!: NAME, CODE, PERM ("BROWSE" or "EDIT"), PATH of the user's folder.
i32 HandleUSR(const char* message);
// TEXT in a stop ('0'), caution ('2') or note alert by ICON's first
// character, after the main window comes forward with a beep.
i32 HandleALRT(const char* message);
// The window whose class, else title, is NAME comes to the front with its
// last active pop-up; none: alert 25065, -1.
i32 HandleFRWD(const char* message);
