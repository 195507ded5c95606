// The picture preview (MiniPICT, item 23) of the picture settings dialogs.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

struct ObjectEdit;

// Draws the dialog's working copy's picture file, from its map's folder,
// fitted to its aspect, framed and clipped, into the item's rectangle.
void DrawObjectPicture(HWND dialog, i16 item);
// The same for a working copy into a rectangle of the current port.
void DrawObjectPictureInRect(const ObjectEdit& e, Rect target);
