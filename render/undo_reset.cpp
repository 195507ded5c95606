#include "render/undo_reset.h"

#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

void SetUndoNothing() {
  if (UndoList) {
    MySetHandleSize(UndoList, 0);
    if (MemError() != 0) ReportTechError("SetUndoNothing()", "MySetHandleSize()", 0);
  }
  gSettings.UndoKind = 0;
}
