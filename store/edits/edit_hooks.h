// What object creation and editing need of the layers above the store (the
// text metrics of the view, the shell's menus, colour dialog and message
// bar). Each installs its function at start-up; a null member is the least
// a window-less run needs, said for each.
#pragma once
#include <windows.h>

#include "geometry/world_coords.h"
#include "store/records/object_types.h"
#include "toolbox/memory/status.h"

struct EditHooks {
  // The world box of a text centred on r's centre; null leaves r as given.
  void (*computeTextWRect)(const char* text, ObjectGraphics graphics, WRect* r);
  // The idle step computes its menus for the first selected object afresh.
  void (*forgetMenuObject)();
  // The Graphics submenus' check marks follow at the next idle step.
  void (*refreshGraphicsMenus)();
  // The colour of "Other...": 1 with *chosen set, 0 cancelled; null runs the system colour picker.
  i32 (*pickCustomColour)(COLORREF initial, COLORREF* chosen);
  // The colour the colour dialog starts from: the first selected object's; null black.
  COLORREF (*firstSelectedColour)();
  // The message-bar line of one object after it moved.
  void (*showObjectMessage)(i32 mapID, i32 layerID, i32 position);
};

// The installed hooks, read through this const view; changed through
// InstallEditHooks or EditEditHooks().
extern const EditHooks& gEditHooks;
EditHooks& EditEditHooks();
void InstallEditHooks(const EditHooks* hooks);  // null removes them
// How many times EditEditHooks and InstallEditHooks have been called in the run.
i32 EditHooksEditCount();
