#include "render/output/map_dib.h"

#include "render/boxes/box_paint.h"
#include "render/draw_state.h"
#include "render/map_images.h"
#include "render/view_shell.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/offscreen.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

PackedDIB NoViewDIB(i16 message = kNoMemoryForViewMessage) {
  char text[kResourceStringSize + 1];
  StopAlert(GetMessageString(message, text));
  return 0;
}

}  // namespace

PackedDIB RenderMapToDIB(Rect destination, i32, i32 withBoxes) {
  OffscreenRec image;
  i32 current = 0;
  GetMapImage(&image, &current);
  // Running out of memory is one trouble, a map still being drawn another.
  if (!image.dc) return NoViewDIB();
  if (!current) return NoViewDIB(kMapNotDrawnForViewMessage);

  Rect r = destination;
  QDOffsetRect(&r, (i16)-r.left, (i16)-r.top);
  OffscreenRec surface = {};
  Point origin, size;
  QDSetPt(&origin, 0, 0);
  QDSetPt(&size, r.right, r.bottom);
  if (r.right <= 0 || r.bottom <= 0) return NoViewDIB();
  if (NewOffscreen(&surface, GetMainWindow(), origin, size) != 0) return NoViewDIB();
  SetStretchBltMode(surface.dc, gSettings.backgroundColour == kBackgroundWhite ? BLACKONWHITE : WHITEONBLACK);
  // The whole image, stretched when the destination is another size.
  CopyOffscreen(&image, surface.dc, image.topLeft, image.bottomRight, origin, size);

  if (withBoxes) {
    GrafPtr saved = nullptr;
    QDGetPort(&saved);
    BeginOffscreenDrawing(&surface);
    // The bitmap is the map as the window shows it, boxes included.
    DrawShownBoxes(r, kBoxInBitmap);
    EndOffscreenDrawing(&surface);
    QDSetPort(saved);
  }
  // The bitmap leaves the memory DC while the system reads its pixels.
  HBITMAP bitmap = (HBITMAP)SelectObject(surface.dc, surface.previousBitmap);
  PackedDIB dib = BitmapToDIB(bitmap, nullptr);
  SelectObject(surface.dc, bitmap);
  DisposeOffscreen(&surface);
  return dib ? dib : NoViewDIB();
}

void FreeMapDIB(PackedDIB dib) { DisposeDIB(dib); }

i32 CopyMapToClipboard() {
  PackedDIB dib = RenderMapToDIB(ShellMapRect(), 0, 1);
  if (!dib) return -1;
  if (!OpenClipboard(GetMainWindow())) {
    char text[kResourceStringSize + 1];
    StopAlert(GetMessageString(kNoClipboardMessage, text));
    FreeMapDIB(dib);
    return -1;
  }
  EmptyClipboard();
  // The clipboard owns the DIB once it has taken it; a refusal is no copy.
  HANDLE taken = SetClipboardData(CF_DIB, dib);
  CloseClipboard();
  if (!taken) {
    char text[kResourceStringSize + 1];
    StopAlert(GetMessageString(kNoClipboardMessage, text));
    FreeMapDIB(dib);
    return -1;
  }
  return 0;
}
