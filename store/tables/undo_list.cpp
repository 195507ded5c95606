/*
 * Owns the handle that holds the undo entries as a packed array. No count is stored: it follows
 * from the handle's size, so appending, emptying and setting the count are all resizes. Appending
 * and setting the count create the handle when there is none.
 */
#include "store/tables/undo_list.h"

#include "store/tables/settings_block.h"
#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/tech_error.h"

// The undo list of the run; this file is its only writer.
static Handle gUndoList = nullptr;

// Bound to the static itself, so readers see a replaced handle at once but cannot assign one.
const Handle& UndoList = gUndoList;

Handle ReplaceUndoList(Handle list) {
  Handle old = gUndoList;
  gUndoList = list;
  return old;
}

i32 CreateUndoList() {
  if (UndoList) return 0;
  gUndoList = MyNewHandle(0);
  return UndoList ? 0 : memFullErr;
}

void DisposeUndoList() {
  if (UndoList) DisposeHandle(UndoList);
  gUndoList = nullptr;
}

i32 CountUndoEntries() { return UndoList ? GetHandleSize(UndoList) / kUndoEntrySize : 0; }

UndoEntry* UndoEntryAt(i32 index) { return (UndoEntry*)*UndoList + index; }

i32 AppendUndoEntry(i32 mapID, i32 layerID, i32 position, i32 before1, i32 before2, const char* caller) {
  if (!UndoList && CreateUndoList() != 0) {
    ReportTechError(caller, "MyNewHandle()", memFullErr);
    return kFailed;
  }
  i32 n = CountUndoEntries();
  if (ResizeHandleOrReport(UndoList, (n + 1) * kUndoEntrySize, caller) != noErr) return kFailed;
  // Looked up only after the resize, which may move the block. With 3 entries n is 3, the handle
  // grows from 60 to 80 bytes, and the new entry is index 3.
  UndoEntry* e = UndoEntryAt(n);
  MakeObjectRef(&e->ref, mapID, layerID, position);
  e->before1 = before1;
  e->before2 = before2;
  return noErr;
}

i32 EmptyUndoList(const char* caller) {
  if (!UndoList) return CreateUndoList() == 0 ? noErr : kFailed;
  return ResizeHandleOrReport(UndoList, 0, caller) == noErr ? noErr : kFailed;
}

i32 SetUndoEntryCount(i32 count, const char* caller) {
  if (!UndoList && CreateUndoList() != 0) {
    ReportTechError(caller, "MyNewHandle()", memFullErr);
    return kFailed;
  }
  return ResizeHandleOrReport(UndoList, count * kUndoEntrySize, caller) == noErr ? noErr : kFailed;
}

void SetUndoNothing() {
  if (UndoList) EmptyUndoList("SetUndoNothing()");
  EditSettings().UndoKind = kUndoNothing;
}
