/*
 * Draws one map object, from the abort poll to the restored colour and pen. DrawObject reads the
 * type and graphics, lets ApplyPolygonRule settle the type to draw, sets colour, pen and mode for
 * the object itself, its tags or its dragged outline, and hands an ObjectDrawing to the function
 * of the type. The shared drawing state brings in the pass flags and the graphics that replace the
 * object's own; a stop goes out through userStopped and the stop point.
 */
#include "render/object_draw.h"

#include <windows.h>

#include <cstdio>

#include "geometry/proximity.h"
#include "render/draw_progress.h"
#include "render/draw_state.h"
#include "render/graphics_values.h"
#include "render/tag_squares.h"
#include "render/view_shell.h"
#include "resources/message_numbers.h"
#include "store/records/object_file.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/drawing/stroke_memory.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct ObjectDrawOptionsRec {
  i32 dragOutlineMode;
  i32 pieceCulling;
  i32 symbolBacking;
  i32 outlineThinning;
};

ObjectDrawOptionsRec gOptions = {0, 1, 1, 1};

struct BackedRange {
  i16 first, last;
};
// Both ends belong to a range, and a single code has them equal: 59 and 61 are backed, 60 is not.
const BackedRange kBackedSymbols[] = {{42, 42},   {57, 59},   {61, 64},   {66, 66},   {70, 72},   {89, 105},
                                      {111, 126}, {128, 142}, {151, 154}, {167, 169}, {171, 171}, {181, 181},
                                      {183, 183}, {185, 198}, {200, 200}, {208, 209}, {119, 119}, {227, 229}};

i32 ReportUnknownType(u8 type, i32 position) {
  char format[kResourceStringSize + 1], text[512];
  GetMessageString(kMsgUnknownObjectType, format);
  std::snprintf(text, sizeof text, "%s\r\nOffset: %ld", format, (long)position);
  char alert[600];
  std::snprintf(alert, sizeof alert, text, (long)type);
  StopAlert(alert);
  return -1;
}

// The graphics the object is drawn with: the layer's (or a draw code's)
// when they replace the object's own, else its own; custom says whether
// colour 17 holds the object's RGB.
i32 ResolveGraphics(ObjectDrawing* d, i16* custom) {
  DrawingStateRec& s = EditDrawingState();
  if (s.layerGraphicsReplace || s.codeReplaces) {
    d->g = s.codeReplaces ? s.codeGraphics : s.layerGraphics;
    SetColorTableEntry(kColorCount, s.layerRGB);
    *custom = d->g.v[kGraphicsColor] == kColorCount;
  } else {
    i32 err = FSGetObjectGraphics(d->file, d->position, &d->g);
    if (err) return err;
    u32 rgb = 0;
    i32 inUse = 0;
    err = FSGetObjectRGB(d->file, d->position, &rgb, &inUse);
    if (err) return err;
    *custom = inUse ? 1 : 0;
    if (inUse) SetColorTableEntry(kColorCount, rgb);
  }
  // Comes last so that a draw code's RGB overrides whatever was put in colour 17 above; a negative
  // codeFill keeps the fill already chosen.
  if (s.codeIsRGB) {
    *custom = 1;
    SetColorTableEntry(kColorCount, s.codeRGB);
    if (s.codeFill >= 0) d->g.v[kGraphicsFill] = s.codeFill;
  }
  return 0;
}

}  // namespace

const i32& DragOutlineMode = gOptions.dragOutlineMode;
const i32& PieceCulling = gOptions.pieceCulling;
const i32& SymbolBacking = gOptions.symbolBacking;
const i32& OutlineThinning = gOptions.outlineThinning;

void SetDragOutlineMode(i32 on) { gOptions.dragOutlineMode = on; }
void SetPieceCulling(i32 on) { gOptions.pieceCulling = on; }
void SetSymbolBacking(i32 on) { gOptions.symbolBacking = on; }
void SetOutlineThinning(i32 on) { gOptions.outlineThinning = on; }

// A repaint wanted in the background leaves the stop point; any other stop
// makes the object the stop point.
i32 StopDrawingAt(i32 poll, i32 position) {
  EditDrawingState().userStopped = 1;
  if (poll == kPollRepaint) {
    HWND main = GetMainWindow();
    Rect r = ShellMapRect();
    if (main) InvalWindowRect(&r, main);
  } else {
    SetDrawStopPoint(DrawingState.mapID, DrawingState.layerID, position);
  }
  return -1;
}

namespace {}  // namespace

i32 IsBackedSymbol(i32 code) {
  for (const BackedRange& r : kBackedSymbols)
    if (code >= r.first && code <= r.last) return 1;
  return 0;
}

u8 ApplyPolygonRule(u8 type, const ObjectGraphics& g, i32 tags, i32 outline) {
  if (type != kObjectPolygon) return type;
  if (tags || outline) return kObjectPolyline;
  // With fill 2 the polygon has just its outline to draw, unless names are on and the line style
  // is not 10; then it stays a polygon.
  if (g.v[kGraphicsFill] == 2 && (!DrawingState.names || g.v[kGraphicsLineStyle] == 10)) return kObjectPolyline;
  return type;
}

i32 HasHatchedFill(u8 type, const ObjectGraphics& g) {
  // A polygon already turned into a polyline counts as not hatched, whatever its fill.
  if (type != kObjectRect && type != kObjectCircle && type != kObjectPolygon) return 0;
  i16 fill = g.v[kGraphicsFill];
  return fill != 2 && fill != 1 ? 1 : 0;
}

