/*
 * Cuts the undo list to zero length, if there is one, and clears the undo kind regardless.
 */
#include "render/undo_reset.h"

#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/memory/handle_resize.h"

void SetUndoNothing() {
  if (UndoList) {
    ResizeHandleOrReport(UndoList, 0, "SetUndoNothing()");
  }
  gSettings.UndoKind = 0;
}
