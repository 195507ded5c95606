// The object list of the one level of undo: the selection edits and
// deletions record one entry per changed object, {ref, before1, before2}.
// The list is an empty handle from start-up until shutdown; the undo kind
// that says how to read it lives in the settings block.
#pragma once
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

constexpr i32 kUndoEntrySize = 20;  // map ID, layer ID, position, before1, before2

extern Handle UndoList;

// Makes UndoList an empty handle (start-up); 0, or -108 without memory.
i32 CreateUndoList();
// Frees UndoList (shutdown).
void DisposeUndoList();
