// The list dialog: a modal dialog built around one VList, with type-ahead
// search over the rows' texts, the Help button, and callbacks for set-up,
// events and item hits. One list dialog state exists per program; a
// callback that runs another ListDialog brackets it with
// SaveListDialogState and RestoreListDialogState.
#pragma once
#include <windows.h>

#include "toolbox/glue/event_record.h"
#include "toolbox/dialogs/vlist.h"

enum : i32 {
  kTypeAheadSize = 10  // characters typed into a list dialog at most
};

// Called once after the list is made.
typedef void (*ListInitProc)(HWND dialog, VListRec* list);
// Writes the row's text (at most 255 characters); its presence turns type-ahead on.
typedef void (*ListRowTextProc)(HWND dialog, i32 row, char* text);
// Sees every handled event first; non-zero consumes it.
typedef i32 (*ListEventHook)(HWND dialog, const EventRecord* event, i16* item);
// Non-zero ends the dialog with that item as the out item.
typedef i32 (*ListHitProc)(HWND dialog, VListRec* list, i16 item, i32* resultRow, i32 doubleClick);

struct ListDialogState {
  ListInitProc init;
  ListRowTextProc rowText;
  ListEventHook hook;
  VListDrawProc drawRow;
  ListHitProc hit;
  i32 keepOK;
  i16 listItem;
  i16* outItem;
  i16 lastItem;
  i32 rowCount;
  i32 resultRow;
  i16 templateNumber;
  HWND dialog;
  void* data;
  bool ended;
  VListRec list;
};

// What one list dialog shows and the callbacks that run it.
struct ListDialogSetup {
  i16 templateNumber = 0;
  i16 listItem = 0;  // the VList's item
  i32 rowCount = 0;
  ListInitProc init = nullptr;
  ListRowTextProc rowText = nullptr;  // none: no type-ahead
  ListEventHook hook = nullptr;
  VListDrawProc drawRow = nullptr;
  ListHitProc hit = nullptr;
  i32 keepOK = 0;          // 0: item 1 is enabled exactly while a row is selected
  i16* outItem = nullptr;  // gets the item that ended the dialog (-1 none)
  // The caller's data, which every callback reaches through its dialog
  // window with GetListDialogData.
  void* data = nullptr;
};
// Runs the list dialog; the result row (-1 none) as the hit callback left it.
i32 ListDialog(const ListDialogSetup& setup);
// The data the list dialog window was given; null for any other window.
void* GetListDialogData(HWND dialog);
void SaveListDialogState(ListDialogState* state);
void RestoreListDialogState(const ListDialogState* state);
// The typed text of the type-ahead (for tests and the hook).
const char* GetTypeAheadText();
