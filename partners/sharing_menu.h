// The Sharing menu: one submenu per partner that sent a menu, titled "&" +
// its NAME, in alphabetical order after "About Sharing..." and a separator.
// Each submenu owns a block of 100 command ids from 10000 on; entry i has
// id block + i. Entries may carry a command key pressed with Ctrl.
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kSharingMenuPosition = 5,  // File, Edit, View, List, Objects, Sharing
  kFirstPartnerCommand = kCmdPartnerItemFirst,
  kLastPartnerCommand = kCmdPartnerItemLast,
  kPartnerCommandBlock = 100,
  kMaxSharingItems = 50,  // beyond this no new submenu is made
  kMaxCommandKeys = 40,
  kMaxEntryLine = 99
};

struct FriendCommandKey {
  i16 key;
  i32 commandID;
  char SIGN[5];
  char PSIG[5];
};

// The Sharing menu: the installed one, else position 5 of the main
// window's menu bar; null when there is none.
HMENU GetSharingMenu();
// Tests give a menu of their own (null: back to the main window's).
void SetSharingMenu(HMENU menu);

// Builds or rebuilds the partner's submenu from its entry lines (CR or LF
// ended). *firstCommandID is its block (0: a new block is given). 0; -1
// when the Sharing menu is full (stop alert 25064).
i32 BuildSharingSubmenu(const char* name, const char* lines, i32* firstCommandID, const char* sign, const char* psig);
// A partner known under a new NAME: its submenu of the block (if any) takes
// the new title and its sorted place.
void RetitleSharingSubmenu(i32 firstCommandID, const char* name);

// The command key table.
void AddCommandKey(i16 key, i32 commandID, const char* sign, const char* psig);
void DropCommandKeys(const char* sign, const char* psig);
i32 CountCommandKeys();
const FriendCommandKey* GetCommandKey(i32 index);
void ClearCommandKeys();  // also forgets the blocks given (a new run)
// The command id for a key pressed with Ctrl, or -1: among the partners
// with that key, a running one before others, then the first NAME.
i32 CommandForKey(i32 virtualKey);

// A partner's menu entry was chosen: MHIT to the running partner, or its
// program is started and the choice waits. 0, the send result, or the start
// result.
i32 DoFriendMenuItem(i32 commandID);
// Forgets every partner's pending choice.
void ClearPendingChoices();
