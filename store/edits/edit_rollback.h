// What an edit that is taken back whole gives back besides its files: the
// undo list, undo kind and undo record it replaced, the selection as it
// was, and the search collection's rows it renumbered.
#pragma once
#include <vector>

#include "store/records/object_id.h"
#include "store/tables/undo_record.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

struct EditBefore {
  Handle undo = nullptr;
  i16 undoKind = 0;
  UndoRecord undoRecord = {};
  Handle selection = nullptr;
  // Each object that moved to a new place while the edit ran: where it was, where it went.
  std::vector<ObjectRef> renumberedFrom, renumberedTo;
};

// Copies what the edit may change; 0, or kFailed after a report naming the caller.
i32 KeepEditBefore(EditBefore* before, const char* caller);
// Notes that the collection's row of an object now names its new place.
void NoteEditRenumbered(EditBefore* before, const ObjectRef& from, const ObjectRef& to);
// The undo state, the selection and the collection's rows as they were.
void GiveBackEdit(const EditBefore& before, const char* caller);
void DisposeEditBefore(EditBefore* before);
