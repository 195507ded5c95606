// The pop-up menus of the bars' fields (menu resources 200-204): which one
// a click opens, their enabling and checks, and tracking them.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// The menu a click opens and the menu's top-left in bar coordinates.
i16 ChoosePopInfoMenu(i32 inMessageBar, POINT click, i16 barBottom, POINT* where);
// Opens, fills and tracks the menu of a click on a bar (bar coordinates);
// barTopLeft is the bar's top-left in the main window's client area.
void PopInfoMenu(i32 inMessageBar, POINT click, POINT barTopLeft, i16 barBottom);
// Enables and checks the items of pop-up menu 200-204.
void EnablePopInfoItems(i16 menuNumber, HMENU menu);
