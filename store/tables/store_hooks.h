// What the store needs of the libraries above it (the view, the shell's
// windows and message bar, partner programs). The store never includes
// their headers: each installs its functions at start-up, and until then
// the store runs with the least behaviour a window-less run needs.
#pragma once
#include "geometry/world_coords.h"
#include "toolbox/glue/hook_records.h"
#include "toolbox/memory/status.h"

// Every member is a call up that start-up fills (a window-less run keeps
// the default its Store... call below names).
#define STORE_HOOK_MEMBERS(CALL_UP, DEFAULTED)                                                            \
  CALL_UP(i32, getMapScale, ())                 /* the current scale denominator */                       \
  CALL_UP(WRect, getCurrentView, ())            /* the current view rect */                               \
  CALL_UP(void, invalMapAndBoxes, (i32 flags))  /* boxes left alone: 2 ref view, 4 legend, 8 scale bar, 16 time stamp */ \
  CALL_UP(void, invalidateMapWindow, ())        /* the whole map needs drawing again */                   \
  CALL_UP(void, updateBoxMenus, ())             /* the View menu's Show items follow the settings */      \
  CALL_UP(void, setMessageText, (const char* text))      /* one line in the message bar */                \
  CALL_UP(void, sortGroups, ())                          /* the group list follows the layer order */     \
  CALL_UP(void, noteMapRemoved, (i32 mapID))             /* partners: the controls of the map's layer files go */ \
  CALL_UP(i32, addFriends, (i16 volume, i32 folder))     /* partners: a map folder's partner files */     \
  CALL_UP(i32, partnerMapMode, ())                       /* 1 while a partner has replaced all maps by one folder */ \
  CALL_UP(void, toggleBoxFlag, (i32* flag))              /* flips a box-shown flag; the info bar follows */ \
  CALL_UP(i32, initialBackgroundState, ())               /* partners: the in-background state a settings load starts from */

struct StoreHooks {
  STORE_HOOK_MEMBERS(HOOK_MEMBER, HOOK_MEMBER_DEFAULTED)
};

// The installed hooks, read through this const view; a null member means
// the default. Start-up's installers (and tests) change them through
// EditStoreHooks().
extern const StoreHooks& gStoreHooks;
StoreHooks& EditStoreHooks();
// How many times EditStoreHooks has been called in the run.
i32 StoreHooksEditCount();

// The calls the store makes through the hooks (each with its default).
i32 StoreMapScale();                    // default 64,000
WRect StoreCurrentView();               // default the whole world
void StoreInvalMapAndBoxes(i32 flags);  // default nothing
void StoreInvalidateMapWindow();
void StoreUpdateBoxMenus();
void StoreSetMessageText(const char* text);  // default the toolbox's message bar
void StoreSortGroups();
void StoreNoteMapRemoved(i32 mapID);
i32 StoreAddFriends(i16 volume, i32 folder);  // default 0
void StoreRemoveFromLists(i32 mapID, i32 layerID);
i32 StorePartnerMapMode();           // default 0
void StoreToggleBoxFlag(i32* flag);  // default flips the flag
i32 StoreInitialBackgroundState();  // default 0
