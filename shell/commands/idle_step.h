// The background step the message loop and the timer run: it finishes
// what commands and partners left for later, re-arms the one-shot alert
// flag, and enables, greys and checks the menus by the selection.
#pragma once
#include <windows.h>

#include "store/records/object_id.h"
#include "toolbox/memory/status.h"

// Read-only views of the marks' state; UpdateGraphicsMenus,
// ResetGraphicsMenus, MarkGraphicsRecheck and ForgetCheckedObject change it.
// The graphics submenus carry the marks of the one selected object.
extern const i32& GraphicsChecksShown;
// The selected objects' graphics changed: the marks are read again.
extern const i32& GraphicsRecheck;
// The object whose graphics the marks show (read successfully).
extern const ObjectRef& CheckedObject;

// Positions in the menu bar and in the Objects menu.
constexpr int kObjectsMenuPosition = 4;
constexpr int kVertexMenuPosition = 2;
constexpr int kColorMenuPosition = 7;  // then Line Style, Fill Pattern, Symbol

void RunIdleTasks();
// Step 8 and 9 alone, for a menu bar: the enabling table and the graphics marks.
void EnableMenuItems(HMENU bar);
void UpdateGraphicsMenus(HMENU bar);
// Forgets the cache (a new run, a changed selection source).
void ResetGraphicsMenus();
// The store's edits call these: the selected objects' graphics changed, or
// an object's attributes were written (its marks are read afresh).
void MarkGraphicsRecheck();
void ForgetCheckedObject();
// The colour Color > Other... opens at: the one selected object's own
// colour as the last step read it, black when not exactly one is selected.
COLORREF FirstSelectedColour();
// Exactly one object selected, a polyline or a polygon (aliases resolved).
i32 IsOneSegmentedObjectSelected();
