/*
 * Draws what lies over the map image, by two routes. The focus point, the marked point and the
 * dragged shape are XORed straight into the window, so a second identical call removes them again.
 * Selection tags and single objects are drawn into the main image with the view transform set, and
 * the tags are then blitted to the window. One record keeps the selection walk, the dragged shape
 * and the blink state between calls, so a visible shape has to be drawn again before
 * SetTrackingShape replaces it.
 */
#include "render/overlays.h"

#include <windows.h>

#include "render/draw_map.h"
#include "render/map_images.h"
#include "render/object_draw.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "render/world_screen.h"
#include "store/tables/file_cache.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/text/program_time.h"

namespace {

struct TrackingShapeRec {
  i16 kind;  // -1 none, 1 rect, 2 oval, 4 and 5 polyline, 3, 6 and 7 placement mark
  Rect rect;
  Handle points;  // packed Points for kinds 4 and 5
};

// The idle blink of the focus diamond and the Time Stamp box's minute.
struct FocusBlinkRec {
  i32 focusShown;
  u32 lastBlink;   // ticks
  u32 lastMinute;  // calendar minutes of the last Time Stamp refresh
};

i32 WalkStoreSelection(i32 (*proc)(i32 mapID, i32 layerID, i32 position, void* data), void* data) {
  return ForEachSelectedObject(proc, data, 0);
}

// The store's selection list, unless a caller installs another walk.
const SelectionWalk kStoreSelection = {&CountSelectedObjects, &WalkStoreSelection};

struct OverlayStateRec {
  SelectionWalk selection;
  TrackingShapeRec tracking;
  FocusBlinkRec blink;
};

OverlayStateRec gOverlays = {kStoreSelection, {-1, {0, 0, 0, 0}, nullptr}, {0, 0, 0}};
const i16 kFocusColour = 13;
const i16 kMarkedColour = 14;
const i16 kTagColour = 15;

DrawFlags DirectOnly() {
  DrawFlags f = {};
  f.f[kDrawDirect] = 1;
  return f;
}

void SetColourIndex(i16 index) { QDRGBForeColor(&ColorTable[index]); }

void ForeBlack() {
  u32 black = 0;
  QDRGBForeColor(&black);
}

// Black counts as no colour chosen: when the three low bytes are all 0 the table's entry is used,
// and the top byte is not looked at. 0x00000080 is returned as it is, while 0x01000000 gives
// ColorTable[15].
u32 TagColour() {
  u32 c = SelectionTagColor;
  if ((c & 0xFF) || ((c >> 8) & 0xFF) || ((c >> 16) & 0xFF)) return c;
  return ColorTable[kTagColour];
}

i32 CountSelected() { return gOverlays.selection.count ? gOverlays.selection.count() : 0; }

i32 TagOne(i32 mapID, i32 layerID, i32 position, void*) {
  DrawObjectTags(mapID, layerID, position);
  return 0;
}

// Prepares the transform of the current view for tags and single objects.
void BeginViewTransform() {
  Rect map = ShellMapRect();
  SetDrawTransform(map, CurrentView, 0, 0);
  SetDrawOptions(0, DirectOnly());
}

}  // namespace

void InstallSelectionWalk(const SelectionWalk* walk) { gOverlays.selection = walk ? *walk : kStoreSelection; }

// Keeps the handle itself, not a copy of the points, so it must stay valid while kind is 4 or 5.
// Nothing is drawn or freed here.
void SetTrackingShape(i16 kind, Rect r, Handle points) {
  gOverlays.tracking.kind = kind;
  gOverlays.tracking.rect = r;
  gOverlays.tracking.points = points;
}

