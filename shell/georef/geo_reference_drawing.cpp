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

// Least number of ticks between two phases of the overview's frame, measured against
// lastFrameTick.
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


// The view and the overview share this request and differ only in target and clip: the view passes
// the rect of the whole zoomed picture with clip 0, the overview its own rect with clip 1.
PictureRequest GeoPictureRequest(const GeoState& geo, Rect target, i32 clip) {
  PictureRequest request = {};
  request.volume = geo.volume;
  request.folder = geo.folder;
  request.name = geo.name;
  request.target = target;
  request.aspect = 0;
  request.frame = 1;
  request.clip = clip;
  return request;
}

// Marker bitmaps mark a point with the foot of their pole.
void DrawGeoMarker(const GeoState& geo, i16 bitmapNumber, GeoPixel p, i32 originH, i32 originV) {
  if (p.h < 0 || p.v < 0) return;  // not placed: outside the picture
  HBITMAP marker = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapNumber));
  if (!marker) {
    SysBeep(1);
    return;
  }
  // Positions are in base pixels, so they are scaled by the zoom before the origin is added; 6 and
  // 8 then step back from the bitmap's corner to the pole's foot. With p.h 100, zoom 1.5 and
  // originH 20 the bitmap starts at 150 + 20 - 6 = 164.
  QDDrawBitmap(marker, ClampCoordinate((i32)(p.h * geo.zoom) + originH - 6),
               ClampCoordinate((i32)(p.v * geo.zoom) + originV - 8), SRCCOPY);
  DeleteObject(marker);
}

}  // namespace

void DrawGeoPictureInRect(GeoState& geo, Rect view) {
  QDPenNormal();
  u32 black = 0;
  QDRGBForeColor(&black);
  // The left and top border lies one pixel outside the view, so it has to be drawn before the clip
  // is narrowed to the view.
  QDMoveTo((i16)(view.left - 1), (i16)(view.bottom));
  QDLineTo((i16)(view.left - 1), (i16)(view.top - 1));
  QDLineTo((i16)(view.right), (i16)(view.top - 1));
  // Where the picture's top-left corner falls in the dialog, which is left of or above the view
  // once scrolled: view.left 10 with geo.h 200 gives -190.
  const i32 originH = view.left - geo.h, originV = view.top - geo.v;
  // The picture and the markers may reach past the view, so the clip holds them in; the clip
  // returned here is put back at the end.
  const Rect saved = QDClipRect(&view);
  UpdateGeoZoomedSize(geo);
  Rect target;
  target.left = ClampCoordinate(originH);
  target.top = ClampCoordinate(originV);
  target.right = ClampCoordinate(originH + geo.ZW);
  target.bottom = ClampCoordinate(originV + geo.ZH);
  DrawPictureFile(GeoPictureRequest(geo, target, 0));
  DrawGeoMarker(geo, kGeoMarker1Bitmap, geo.position[0], originH, originV);
  DrawGeoMarker(geo, kGeoMarker2Bitmap, geo.position[1], originH, originV);
  QDClipRect(&saved);
}

void DrawGeoOverviewInRect(const GeoState& geo, Rect overview) {
  QDPenNormal();
  u32 black = 0;
  QDRGBForeColor(&black);
  Rect outside = overview;
  // A negative inset grows the rect, so the frame sits one pixel outside the overview and survives
  // the erase and the picture that follow.
  QDInsetRect(&outside, -1, -1);
  QDFrameRect(&outside);
  QDEraseRect(&overview);
  DrawPictureFile(GeoPictureRequest(geo, overview, 1));
}

void DrawGeoPaletteInRect(Rect palette, Rect toolCell, i16 tool) {
  QDEraseRect(&palette);
  Rect bitmapRect = palette;
  bitmapRect.left = (i16)(palette.left - 1);
  DrawBitmapResource(kGeoPaletteBitmap, &bitmapRect, SRCCOPY);
  // The inverted part keeps the cell's left edge and loses a pixel on the other sides, two on the
  // right for the last tool: a cell from 40 to 60 is inverted from 40 to 59, or to 58 for zoom
  // out. Inverting twice would cancel out, so the bitmap is redrawn first each time.
  Rect cell = toolCell;
  QDInsetRect(&cell, 1, 1);
  cell.left = (i16)(cell.left - 1);
  if (tool == kGeoToolZoomOut) cell.right = (i16)(cell.right - 1);
  QDInvertRect(&cell);
}

