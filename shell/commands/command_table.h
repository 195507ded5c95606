// Every command the main window handles, one row each: its command number
// (or a range of numbers handled alike), its handler, the idle step's
// enabling rule and its key. HandleMenuCommand runs a command by its row;
// the idle step enables the menu items by the rows' rules; the key is the
// accelerator's (the resources' accelerator table holds the same).
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// What the enabling rules read, gathered once a step.
struct CommandState {
  i32 selected;        // objects selected
  bool editing;        // the user may edit
  bool segmented;      // one segmented object selected
  bool marked;         // the marked point is shown
  bool collected;      // the search collection holds objects
  bool administrator;  // single user or administrator
  bool undoable;       // there is something to undo
  bool previousView;   // a previous view exists
};

typedef void (*CommandHandler)(HWND window, i32 command);
typedef bool (*CommandEnabling)(const CommandState& state);

enum : u8 {
  kCommandClearsMessage = 1,  // the message bar's line goes before the command runs
  kCommandAddedAtRun = 2,     // the numbers are items the program adds to its menus while it runs
  kCommandWithoutItem = 4,    // a command that has no menu item or key of its own
  // The key is the main window's own: it runs the command with any modifier
  // and even while the item is greyed (Clear on an empty selection still
  // clears the message bar), which an accelerator would not.
  kCommandWindowKey = 8,
};

struct CommandRow {
  i32 first, last;          // the command number, or the range first..last
  CommandHandler handle;
  CommandEnabling enabled;  // null: the idle step leaves the item as it is
  u16 key;                  // the accelerator's key (virtual key or character), 0 none
  u8 keyFlags;              // the accelerator's FVIRTKEY, FCONTROL, FALT, FSHIFT
  u8 flags;                 // kCommandClearsMessage, kCommandAddedAtRun, kCommandWithoutItem, kCommandWindowKey
};

// The row of a command number, null for a number no row holds.
const CommandRow* FindCommandRow(i32 command);
const CommandRow* CommandRows(i32* count);
// The command the main window runs itself for a key down, -1 for none.
i32 CommandForWindowKey(WPARAM key);
// The state the enabling rules read, from the selection and the settings.
CommandState CurrentCommandState();
