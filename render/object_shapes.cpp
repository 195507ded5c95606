// Point symbols and the four box types: rectangles, circles, text boxes
// fitted to their box, and pictures.
#include <windows.h>

#include <cstring>

#include "geometry/great_circle.h"
#include "render/draw_state.h"
#include "render/graphics_values.h"
#include "render/object_draw.h"
#include "render/object_labels.h"
#include "render/picture_draw.h"
#include "render/text_metrics.h"
#include "store/records/object_file.h"
#include "store/tables/map_table.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"

namespace {

// Draws point symbols and box objects from the world rectangle in the object's record, converted
// to a screen box. With tags set only the corner handles are drawn; otherwise the shape comes
// first and its label last, on top. Text is fitted by measuring it in the port at falling sizes,
// so the port's font and face must be set before fitting, and the measuring itself changes the
// port's text size.
const i32 kOpaque = 13;
const i32 kTransparent = 1;
const i16 kBackingCharacter = (i16)220;
const i32 kMaxTextBox = 30000;
const i32 kLargestTextSize = 100;  // the port's own limit

Rect BoxOfWRect(WRect r) {
  // World y grows upwards and screen v downwards, so the top edge comes from yMax.
  Point tl = DrawScreenPoint(r.xMin, r.yMax), br = DrawScreenPoint(r.xMax, r.yMin);
  Rect box;
  QDSetRect(&box, tl.h, tl.v, br.h, br.v);
  return box;
}

void LabelBox(ObjectDrawing* d, Rect box) {
  if (!DrawingState.names || d->tags || d->outline) return;
  ApplyAllBlackOption(&d->colour);
  DrawObjectLabel(d->file, d->position, box, d->colour);
}

// Width of the widest line and the line count at size s.
i32 TextWidthAt(const char* text, i32 s, i16* lines) {
  // The port is left at size s, which later drawing relies on.
  QDTextSize(s);
  return MeasureTextLines(text, lines);
}

// Distance between baselines, extra leading and ascent at size s. For a metafile the pitch comes
// from the size alone: 12 gives 12 / 4 + 12 = 15.
void LinePitch(i32 s, i32* pitch, i32* lead, i32* ascent) {
  QDTextSize(s);
  FontInfo info;
  GetFontMetrics(&info);
  *ascent = info.ascent;
  if (IsRecordingMetafile) {
    *pitch = s / 4 + s;
    *lead = 0;
  } else {
    *pitch = info.ascent + info.descent + info.leading;
    *lead = info.leading;
  }
}

// The size at which the text's lines fit the box: 0 when none does, also
// for an empty text or one of line ends only (its widest line has no width).
i32 FitTextSize(const char* text, i32 bw, i32 bh, i16* lines) {
  // Width is measured at 12 and scaled in proportion: a box 200 wide and text 60 wide give size
  // 40. Real widths do not scale exactly, so the size is then stepped down until the text fits,
  // first in width and then in height.
  i32 w12 = TextWidthAt(text, 12, lines);
  if (w12 <= 0) return 0;
  double ratio = (double)bw / (double)w12;
  i32 s = (i32)(ratio * 12.0);
  if (s > kLargestTextSize) s = kLargestTextSize;
  while (s > 0 && TextWidthAt(text, s, lines) > bw) --s;
  i32 pitch, lead, ascent;
  while (s > 0) {
    LinePitch(s, &pitch, &lead, &ascent);
    // Two lines with pitch 15 and lead 2 need a height of 32.
    if (bh >= *lines * pitch + lead) break;
    --s;
  }
  return s;
}

// Needs at least one line, since the height is divided by their number.
void DrawTextLines(const char* text, Rect box, i32 s, i16 lines) {
  i32 bw = box.right - box.left, bh = box.bottom - box.top;
  i16 n;
  i32 width = TextWidthAt(text, s, &n);
  i32 pitch, lead, ascent;
  LinePitch(s, &pitch, &lead, &ascent);
  // Centres the widest line; the others start at the same left edge.
  i32 xOffset = (bw - width) / 2, p, m;
  if (IsRecordingMetafile) {
    // Lines take three quarters of their share of the height: 80 for 2 lines gives p = 30 and a
    // margin m of 10.
    p = (bh / lines) * 3 / 4;
    m = (bh - lines * p) / 2;
  } else {
    // Spare height is spread between the lines. With bh 100, lead 2, 3 lines and pitch 30, p is 32
    // and m is 2.
    p = (bh - lead) / lines;
    if (p < pitch) p = pitch;
    m = (bh - lead - lines * p) / 2 + lead / 2;
  }
  QDTextMode(kTransparent);
  const char* line = text;
  for (i32 i = 1; i <= lines && line; ++i) {
    // Baseline of line i below the box's top. Continuing the screen example with an ascent of 24,
    // the first line is at 2 + 24 + 2 = 28 and the second at 60.
    i32 b = IsRecordingMetafile ? i * p + m - p / 4 + s / 3 : (p - pitch + lead) / 2 + (i - 1) * p + ascent + m;
    if (b <= 3) break;
    QDMoveTo((i16)(box.left + xOffset), (i16)(box.top + b));
    // A carriage return ends a line and line feeds are skipped, so a CR LF pair makes one break.
    const char* end = std::strchr(line, '\r');
    size_t count = end ? (size_t)(end - line) : std::strlen(line);
    if (IsRecordingMetafile) {
      // A metafile gets each line as one string, of at most 255 characters.
      char buffer[256];
      size_t k = 0;
      for (size_t j = 0; j < count && k < sizeof buffer - 1; ++j)
        if (line[j] != '\n') buffer[k++] = line[j];
      buffer[k] = 0;
      QDDrawString(buffer);
    } else {
      for (size_t j = 0; j < count; ++j)
        if (line[j] != '\n') QDDrawChar(line[j]);
    }
    line = end ? end + 1 : nullptr;
  }
  QDTextFace(0);
}

i32 DrawTextBox(ObjectDrawing* d, Rect box) {
  // Background and frame are painted before the text is read, so they remain even when reading
  // fails.
  if (d->g.v[kGraphicsFrame]) {
    if (!IsPrintMode())
      PaintInBackground(&box);
    else
      QDEraseRect(&box);
    ApplyAllBlackOption(&d->colour);
    QDFrameRect(&box);
  }
  char text[kObjectTextBufferSize];
  i32 err = FSGetObjectText(d->file, d->position, text, nullptr);
  if (err) return err;
  i32 bw = box.right - box.left, bh = box.bottom - box.top;
  if (bw < 0 || bw > kMaxTextBox || bh < 0 || bh > kMaxTextBox) return 0;
  QDTextFont(d->g.v[kGraphicsFont]);
  QDTextFace(StyleCodeToFace(d->g.v[kGraphicsTextStyle]));
  i16 lines = 1;
  i32 s = FitTextSize(text, bw, bh, &lines);
  // Text that fits at no size is replaced by a filled box. The face is reset here because
  // DrawTextLines, which does so otherwise, is not reached.
  if (s == 0) {
    QDFillRect(&box, 4);
    QDTextFace(0);
    return 0;
  }
  DrawTextLines(text, box, s, lines);
  return 0;
}

i32 DrawPictureBox(ObjectDrawing* d, Rect box) {
  i16 frame = d->g.v[kGraphicsFrame];
  if (frame) {
    if (IsPrintMode())
      QDEraseRect(&box);
    else
      PaintInBackground(&box);
  }
  char name[kPictFileFieldSize];
  i32 err = FSGetObjectPICTFile(d->file, d->position, name);
  if (err) return err;
  i32 mapIndex = MapIDToIndex(DrawingState.mapID);
  PictureRequest req = {};
  if (mapIndex >= 0) {
    req.volume = MapAt(mapIndex)->volume;
    req.folder = MapAt(mapIndex)->folder;
  } else {
    // A map absent from the table has no folder to offer; -1 marks that, and the volume stays 0.
    req.folder = -1;
  }
  req.name = name;
  req.target = box;
  req.frame = frame;
  req.clip = 1;
  DrawPictureFile(req);
  return 0;
}

}  // namespace

