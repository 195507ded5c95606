// The View menu's box submenus (Reference View, Legend, Scale Bar, Time
// Stamp, Lat/Long Grid): their check marks and their Show and Settings
// commands, which also come from the info bar's pop-up and from double
// clicks on the boxes.
#pragma once
#include "toolbox/memory/status.h"

// Flips a box-shown flag and repaints the info bar, which names the
// reference view; the box itself moves and shows at UpdateBoxMenus.
void ToggleBoxFlag(i32* flag);
// Checks each submenu's "Show" from its shown flag, then lays out the
// child windows, which shows, hides and places the boxes.
void UpdateBoxMenus();
// Submenu 311-315 with its commands 23401-23802; any other pair does nothing.
void HandleBoxMenuCommand(i32 submenu, i32 command);
