// List > Layer List (dialog 800): every layer and group at once, edited on
// a copy of the layer and group tables while the map and every other reader
// see the live ones; OK puts the copy in place and deletes and renames the
// layer files on disk, Cancel drops it.
#pragma once
#include <windows.h>

#include "store/tables/layer_lists.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/memory/status.h"

// 0, or -1 when the dialog ended without OK or Cancel or the copies failed.
i32 LayerListDialog();

// The dialog's hooks (also run by the graphics box's timer and tests).
void LayerListUpdate(HWND dialog);
void DrawLayerListRow(HWND dialog, const Rect* row, i32 rowNumber);

// The tables the running layer list dialog edits (null for any other window).
LayerTables* LayerListTables(HWND dialog);

// Notes on the running layer list dialog that an edit changed how the map
// looks, so OK redraws it; nothing for any other window.
void MarkLayerGraphicsChanged(HWND dialog);

// The x of a column boundary item (18-28, 38) in the list's own coordinates.
i16 LayerListColumn(HWND dialog, i16 item);