i32 DrawTrackingShape() {
  if (gOverlays.tracking.kind == -1) return -1;
  HWND main = GetMainWindow();
  MapDrawingPort saved = BeginMapDrawing(main, ShellMapRect(), 1);
  QDPenNormal();
  // This mode undoes itself: a pixel d becomes not (d xor p), and the same pen p over that gives d
  // back. The closing QDPenNormal keeps the mode out of later drawing.
  QDSetPenMode(R2_NOTXORPEN);
  const Rect& r = gOverlays.tracking.rect;
  switch (gOverlays.tracking.kind) {
    case 1: QDFrameRect(&r); break;
    case 2: QDFrameOval(&r); break;
    case 4:
    case 5:
      if (gOverlays.tracking.points) {
        // A packed Point takes 4 bytes, so a 20-byte handle holds 5 points and an empty one draws
        // nothing.
        i32 n = GetHandleSize(gOverlays.tracking.points) / 4;
        const Point* p = reinterpret_cast<const Point*>(*gOverlays.tracking.points);
        for (i32 i = 0; i < n; ++i) {
          if (i == 0)
            QDMoveTo(p[i].h, p[i].v);
          else
            QDLineTo(p[i].h, p[i].v);
        }
      }
      break;
    case 3:
    case 6:
    case 7: {
      Rect mark;
      // Only the rect's top left corner counts for a mark: left 100, top 50 gives a crossed box
      // from (95, 45) to (105, 55).
      QDSetRect(&mark, (i16)(r.left - 5), (i16)(r.top - 5), (i16)(r.left + 5), (i16)(r.top + 5));
      QDFrameRect(&mark);
      QDMoveTo(mark.left, mark.top);
      QDLineTo(mark.right, mark.bottom);
      QDMoveTo(mark.right, mark.top);
      QDLineTo(mark.left, mark.bottom);
      break;
    }
    default: break;
  }
  QDPenNormal();
  EndMapDrawing(saved);
  return 0;
}

void DrawFocusPoint(i32 diamondOnly) {
  HWND main = GetMainWindow();
  MapDrawingPort saved = BeginMapDrawing(main, ShellMapRect(), 1);
  HDC dc = QDCurrentDC();
  if (!dc) {
    EndMapDrawing(saved);
    return;
  }
  QDPenNormal();
  QDSetPenMode(R2_NOTXORPEN);
  Point c = WorldToScreenPoint(FocusPoint.x, FocusPoint.y);
  HRGN savedClip = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn gives 1 for a clip region, 0 for none and -1 on failure. Only the first two can be
  // put back below, so the clip is narrowed to the 20 by 20 pixels round the point only then.
  int had = savedClip ? GetClipRgn(dc, savedClip) : -1;
  if (had >= 0) IntersectClipRect(dc, c.h - 10, c.v - 10, c.h + 10, c.v + 10);
  SetColourIndex(kFocusColour);
  if (!diamondOnly) {
    QDMoveTo(c.h, c.v);
    QDLineTo(c.h, (i16)(c.v + 10));
    QDMoveTo(c.h, (i16)(c.v - 9));
    QDLineTo(c.h, c.v);
    QDLineTo((i16)(c.h + 10), c.v);
    QDMoveTo((i16)(c.h - 9), c.v);
    QDLineTo(c.h, c.v);
  }
  QDMoveTo((i16)(c.h + 8), c.v);
  QDLineTo(c.h, (i16)(c.v + 8));
  QDLineTo((i16)(c.h - 8), c.v);
  QDLineTo(c.h, (i16)(c.v - 8));
  QDLineTo((i16)(c.h + 8), c.v);
  QDPenNormal();
  ForeBlack();
  if (had == 1)
    SelectClipRgn(dc, savedClip);
  else if (had == 0)
    SelectClipRgn(dc, nullptr);
  // The clip was changed through GDI directly, so the drawing layer must not rely on what it
  // remembers of it.
  QDResetClipCache();
  if (savedClip) DeleteObject(savedClip);
  EndMapDrawing(saved);
}

// To take the mark off the window, call this while the flag and the position still have the values
// it was drawn with; once the flag is off it returns at once.
void DrawMarkedPoint() {
  if (!gSettings.MarkedPointShown) return;
  HWND main = GetMainWindow();
  MapDrawingPort saved = BeginMapDrawing(main, ShellMapRect(), 1);
  QDPenNormal();
  QDSetPenMode(R2_NOTXORPEN);
  SetColourIndex(kMarkedColour);
  Point c = WorldToScreenPoint(gSettings.MarkedPoint.x, gSettings.MarkedPoint.y);
  QDMoveTo(c.h, c.v);
  QDLineTo(c.h, (i16)(c.v + 12));
  QDMoveTo(c.h, c.v);
  QDLineTo(c.h, (i16)(c.v - 11));
  QDMoveTo(c.h, c.v);
  QDLineTo((i16)(c.h + 12), c.v);
  QDMoveTo(c.h, c.v);
  QDLineTo((i16)(c.h - 11), c.v);
  Rect dot;
  QDSetRect(&dot, (i16)(c.h - 5), (i16)(c.v - 5), (i16)(c.h + 7), (i16)(c.v + 7));
  QDPaintOval(&dot);
  QDPenNormal();
  ForeBlack();
  EndMapDrawing(saved);
}