void PaintInBackground(const Rect* r) {
  u32 saved, bg = BackgroundRGB(DrawBackground());
  // Only the colour is put back: pen pattern 1 stays set, and the paint uses the pen mode it
  // finds.
  QDGetForeColor(&saved);
  QDRGBForeColor(&bg);
  QDPenPat(1);
  QDPaintRect(r);
  QDRGBForeColor(&saved);
}

void BeginFillPaint(i16 pattern) {
  QDPenPat(pattern);
  // R2_MASKPEN ANDs the pattern with what is there, so its white parts leave the pixels as they
  // were; R2_COPYPEN replaces them.
  QDSetPenMode(pattern == 1 ? R2_COPYPEN : R2_MASKPEN);
}

void EndFillPaint(i32 penMode) {
  QDSetPenMode(penMode);
  QDPenPat(1);
}

i32 DrawObject(BufferedFile* file, i32 position, WRect world, Rect screen, const ObjectDrawMode& mode) {
  const i32 tags = mode.tags, outline = mode.outline, noAbort = mode.noAbort;
  DrawingStateRec& s = EditDrawingState();
  ShowDrawingProgress(file->fileLength, position);
  // Polled before anything of the object is painted, so a stopped object can be drawn whole later.
  // Reaching the recorded stop object ends the drawing too, even when the poll says go on.
  if (!tags && !outline && !noAbort) {
    i32 poll = s.flags[kDrawDirect] ? CheckCancelKeys() : CheckUserCancel();
    if (poll != kPollGoOn || IsDrawStopObject(s.mapID, s.layerID, position)) {
      return StopDrawingAt(poll, position);
    }
  }
  ObjectDrawing d = {};
  d.file = file;
  d.position = position;
  d.world = world;
  d.screen = screen;
  d.tags = (i16)tags;
  d.outline = (i16)outline;
  d.noAbort = (i16)noAbort;
  u8 type = 0;
  i32 err = FSGetObjectType(file, position, &type);
  if (err) {
    // The early error returns set the stop point themselves, as they do not get to the common end
    // of the function.
    SetDrawStopPoint(s.mapID, s.layerID, position);
    return err;
  }
  if (type == kObjectAlias) return 0;
  if (tags) {
    BeginObjectTags();
    WRect r;
    err = FSGetObjectWorldRect(file, position, &r);
    if (err) {
      SetDrawStopPoint(s.mapID, s.layerID, position);
      return err;
    }
    if (!WRectsOverlap(r, world)) return 0;
  }
  i16 custom = 0;
  err = ResolveGraphics(&d, &custom);
  if (err) {
    SetDrawStopPoint(s.mapID, s.layerID, position);
    return err;
  }
  d.type = ApplyPolygonRule(type, d.g, tags, outline);
  // Both filters leave before colour and pen are touched, so there is nothing to restore. They are
  // exact opposites: a pass with each covers an object once.
  if (s.flags[kDrawHatchedOnly] && !HasHatchedFill(d.type, d.g)) return 0;
  if (s.flags[kDrawNotHatched] && HasHatchedFill(d.type, d.g)) return 0;
  d.penType = d.g.v[kGraphicsLineStyle];
  d.penWidth = d.g.v[kGraphicsSize];
  if (s.allLinesThick && d.penWidth == 1) d.penWidth = 2;
  bool normal = !tags && !outline;
  // The lines of the layer's pass stay remembered only while nothing but
  // solid lines is drawn: an object that paints more forgets them, before
  // (they may lie under it) and after (it may lie over them).
  bool onlyLines = normal && d.penType == 1 &&
                   (d.type == kObjectPolyline || (d.type == kObjectPolygon && d.g.v[kGraphicsFill] == 2));
  if (!onlyLines) ForgetStrokes();
  u32 savedColour = 0;
  if (normal) {
    QDGetForeColor(&savedColour);
    i16 index = custom ? (i16)kColorCount : ColorNumToIndex(d.g.v[kGraphicsColor]);
    // An object in the background's own colour would not show, so it takes the next table entry;
    // the index test keeps the step from passing kColorCount. An RGB set for the object is used as
    // it is.
    if (!custom && index < kColorCount && ColorTable[index] == BackgroundRGB(DrawBackground())) ++index;
    d.colour = index;
    QDRGBForeColor(&ColorTable[index]);
  } else {
    d.colour = 1;
  }
  if (!normal) {
    // Drawing the same marks a second time in this mode gives back the old pixels.
    QDSetPenMode(R2_NOTXORPEN);
    if (outline) {
      d.penType = 4;
      d.penWidth = 1;
    }
    QDSetPenStyle(d.penType, d.penWidth);
  } else {
    QDSetPenStyle(d.penType, d.penWidth);
    // Above kBackgroundWhite the pen is ORed with the pixels, else ANDed: a black background
    // leaves an ORed colour unchanged, a white one an ANDed colour.
    QDSetPenMode(DrawBackground() > kBackgroundWhite ? R2_MERGEPEN : R2_MASKPEN);
  }
  i32 result;
  switch (d.type) {
    case kObjectPoint: result = DrawPointObject(&d); break;
    case kObjectRect:
    case kObjectCircle:
    case kObjectText:
    case kObjectPicture: result = DrawBoxObject(&d); break;
    case kObjectPolygon:
      result = DrawPolygon(&d);
      // DrawPolygon may change d.type to ask for the outline, which is then drawn here as a
      // polyline; a failure skips it.
      if (result == 0 && d.type == kObjectPolyline) result = DrawPolylineObject(&d);
      break;
    case kObjectPolyline: result = DrawPolylineObject(&d); break;
    default: result = ReportUnknownType(type, position); break;
  }
  if (!onlyLines) ForgetStrokes();
  if (normal) QDRGBForeColor(&savedColour);
  QDPenNormal();
  if (result != 0) SetDrawStopPoint(s.mapID, s.layerID, position);
  return result;
}
