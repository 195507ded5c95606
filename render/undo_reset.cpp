#include "render/undo_reset.h"

#include "store/settings_block.h"
#include "store/undo_list.h"
#include "toolbox/memory.h"
#include "toolbox/tech_error.h"

void SetUndoNothing() {
  if (UndoList) {
    MySetHandleSize(UndoList, 0);
    if (MemError() != 0) ReportTechError("SetUndoNothing()", "MySetHandleSize()", 0);
  }
  gSettings.UndoKind = 0;
}
