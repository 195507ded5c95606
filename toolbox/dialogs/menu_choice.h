// The one way the program pops up a menu of its own and learns the choice:
// a real TrackPopupMenu for a person, a scripted answer for tests and batch
// runs, which see the menu with its enabled and checked items as the user
// would.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// Gives the chosen command of the menu (0: the menu is dismissed).
typedef i32 (*MenuChoiceAnswer)(HMENU menu);
// Installs the answer (null: real menus); returns the one it replaces.
MenuChoiceAnswer InstallMenuChoiceAnswer(MenuChoiceAnswer answer);
// Pops up the menu with its top-left at the screen point, owned by the
// window; the chosen command, or 0. While dialogs are scripted and no answer
// is installed, nothing pops up and 0 is returned.
i32 TrackMenuChoice(HMENU menu, POINT screenTopLeft, HWND owner);
