// Least forms of the shell's own later pieces (the reference view's
// contents and frame, the views dialogs, the
// dialogs whose small controls draw through them). Each does the least its callers here need;
// each is replaced where its piece is built.
#pragma once
#include <windows.h>

#include "shell/boxes/box_commands.h"  // UpdateBoxMenus
#include "shell/boxes/box_geometry.h"  // GetRefViewRect and the drawing engine's box rects
#include "shell/tools/tool_palette.h"   // ShowToolHelp
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/glue/event_record.h"
#include "toolbox/memory/status.h"

// The window procedure of every child and control class not yet built.
LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
