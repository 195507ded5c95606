// The map image as a packed DIB: the offscreen map image, as the map window
// last drew it, copied with the shown boxes; and Edit > Copy, which puts
// that DIB on the clipboard.
#pragma once
#include "resources/message_numbers.h"
#include "toolbox/drawing/dib.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// A packed DIB of the destination rect's size holding the map rect of the
// current main image (stretched when the sizes differ), with the shown
// boxes when asked; none (after a stop alert) when the image is not
// current or memory runs out, each with its own message.
PackedDIB RenderMapToDIB(Rect destination, i32 unused, i32 withBoxes);
// Frees a DIB made by RenderMapToDIB.
void FreeMapDIB(PackedDIB dib);
// Edit > Copy: 0 copied; -1 when no DIB was made or the clipboard did not open or take it.
i32 CopyMapToClipboard();
