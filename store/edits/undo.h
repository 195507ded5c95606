// The one level of undo. Undo plays back what the last edit recorded
// (UndoKind with UndoList, the undo record, the vertex or the attribute
// list) and keeps in its place what it replaced, so the next Undo redoes.
#pragma once
#include "store/records/seg_record.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// The vertex of kinds 12 (inserted) and 13 (deleted).
extern i32 UndoVertexIndex;
extern AttributeRecord UndoVertexAttributes;
// Attribute records of segment attribute edits, the vertex index in partStart.
extern Handle UndoAttributeList;

// The whole prefix and name of a settings undo (kind 14), which the undo
// record keeps only in 10 and 100 bytes; used while they begin with the
// record's own texts.
struct UndoSettingsNames {
  char prefix[128];
  char name[128];
};
extern UndoSettingsNames UndoSettingsFullNames;
// Takes back the last change; 0, -1 when refused or failed, or an error status.
i32 Undo();
// Restores a deleted object (counted, bounds widened, selected, aliases
// back with it); a live one is deleted instead. 0, -1, or an error status.
i32 ToggleObjectDeleted(i32 mapID, i32 layerID, i32 position, i32 withAliases);

// Before a segment attribute edit: keeps the vertex's attributes (one entry
// per vertex; newSeries empties the list first). 0 or -1.
i32 UpdateUndoAttributeList(i32 vertexIndex, i32 newSeries);
// Writes the kept attributes back to the undo record's object, keeping the
// replaced ones, so that a second call redoes. 0 or the first error.
i32 RestoreUndoAttributeList();
