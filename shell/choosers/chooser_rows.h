// What the layer and map choosers share: how a row's name is drawn, and
// the layer or map that every selected object lies on.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// Draws the name at left (list coordinates) on the row's base line in the
// choosers' font, with the check mark first at checkLeft when checkLeft is
// not negative; the port's font is set back afterwards.
void DrawChooserRow(const Rect* row, i16 checkLeft, i16 left, const char* name);
// The left edge of a (hidden) dialog item in the coordinates of the list
// item's window.
i16 ItemLeftInList(HWND dialog, i16 item, i16 listItem);

// Runs the list dialog of a one-layer chooser (list item 4, names typed
// ahead; a double click or item 1 ends with the row, 3 cancels) over the
// first count rows of a sorted copy of the layer table, which it disposes.
// The chosen layer's ID, or -1 (cancelled or no row).
i32 ChooseLayerFromCopy(i16 templateNumber, Handle copy, i32 count);

// The layer, or the map, of every selected object; -1 when nothing is
// selected or they differ.
i32 SelectionCommonLayer();
i32 SelectionCommonMap();