void RedrawOverlays(i32 tags) {
  if (tags) {
    DrawSelectionTags(1, 0, 0, 0, 0);
    return;
  }
  DrawFocusPoint(0);
  DrawMarkedPoint();
  DrawTrackingShape();
}

i32 DrawSelectionTags(i32 all, i32 mapID, i32 layerID, i32 position, i32 erase) {
  HWND main = GetMainWindow();
  if (!main || IsDrawingHeld()) return 0;
  // With all set, erase restores the tagless image even while objects are still selected; for one
  // object it does so only when the selection is empty. If the restore itself fails, the code
  // below falls through to drawing tags as if erase had not been asked.
  bool restore = SaveTaglessImageFlag && erase && (all || CountSelected() == 0);
  SetWatchCursor();
  Rect map = ShellMapRect();
  MapDrawingPort saved = BeginMapDrawing(main, map, 0);
  BeginViewTransform();
  BeginReadOnlyFiles();
  i32 result = 0;
  if (restore && RestoreTaglessImage()) {
    BlitMapImage(0, 1, 0);
  } else if (!all) {
    result = DrawObjectTags(mapID, layerID, position);
  } else {
    if (gOverlays.selection.forEach) gOverlays.selection.forEach(&TagOne, nullptr);
    BlitMapImage(0, 1, 0);
  }
  EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
  EndMapDrawing(saved);
  return result;
}

// Opens no port and sets no transform: the caller must have done both, as DrawSelectionTags does.
// A layer reported as 1 by PrepareLayerDrawGlobals is skipped and returns 0, not an error.
i32 DrawObjectTags(i32 mapID, i32 layerID, i32 position) {
  i32 ready = PrepareLayerDrawGlobals(mapID, layerID, nullptr, 1);
  if (ready == 1) return 0;
  if (ready < 0) return -1;
  u32 colour = TagColour();
  QDRGBForeColor(&colour);
  i32 mi, fi;
  if (AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi) != 0) return -1;
  ObjectDrawMode mode;
  mode.tags = 1;
  i32 result = DrawObject(CurrentObjFile(), position, CurrentView, ShellMapRect(), mode);
  QDPenNormal();
  ForeBlack();
  BlitMapImage(0, 1, 1);
  return result;
}

i32 DrawOneObject(i32 mapID, i32 layerID, i32 position) {
  HWND main = GetMainWindow();
  if (!main || IsDrawingHeld()) return 0;
  Rect map = ShellMapRect();
  MapDrawingPort saved = BeginMapDrawing(main, map, 0);
  BeginViewTransform();
  i32 result = 0;
  i32 ready = PrepareLayerDrawGlobals(mapID, layerID, nullptr, 0);
  if (ready == 0) {
    i32 mi, fi;
    result = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
    ObjectDrawMode mode;
    mode.noAbort = 1;
    if (result == 0) result = DrawObject(CurrentObjFile(), position, CurrentView, map, mode);
  } else if (ready < 0) {
    result = -1;
  }
  EndMapDrawing(saved);
  return result;
}

void BlinkFocusPoint(i32 show) {
  HWND main = GetMainWindow();
  if (main && IsIconic(main)) return;
  FocusBlinkRec& m = gOverlays.blink;
  if (!show && !IsInBackground()) {
    u32 now = TickCount();
    // The unsigned difference survives a wrap of the tick count: lastBlink 0xFFFFFFF0 and now 0x30
    // give 64, which is past the 60 tick limit.
    if (now - m.lastBlink > 60) {
      m.lastBlink = now;
      DrawFocusPoint(1);
      m.focusShown = !m.focusShown;
    }
  } else if (!m.focusShown) {
    // When asked to show, or in the background, the diamond is drawn once and then left, since a
    // second XOR would remove it.
    DrawFocusPoint(1);
    m.focusShown = 1;
  }
  u32 seconds = 0;
  GetDateTime(&seconds);
  u32 minute = seconds / 60;
  // Compares whole minutes, so the box is repainted once per change however often idle calls come:
  // 119 seconds is minute 1, 120 is minute 2.
  if (minute != m.lastMinute) {
    HWND stamp = ShellTimeStampWindow();
    if (stamp) InvalidateRect(stamp, nullptr, TRUE);
    m.lastMinute = minute;
  }
}
