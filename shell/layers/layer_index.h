// The layer list's rows: group rows and layer rows, in drawing order with
// each group's row above its members (members of a collapsed group left
// out, memberless groups last) or alphabetically, rebuilt after every
// change; the remembered row that a rebuild selects again; and the row
// moves of the layer list (top, up, down, bottom, into and out of a group).
#pragma once
#include "store/tables/layer_lists.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/memory/memory.h"

struct LayerIndexEntry {
  i32 isGroup;     // 1 group row, 0 layer row
  i32 inGroup;     // layer rows: 1 when the layer belongs to a group
  i32 groupIndex;  // layer rows in a group, else -1
  i32 index;       // group table index of a group row, layer table index of a layer row
};

// The rows, the remembered row and the changed flag are one record owned
// by layer_index.cpp; the functions below are the only ones that change it.
extern const i32& LayerIndexCount;

const LayerIndexEntry* LayerIndexAt(i32 row);  // no check
// Rebuilds the rows of the live tables; 0, or -1 after a report (the old rows are gone then).
i32 CreateLayerIndex();
// The same for the given tables (the Layer List's copy), which the rows
// read and the moves below change until the rows are disposed.
i32 CreateLayerIndexOf(LayerTables* tables);
void DisposeLayerIndex();
// The row's group or layer name (empty for a row out of range).
const char* LayerIndexRowName(i32 row);

// The row to select again after a rebuild (kept between openings of the dialog).
void RememberLayerListRow(i32 row);
void RememberLayerListName(i32 isGroup, const char* name);
i32 RememberedLayerListRow();  // the first row with the remembered flag and name, or -1
// Selects the remembered row (row 0 when gone), scrolls to it and redraws.
void ReselectLayerListRow(VListRec* list);

enum : i32 { kMoveToTop = 1, kMoveUp = 2, kMoveDown = 3, kMoveToBottom = 4, kMoveIntoGroup = 6, kMoveOutOfGroup = 7 };
// The LayerList index a run moving up (2) or down (3) from the row goes before.
i32 MoveTargetPosition(i32 row, i32 mode);
// 1 when the mode can move the row (the enabling of the Move menu and its keys).
i32 CanMoveLayerListRow(i32 mode, i32 row);
// Moves the selected row; rows are rebuilt and the moved row reselected.
// setRowCount: the list's row count follows the rebuild. The row it ends on.
i32 MoveLayerListRow(i32 mode, i32 row, VListRec* list, i32 setRowCount);

// Set by every edit of the layer list dialog's tables (for OK).
extern const i32& LayerListChanged;
void NoteLayerListChanged();
// A new opening of the dialog: no edit yet.
void ClearLayerListChanged();