void DrawGeoOverviewFrameInRect(const GeoState& geo, Rect overview, Rect view) {
  const Rect frame = GeoOverviewFrame(overview, geo.h, geo.v, geo.ZW, geo.ZH, view);
  // markerPhase runs from 0 to 7, so the marker is given 1 to 8.
  DrawFrameMarker(frame, geo.markerPhase + 1, overview, 0, 1);
}

void DrawGeoPicture(HWND dialog) {
  GeoState* geo = GeoStateOf(dialog);
  if (!geo) return;
  SetWatchCursor();
  WithDialogPort(dialog, [&] { DrawGeoPictureInRect(*geo, GetItemRect(dialog, kGeoView)); });
  SetArrowCursor();
}

void DrawGeoOverview(HWND dialog) {
  const GeoState* geo = GeoStateOf(dialog);
  if (!geo) return;
  SetWatchCursor();
  WithDialogPort(dialog, [&] { DrawGeoOverviewInRect(*geo, GetItemRect(dialog, kGeoOverview)); });
  SetArrowCursor();
}

void DrawGeoPalette(HWND dialog) {
  GeoState* run = GeoStateOf(dialog);
  if (!run) return;
  GeoState& geo = *run;
  WithDialogPort(dialog, [&] {
    // The tools' dialog items must follow kGeoPoint1Tool in the order of the kGeoTool values, as
    // the tool number is added to it.
    DrawGeoPaletteInRect(GetItemRect(dialog, kGeoPalette), GetItemRect(dialog, (i16)(kGeoPoint1Tool + geo.tool)),
                         geo.tool);
  });
}

void UpdateGeoOverviewFrame(HWND dialog, i32 full) {
  GeoState* run = GeoStateOf(dialog);
  if (!run) return;
  GeoState& geo = *run;
  // A full update only invalidates the overview's window; the frame's phase and its tick stay as
  // they are.
  if (full) {
    HWND overview = GetDlgItem(dialog, kGeoOverview);
    if (overview) InvalidateRect(overview, nullptr, TRUE);
    return;
  }
  const u32 now = TickCount();
  // A zero tick means no frame was drawn yet, so the first one is not held back. The unsigned
  // difference stays right when the tick count wraps.
  if (geo.lastFrameTick && now - geo.lastFrameTick < kFrameTicks) return;
  geo.lastFrameTick = now;
  WithDialogPort(dialog, [&] {
    DrawGeoOverviewFrameInRect(geo, GetItemRect(dialog, kGeoOverview), GetItemRect(dialog, kGeoView));
  });
  geo.markerPhase = (i16)((geo.markerPhase + 1) % 8);
}

void SetGeoCursor(HWND dialog) {
  GeoState* run = GeoStateOf(dialog);
  if (!run) return;
  GeoState& geo = *run;
  POINT p;
  GetCursorPos(&p);
  HWND view = GetDlgItem(dialog, kGeoView);
  RECT r;
  // The cursor position and the window rect are both in screen coordinates, so they compare
  // without conversion.
  if (!view || !GetWindowRect(view, &r) || !PtInRect(&r, p)) {
    SetArrowCursor();
    return;
  }
  i16 tool = geo.tool;
  // Only the local copy is swapped, so letting go of Ctrl brings the chosen tool back; the two
  // point tools ignore the key.
  if (ControlKeyDown() && tool >= kGeoToolZoomIn) tool = tool == kGeoToolZoomIn ? kGeoToolZoomOut : kGeoToolZoomIn;
  SetResourceCursor((i16)(kGeoPoint1Cursor + tool));
}
