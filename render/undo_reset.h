// Forgets the one level of undo, for steps after which the recorded change
// could no longer be taken back (map, layer and view changes, imports).
// SetUndoNothing lives with the undo list in the store, whose own list
// operations (ClearAllObjectLists) need it too.
#pragma once
#include "store/tables/undo_list.h"
