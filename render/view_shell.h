// What the view and the rendering helpers need of the application shell
// and of the map image: the map rectangle, the reference-view and legend
// upkeep, window invalidation and layout. The shell installs these at
// start-up (this library may not call up into it); until then each has a
// do-nothing default, the map rectangle is the one the shell uses for a
// hidden main window, the stop point is the settings block's and the
// map image is the drawing engine's own.
#pragma once

#include <windows.h>
#include "toolbox/memory/status.h"

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/glue/hook_records.h"

// The map image and the stop point are this library's own and only tests
// replace them; every other member is a call up start-up fills.
#define VIEW_SHELL_HOOK_MEMBERS(CALL_UP, DEFAULTED)                                                       \
  CALL_UP(void, getMapRect, (Rect* r))                         /* the map rectangle in client coordinates */ \
  CALL_UP(void, autoSelectReferenceView, (void))               /* after every view change */               \
  CALL_UP(i16, legendChangesWithScale, (i32 a, i32 b))         /* 1 when the legend differs between the scales */ \
  CALL_UP(void, invalMapAndBoxes, (i32 flags))                 /* map, bars and the boxes whose bit is clear */ \
  CALL_UP(HWND, getRefViewWindow, (void))                      /* the Reference View box window */         \
  CALL_UP(void, layoutChildWindows, (void))                    /* places the bars and boxes */             \
  CALL_UP(void, getLegendRect, (Rect* mapRect, Rect* legend))  /* the Legend box rectangle for a map rectangle */ \
  CALL_UP(HWND, getLegendWindow, (void))                       /* the Legend box window */                 \
  DEFAULTED(void, invalidateMapImage, (void), "the drawing engine's InvalidateMapImage")                  \
  DEFAULTED(i32, drawStopPosition, (void), "the settings block's DrawStopPoint")  /* -1 none */            \
  CALL_UP(void, formatNamedDistance, (char* out, const char* label, float distance)) /* "label = 1.25 mi" */ \
  CALL_UP(HWND, getTimeStampWindow, (void))                    /* the Time Stamp box window */

struct ViewShellHooks {
  VIEW_SHELL_HOOK_MEMBERS(HOOK_MEMBER, HOOK_MEMBER_DEFAULTED)
};

// Installs the hooks (a null member keeps its default); null restores all defaults.
void InstallViewShellHooks(const ViewShellHooks* hooks);
// The installed members, null where the default stands.
ViewShellHooks InstalledViewShellHooks();

// The installed operations (or their defaults).
Rect ShellMapRect(void);
void ShellAutoSelectReferenceView(void);
i16 ShellLegendChangesWithScale(i32 a, i32 b);
void ShellInvalMapAndBoxes(i32 flags);
HWND ShellRefViewWindow(void);
void ShellLayoutChildWindows(void);
Rect ShellLegendRect(Rect mapRect);
HWND ShellLegendWindow(void);
void ShellInvalidateMapImage(void);
i32 ShellDrawStopPosition(void);
void ShellFormatNamedDistance(char* out, const char* label, float distance);
HWND ShellTimeStampWindow(void);
