/*
 * Reads a view's bitmap file into a movable global block, checks it, and draws it for the views
 * dialogs. DrawViewThumbnail fits the rectangle first, then has ReadViewBitmap load a fresh block,
 * which it draws and disposes of within the same call. Nothing is cached, so each paint reads the
 * file again.
 */
#include "shell/views/view_thumbnail.h"

#include <cstring>

#include "render/world_screen.h"
#include "toolbox/glue/shell_hooks.h"
#include "shell/views/view_files.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/status.h"

namespace {

const char kMissingText[] = "View bitmap file not found.";
const char kUnreadableText[] = "Unable to read view bitmap file.";

bool HasArea(const WRect& r) { return r.xMax > r.xMin && r.yMax > r.yMin; }

}  // namespace

i32 ReadViewBitmap(const ViewRecord& view, PackedDIB* out) {
  *out = 0;
  char name[40];
  if (view.bitmapMarker == kNoViewScale || !view.fileName[0] || !MakeViewBitmapName(view.fileName, name))
    return kNoViewBitmap;
  // A file that is not there is an ordinary case and stays silent; a file that exists but gives no
  // size is reported as missing.
  if (!ItemExists(view.volume, view.dirRef, name)) return kNoViewBitmap;
  i32 size = 0;
  if (MyGetFileSize(view.volume, view.dirRef, name, &size) != 0) return kViewBitmapMissing;
  if (size <= 0 || size > kViewBitmapLimit) return kViewBitmapUnreadable;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (SIZE_T)size);
  if (!block) return kViewBitmapUnreadable;
  void* bytes = GlobalLock(block);
  i32 status = bytes ? ReadFileContents(view.volume, view.dirRef, name, bytes, size, nullptr) : memFullErr;
  // The header is checked against the bytes really read before the block can reach DrawDIB.
  if (status == 0 && CheckPackedDIB(static_cast<const uint8_t*>(bytes), (size_t)size) != 0) status = -1;
  if (bytes) GlobalUnlock(block);
  if (status != 0) {
    GlobalFree(block);
    return kViewBitmapUnreadable;
  }
  *out = block;
  return 0;
}

Rect DrawViewThumbnail(const ViewRecord& view, Rect r) {
  if (!HasArea(view.rect) || r.right <= r.left || r.bottom <= r.top) return r;
  Rect fitted = FitRectToWorldAspect(view.rect, r);
  PackedDIB dib = 0;
  i32 status = ReadViewBitmap(view, &dib);
  if (status == 0) {
    GrafPtr port = nullptr;
    QDGetPort(&port);
    DrawDIB(dib, port, &kWholeDIBRect, &fitted);
    DisposeDIB(dib);
  } else if (status != kNoViewBitmap) {
    char name[40];
    // This cannot fail here: ReadViewBitmap returns kNoViewBitmap when the same name cannot be
    // made.
    MakeViewBitmapName(view.fileName, name);
    if (FirstReportOfViewFile(view.volume, view.dirRef, name))
      ShowInMessageBar(status == kViewBitmapMissing ? kMissingText : kUnreadableText);
  }
  return fitted;
}