i32 DrawPointObject(ObjectDrawing* d) {
  WRect r;
  i32 err = FSGetObjectWorldRect(d->file, d->position, &r);
  if (err) return err;
  Point at = DrawScreenPoint(r.xMin, r.yMin);
  DrawingStateRec& s = EditDrawingState();
  i16 size = d->g.v[kGraphicsSize];
  u8 code = (u8)d->g.v[kGraphicsSymbol];
  FontInfo info;
  const char* face = s.altSymbolFont[0] ? s.altSymbolFont : nullptr;
  PointSymbol symbol;
  symbol.symbol = (char)code;
  symbol.size = size;
  symbol.useSize = s.dots;
  symbol.faceName = face;
  // Also fills info, whose descent sets the baseline below. The box serves for the handles, the
  // outline and the label alike.
  Rect box = SymbolRectAtPoint(symbol, at, &info);
  if (d->tags) {
    DrawCornerHandles(box);
    return 0;
  }
  if (s.dots) {
    // A line of no length stamps the pen once. Starting half the size up and left centres it: size
    // 6 at 100 starts at 97.
    QDMoveTo((i16)(at.h - size / 2), (i16)(at.v - size / 2));
    QDLine(0, 0);
  } else if (d->outline) {
    QDFrameRect(&box);
  } else {
    QDMoveTo(box.left, (i16)(box.bottom - info.descent));
    QDTextMode(kTransparent);
    // The backing character is drawn in the background colour under the symbol, only when no
    // alternative font is set. Drawing it moves the pen and changes the colour, so both are put
    // back before the symbol.
    if (SymbolBacking && !face && IsBackedSymbol(code)) {
      Point start;
      QDGetPen(&start);
      u32 bg = BackgroundRGB(DrawBackground());
      QDRGBForeColor(&bg);
      QDDrawChar((char)kBackingCharacter);
      QDMoveTo(start.h, start.v);
      QDRGBForeColor(&ColorTable[d->colour]);
    }
    QDDrawChar(code < 32 ? ' ' : (char)code);
    QDTextMode(kOpaque);
  }
  if (s.names && !d->outline) {
    ApplyAllBlackOption(&d->colour);
    DrawObjectLabel(d->file, d->position, box, d->colour);
  }
  return 0;
}

