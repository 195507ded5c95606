// A saved view's thumbnail: the packed DIB of its .BTS file, checked
// before use, drawn fitted to the view's ground aspect.
#pragma once
#include "store/tables/view_record.h"
#include "toolbox/drawing/dib.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kNoViewBitmap = 1,         // the view has no .BTS beside it
  kViewBitmapMissing = -43,  // its size could not be had
  kViewBitmapUnreadable = -36
};

// Reads the view's .BTS into a new packed DIB (the caller disposes of it).
// 0; kNoViewBitmap when the view has none; kViewBitmapMissing, or
// kViewBitmapUnreadable for a file that cannot be read, is larger than
// kViewBitmapLimit or does not hold the bitmap its header describes.
i32 ReadViewBitmap(const ViewRecord& view, PackedDIB* out);
// Draws the view's thumbnail stretched into the rect fitted to the view's
// aspect, on the current port; returns that rect. A bad thumbnail draws
// nothing and is told once per run on the message bar (never by a box:
// this runs inside paints).
Rect DrawViewThumbnail(const ViewRecord& view, Rect r);
