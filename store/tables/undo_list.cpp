#include "store/tables/undo_list.h"

Handle UndoList = nullptr;

i32 CreateUndoList() {
  if (UndoList) return 0;
  UndoList = MyNewHandle(0);
  return UndoList ? 0 : -108;
}

void DisposeUndoList() {
  if (UndoList) DisposeHandle(UndoList);
  UndoList = nullptr;
}
