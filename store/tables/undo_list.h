// The one level of undo: the object list that the selection edits and
// deletions record into, one entry per changed object {ref, before1,
// before2}, and the attribute list of segment attribute edits. Both are
// handles from start-up until shutdown; the undo kind that says how to read
// them, and the undo record of single-object kinds, live in the settings block.
#pragma once
#include "store/records/object_id.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

constexpr i32 kUndoEntrySize = 20;  // map ID, layer ID, position, before1, before2

struct UndoEntry {
  ObjectRef ref;
  i32 before1;
  i32 before2;
};
static_assert(sizeof(UndoEntry) == kUndoEntrySize, "an undo entry is 20 bytes");

// What Undo takes back (gSettings.UndoKind).
enum : i16 {
  kUndoNothing = 0,
  kUndoDeletion = 1,
  kUndoColour = 2,
  kUndoGraphics2 = 3,
  kUndoLineStyle = 4,
  kUndoFill = 5,
  kUndoSymbol = 6,
  kUndoMoveToLayer = 7,
  kUndoMoveToMap = 8,
  kUndoDragMove = 9,
  kUndoReshape = 10,
  kUndoVertexMoved = 11,
  kUndoVertexInserted = 12,
  kUndoVertexDeleted = 13,
  kUndoObjectSettings = 14,
  kUndoNewObject = 15,
  kUndoSegmentAttributes = 16,
  kUndoLineToPolygon = 17,
};

// For reading; it changes only through the functions below.
extern const Handle& UndoList;

// Makes list the undo list; returns the list it replaces, the caller's to
// dispose or keep (0 when there was none).
Handle ReplaceUndoList(Handle list);

// Makes UndoList an empty handle (start-up); 0, or memFullErr without memory.
i32 CreateUndoList();
// Frees UndoList (shutdown).
void DisposeUndoList();

i32 CountUndoEntries();
UndoEntry* UndoEntryAt(i32 index);  // no check; valid until the list next grows
// Appends one entry; 0, or -1 after a report naming the caller.
i32 AppendUndoEntry(i32 mapID, i32 layerID, i32 position, i32 before1, i32 before2, const char* caller);
// Empties UndoList (a new recording begins); 0, or -1 after a report.
i32 EmptyUndoList(const char* caller);
// Makes UndoList hold count entries (the first ones kept, new ones unset),
// for a recording that fills them in place; 0, or -1 after a report naming
// the caller (the list unchanged).
i32 SetUndoEntryCount(i32 count, const char* caller);

// Empties UndoList and sets the undo kind to 0 (nothing to undo). A failed
// resize is reported and the kind is still cleared.
void SetUndoNothing();
