// The drawing of dialog 1900's three controls: each draws with the dialog
// as port into its item's rect.
#include <windows.h>

#include "render/picture_draw.h"
#include "render/rect_marker.h"
#include "shell/georef/geo_reference_dialog.h"
#include "shell/georef/geo_reference_state.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/text/program_time.h"

namespace {

constexpr u32 kFrameTicks = 3;

// Runs the drawing with the dialog as port and puts the old port back.
template <typename Draw>
void WithDialogPort(HWND dialog, Draw draw) {
  GrafPtr saved;
  QDGetPort(&saved);
  QDSetPort(dialog);
  draw();
  QDSetPort(saved);
}

void SetArrowCursor() { SetCursor(LoadCursorA(nullptr, IDC_ARROW)); }

PictureRequest GeoPictureRequest(Rect target, i32 clip) {
  PictureRequest request = {};
  request.volume = gGeo.volume;
  request.folder = gGeo.folder;
  request.name = gGeo.name;
  request.target = target;
  request.aspect = 0;
  request.frame = 1;
  request.clip = clip;
  return request;
}

// Marker bitmaps mark a point with the foot of their pole.
void DrawGeoMarker(i16 bitmapNumber, GeoPixel p, i32 originH, i32 originV) {
  if (p.h < 0 || p.v < 0) return;  // not placed: outside the picture
  HBITMAP marker = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapNumber));
  if (!marker) {
    SysBeep(1);
    return;
  }
  QDDrawBitmap(marker, ClampCoordinate((i32)(p.h * gGeo.zoom) + originH - 6),
               ClampCoordinate((i32)(p.v * gGeo.zoom) + originV - 8), SRCCOPY);
  DeleteObject(marker);
}

}  // namespace

void DrawGeoPictureInRect(Rect view) {
  QDPenNormal();
  u32 black = 0;
  QDRGBForeColor(&black);
  QDMoveTo((i16)(view.left - 1), (i16)(view.bottom));
  QDLineTo((i16)(view.left - 1), (i16)(view.top - 1));
  QDLineTo((i16)(view.right), (i16)(view.top - 1));
  const i32 originH = view.left - gGeo.h, originV = view.top - gGeo.v;
  const Rect saved = QDClipRect(&view);
  UpdateGeoZoomedSize();
  Rect target;
  target.left = ClampCoordinate(originH);
  target.top = ClampCoordinate(originV);
  target.right = ClampCoordinate(originH + gGeo.ZW);
  target.bottom = ClampCoordinate(originV + gGeo.ZH);
  DrawPictureFile(GeoPictureRequest(target, 0));
  DrawGeoMarker(kGeoMarker1Bitmap, gGeo.position[0], originH, originV);
  DrawGeoMarker(kGeoMarker2Bitmap, gGeo.position[1], originH, originV);
  QDClipRect(&saved);
}

void DrawGeoOverviewInRect(Rect overview) {
  QDPenNormal();
  u32 black = 0;
  QDRGBForeColor(&black);
  Rect outside = overview;
  QDInsetRect(&outside, -1, -1);
  QDFrameRect(&outside);
  QDEraseRect(&overview);
  DrawPictureFile(GeoPictureRequest(overview, 1));
}

void DrawGeoPaletteInRect(Rect palette, Rect toolCell, i16 tool) {
  QDEraseRect(&palette);
  Rect bitmapRect = palette;
  bitmapRect.left = (i16)(palette.left - 1);
  DrawBitmapResource(kGeoPaletteBitmap, &bitmapRect, SRCCOPY);
  Rect cell = toolCell;
  QDInsetRect(&cell, 1, 1);
  cell.left = (i16)(cell.left - 1);
  if (tool == kGeoToolZoomOut) cell.right = (i16)(cell.right - 1);
  QDInvertRect(&cell);
}

void DrawGeoOverviewFrameInRect(Rect overview, Rect view) {
  const Rect frame =
      GeoOverviewFrame(overview, gGeo.h, gGeo.v, gGeo.ZW, gGeo.ZH, view.right - view.left, view.bottom - view.top);
  DrawFrameMarker(frame, gGeo.markerPhase + 1, overview, 0, 1);
}

void DrawGeoPicture(HWND dialog) {
  SetWatchCursor();
  WithDialogPort(dialog, [&] { DrawGeoPictureInRect(GetItemRect(dialog, kGeoView)); });
  SetArrowCursor();
}

void DrawGeoOverview(HWND dialog) {
  SetWatchCursor();
  WithDialogPort(dialog, [&] { DrawGeoOverviewInRect(GetItemRect(dialog, kGeoOverview)); });
  SetArrowCursor();
}

void DrawGeoPalette(HWND dialog) {
  WithDialogPort(dialog, [&] {
    DrawGeoPaletteInRect(GetItemRect(dialog, kGeoPalette), GetItemRect(dialog, (i16)(kGeoPoint1Tool + gGeo.tool)),
                         gGeo.tool);
  });
}

void UpdateGeoOverviewFrame(HWND dialog, i32 full) {
  if (full) {
    HWND overview = GetDlgItem(dialog, kGeoOverview);
    if (overview) InvalidateRect(overview, nullptr, TRUE);
    return;
  }
  const u32 now = TickCount();
  if (gGeo.lastFrameTick && now - gGeo.lastFrameTick < kFrameTicks) return;
  gGeo.lastFrameTick = now;
  WithDialogPort(dialog,
                 [&] { DrawGeoOverviewFrameInRect(GetItemRect(dialog, kGeoOverview), GetItemRect(dialog, kGeoView)); });
  gGeo.markerPhase = (i16)((gGeo.markerPhase + 1) % 8);
}

void SetGeoCursor(HWND dialog) {
  POINT p;
  GetCursorPos(&p);
  HWND view = GetDlgItem(dialog, kGeoView);
  RECT r;
  if (!view || !GetWindowRect(view, &r) || !PtInRect(&r, p)) {
    SetArrowCursor();
    return;
  }
  i16 tool = gGeo.tool;
  if (ControlKeyDown() && tool >= kGeoToolZoomIn) tool = tool == kGeoToolZoomIn ? kGeoToolZoomOut : kGeoToolZoomIn;
  SetResourceCursor((i16)(kGeoPoint1Cursor + tool));
}
