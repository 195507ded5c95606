/*
 * Holds on to the state in memory that an edit overwrites, so that a failed edit can put it back.
 * KeepEditBefore duplicates the undo list and the selection before the edit touches them,
 * NoteEditRenumbered logs moves while it runs, and GiveBackEdit copies it all into the live
 * tables. GiveBackEdit leaves the copies allocated, so DisposeEditBefore has to follow it.
 */
#include "store/edits/edit_rollback.h"

#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/tech_error.h"

namespace {

bool CopyBack(Handle from, Handle to, const char* caller) {
  if (!from || !to) return false;
  // Resized before either handle is dereferenced, because a resize may move the block.
  if (ResizeHandleOrReport(to, GetHandleSize(from), caller) != noErr) return false;
  BlockMove(*from, *to, GetHandleSize(from));
  return true;
}

}  // namespace

i32 KeepEditBefore(EditBefore* before, const char* caller) {
  *before = EditBefore{};
  before->undoKind = gSettings.UndoKind;
  before->undoRecord = gSettings.Undo;
  before->undo = UndoList;
  before->selection = SelectionList;
  // Until HandToHand succeeds the field still holds the live list itself, so a failed copy is
  // nulled; otherwise DisposeEditBefore would free the live list.
  bool undoCopied = !before->undo || HandToHand(&before->undo) == 0;
  if (!undoCopied) before->undo = nullptr;
  bool selectionCopied = !before->selection || HandToHand(&before->selection) == 0;
  if (!selectionCopied) before->selection = nullptr;
  if (undoCopied && selectionCopied) return noErr;
  ReportTechError(caller, "MyNewHandle()", kFailed);
  DisposeEditBefore(before);
  return kFailed;
}

void NoteEditRenumbered(EditBefore* before, const ObjectRef& from, const ObjectRef& to) {
  if (!before) return;
  before->renumberedFrom.push_back(from);
  before->renumberedTo.push_back(to);
}

void GiveBackEdit(const EditBefore& before, const char* caller) {
  if (CopyBack(before.undo, UndoList, caller)) {
    EditSettings().UndoKind = before.undoKind;
    EditSettings().Undo = before.undoRecord;
  } else {
    SetUndoNothing();
  }
  if (!CopyBack(before.selection, SelectionList, caller)) RemoveAllSelectedObjects();
  // Newest move first: an object that went A to B and then B to C is taken C to B, then B to A.
  for (size_t i = before.renumberedTo.size(); i-- > 0;) {
    const ObjectRef& to = before.renumberedTo[i];
    const ObjectRef& from = before.renumberedFrom[i];
    RenumberCollectedObject(to.mapID, to.layerID, to.position, from.mapID, from.layerID, from.position);
  }
}

void DisposeEditBefore(EditBefore* before) {
  if (before->undo) DisposeHandle(before->undo);
  if (before->selection) DisposeHandle(before->selection);
  before->undo = before->selection = nullptr;
}