i32 DrawBoxObject(ObjectDrawing* d) {
  WRect r;
  i32 err = FSGetObjectWorldRect(d->file, d->position, &r);
  if (err) return err;
  u8 type = d->type;
  // Only the local type changes: text and pictures are outlined as plain rectangles, and the
  // object keeps its own type.
  if (d->outline && (type == kObjectText || type == kObjectPicture)) type = kObjectRect;
  if (DragOutlineMode && type == kObjectCircle) {
    // A dragged circle stays round on the ground about its screen centre.
    WPoint c = WRectCenter(r.xMin, r.yMin, r.xMax, r.yMax);
    WRect square = MakeGroundSquare(r);
    // The square may have another centre than the rectangle. For centres (100,50) and (90,60) it
    // is moved by (10,-10).
    WPoint c2 = WRectCenter(square.xMin, square.yMin, square.xMax, square.yMax);
    OffsetWRect(&square, c.x - c2.x, c.y - c2.y);
    r = square;
  }
  Rect box = BoxOfWRect(r);
  if (d->tags) {
    DrawCornerHandles(box);
    return 0;
  }
  if (type == kObjectRect || type == kObjectCircle) {
    // A negative inset enlarges the box, by 3 on each side for a width of 6. Fill, frame and label
    // all use the enlarged box.
    if (d->penWidth > 2) QDInsetRect(&box, (i16)(-d->penWidth / 2), (i16)(-d->penWidth / 2));
    i16 fill = d->g.v[kGraphicsFill];
    // Filled before framing, so the border lies over the fill.
    if (fill != 2 && !d->outline) {
      i32 mode = GetROP2(QDCurrentDC());
      BeginFillPaint(fill);
      if (type == kObjectRect)
        QDPaintRect(&box);
      else
        QDPaintOval(&box);
      EndFillPaint(mode);
    }
    if (!d->outline) QDSetPenStyle(d->penType, d->penWidth);
    ApplyAllBlackOption(&d->colour);
    if (type == kObjectRect)
      QDFrameRect(&box);
    else
      QDFrameOval(&box);
  } else if (type == kObjectText) {
    err = DrawTextBox(d, box);
    if (err) return err;
  } else {
    err = DrawPictureBox(d, box);
    if (err) return err;
  }
  LabelBox(d, box);
  return 0;
}
