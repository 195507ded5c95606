// List > Layer List (dialog 800): every layer and group at once, edited on
// the live LayerList and GroupList; Cancel puts the copies taken at the
// start back, OK deletes and renames the layer files on disk.
#pragma once
#include <windows.h>

#include "toolbox/dialogs/vlist.h"
#include "toolbox/memory/status.h"

// 0, or -1 when the dialog ended without OK or Cancel or the copies failed.
i32 LayerListDialog();

// The dialog's hooks (also run by the graphics box's timer and tests).
void LayerListUpdate(HWND dialog);
void DrawLayerListRow(HWND dialog, const Rect* row, i32 rowNumber);

// Notes on the running layer list dialog that an edit changed how the map
// looks, so OK redraws it; nothing for any other window.
void MarkLayerGraphicsChanged(HWND dialog);

// The x of a column boundary item (18-28, 38) in the list's own coordinates.
i16 LayerListColumn(HWND dialog, i16 item);
