// The one level of undo. Undo plays back what the last edit recorded
// (UndoKind with UndoList, the undo record, the vertex or the attribute
// list) and keeps in its place what it replaced, so the next Undo redoes.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/seg_record.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// The undo data kept beside the settings block's undo record, owned by
// undo.cpp: the vertex commands record theirs through the Note functions
// below, Undo swaps it, and readers see these const views.
//
// The vertex of kinds 12 (inserted) and 13 (deleted).
extern const i32& UndoVertexIndex;
extern const AttributeRecord& UndoVertexAttributes;
// Set when the vertex of kinds 12 and 13 is the one after a polygon ring's
// corner that went with the corner: the ring's first and closing vertex
// (index UndoVertexIndex - 1 and UndoCornerLast, counted with the vertex
// present) hold UndoCornerPoint while the vertex is there, and the
// vertex's own point while it is not.
extern const i32& UndoCornerRing;
extern const i32& UndoCornerLast;
extern const WPoint& UndoCornerPoint;
// The vertices' attributes from before a series of segment attribute
// edits, one UndoAttributeEntry each. The index is kept beside the record,
// not in its 16-bit partStart, so a long line's far vertices come back too.
struct UndoAttributeEntry {
  i32 vertexIndex;
  AttributeRecord attributes;
};
extern const Handle& UndoAttributeList;

// The whole prefix and name of a settings undo (kind 14), which the undo
// record keeps only in 10 and 100 bytes; used while they begin with the
// record's own texts.
struct UndoSettingsNames {
  char prefix[128];
  char name[128];
};
extern const UndoSettingsNames& UndoSettingsFullNames;

// Kind 12: the vertex inserted at index.
void NoteUndoVertexInserted(i32 index);
// Kind 13: the vertex that was at index, with its attributes.
void NoteUndoVertexDeleted(i32 index, const AttributeRecord& removed);
// Kind 13 for a ring's corner: the vertex after the corner went from index,
// and the ring's ends (index - 1 and last) moved from corner to its point.
void NoteUndoRingCornerDeleted(i32 index, const AttributeRecord& removed, i32 last, WPoint corner);
// Kind 14: the whole prefix and name of the object before the change.
void NoteUndoSettingsFullNames(const char* prefix, const char* name);

// Takes back the last change; 0, -1 when refused or failed, or an error status.
i32 Undo();
// Restores a deleted object (counted, bounds widened, selected, aliases
// back with it); a live one is deleted instead. 0, -1, or an error status.
i32 ToggleObjectDeleted(i32 mapID, i32 layerID, i32 position, i32 withAliases);

// Before a segment attribute edit: keeps the vertex's attributes (one entry
// per vertex, the first of a series kept; newSeries empties the list
// first). 0 or -1.
i32 UpdateUndoAttributeList(i32 vertexIndex, i32 newSeries);
// Writes the kept attributes back to the undo record's object, keeping the
// replaced ones, so that a second call redoes. 0 or the first error.
i32 RestoreUndoAttributeList();
