// What object creation and editing need of the layers above the store (the
// text metrics of the view, the shell's menus, colour dialog and message
// bar). Each installs its function at start-up; a window-less run leaves
// them null, which does the least it needs. The colour "Other..." picks
// is a test seam (store/tables/store_test_seams.h).
#pragma once
#include <windows.h>

#include "geometry/world_coords.h"
#include "store/records/object_types.h"
#include "toolbox/glue/hook_records.h"
#include "toolbox/memory/status.h"

#define EDIT_HOOK_MEMBERS(CALL_UP, DEFAULTED)                                                          \
  /* The world box of a text centred on r's centre; null leaves r as given. */                         \
  CALL_UP(void, computeTextWRect, (const char* text, ObjectGraphics graphics, WRect* r))               \
  /* The idle step computes its menus for the first selected object afresh. */                         \
  CALL_UP(void, forgetMenuObject, ())                                                                  \
  /* The Graphics submenus' check marks follow at the next idle step. */                               \
  CALL_UP(void, refreshGraphicsMenus, ())                                                              \
  /* The colour the colour dialog starts from: the first selected object's, kept by the idle step. */  \
  CALL_UP(COLORREF, firstSelectedColour, ())                                                           \
  /* The message-bar line of one object after it moved. */                                             \
  CALL_UP(void, showObjectMessage, (i32 mapID, i32 layerID, i32 position))

struct EditHooks {
  EDIT_HOOK_MEMBERS(HOOK_MEMBER, HOOK_MEMBER_DEFAULTED)
};

// The installed hooks, read through this const view; changed through
// InstallEditHooks or EditEditHooks().
extern const EditHooks& gEditHooks;
EditHooks& EditEditHooks();
void InstallEditHooks(const EditHooks* hooks);  // null removes them
// How many times EditEditHooks and InstallEditHooks have been called in the run.
i32 EditHooksEditCount();
