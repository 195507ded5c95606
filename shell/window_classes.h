// The program's window classes, the main window with its seven children,
// their layout, and the main window's position kept in VELDRAN.INI.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

constexpr char kMainClassName[] = "VELDRAN";
constexpr i32 kWindowClassCount = 19;

// Registers "VList" and the 19 classes; always 1.
i32 RegisterWindowClasses(HINSTANCE instance);
// The class names in registration order (for tests).
const char* WindowClassName(i32 index);
// The main window and its children; 1 when all eight exist, else 0 (the
// windows made so far stay). The show command is not used.
i32 CreateMainWindows(HINSTANCE instance, int showCommand);
// Places the bars, the palette and the shown boxes; nothing while iconic.
void LayoutChildWindows();

// The map rectangle: the client area less the bars and the palette (the
// remembered one while iconic, the default one while hidden).
Rect GetMapRect();
Rect GetDefaultMapRect();
// Gives the main window's client area the map rectangle's size plus 40 each way.
void SizeWindowToMapRect(Rect mapRect);
