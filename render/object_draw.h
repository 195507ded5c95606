// Drawing one object: the common part that every object goes through
// (abort poll, stop point, graphics and colour, pen mode) and the drawings
// of each object type with its label, its selection tags or its dragged
// outline.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_types.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/status.h"

// What the common part hands to the drawing of a type.
struct ObjectDrawing {
  BufferedFile* file;
  i32 position;
  u8 type;  // after the polygon rule
  ObjectGraphics g;
  i16 colour;  // colour index 1-17
  i16 penType;
  i16 penWidth;
  WRect world;
  // Drawing into a bitmap, whose device clips every line to the view: the
  // view grown by the pen's half width (a line that meets it paints in the
  // view). Else (pictures, printed pages) the view itself.
  WRect reach;
  i16 deviceClips;
  Rect screen;
  i16 tags, outline, noAbort;
  i16 closedPieces;  // a polygon's outline still to be drawn as a closed polyline
};

// The object drawing's options are one record owned by object_draw.cpp;
// each name reads a field and the setter beside it is the one way to change it.
// SetDragOutlineMode: set by the mouse tools while they draw dragged outlines.
extern const i32& DragOutlineMode;
// SetPieceCulling: 1, polyline and outline pieces whose bounds lie apart from
// the view are passed over unwalked; 0 walks every vertex (to compare the drawings).
extern const i32& PieceCulling;
// SetSymbolBacking: symbols of the backed ranges get character 220 behind them
// in the background colour; the shell clears this when the symbol font is missing.
extern const i32& SymbolBacking;
// SetOutlineThinning: 1, large outlines at coarse scales are drawn from
// thinned copies (render/thinned_outlines.h); 0 walks their every vertex.
extern const i32& OutlineThinning;

// The polygon rings sent to the clipping since the program started: a ring
// that lies within the clip margin goes to the device whole.
i64 PolygonRingsClipped();
// The vertices the outline walks have looked at one by one since the program
// started: read from the file, or in a copy's runs and pieces the view's
// reach meets.
i64 OutlineVerticesLookedAt();

void SetDragOutlineMode(i32 on);
void SetPieceCulling(i32 on);
void SetSymbolBacking(i32 on);
void SetOutlineThinning(i32 on);

// Draws the object at position of the .OBJ in the cache's front slot: 0
// drawn or skipped, -1 stopped or failed, or an accessor's error; a
// non-zero result makes the object the stop point.
struct ObjectDrawMode {
  i32 tags = 0;     // the object's tags instead of the object
  i32 outline = 0;  // the XOR outline of a dragged or stretched object
  i32 noAbort = 0;  // drawn whole: no look at the cancel keys or the stop point
};
i32 DrawObject(BufferedFile* file, i32 position, WRect world, Rect screen, const ObjectDrawMode& mode);
// 1 when the type after the polygon rule has a hatched fill.
i32 HasHatchedFill(u8 type, const ObjectGraphics& g);
// The type a POLYGON is drawn as.
u8 ApplyPolygonRule(u8 type, const ObjectGraphics& g, i32 tags, i32 outline);
// 1 when the symbol code has the backing character drawn behind it.
i32 IsBackedSymbol(i32 code);

// The drawings of the types (object_shapes.cpp, object_lines.cpp, object_polygon.cpp).
i32 DrawPointObject(ObjectDrawing* d);
i32 DrawBoxObject(ObjectDrawing* d);
i32 DrawPolylineObject(ObjectDrawing* d);
i32 DrawPolygon(ObjectDrawing* d);
// Paints the rect in the background colour, keeping the foreground colour.
void PaintInBackground(const Rect* r);
// Picks the fill pattern for a paint: solid covers (R2_COPYPEN), others mask.
void BeginFillPaint(i16 pattern);
void EndFillPaint(i32 penMode);

// Polyline pieces.
i16 DrawPolylineVertex(ObjectDrawing* d, i16 pieceStart, i32 y, i32 x, i16 visible, i16 vector);
void DrawRailroadLine(i16 h, i16 v, Segment world);
void DrawVectorArrowhead(Point tip, Point tail);
// The ring around the rect grown by n pixels, from its south-west corner; null after a report.
Handle WRectSegments(WRect r, i16 n);
Handle ViewClipRing();
// Ends a drawing at the object after a poll: a background repaint request
// invalidates the map rectangle, anything else sets the stop point; -1.
i32 StopDrawingAt(i32 poll, i32 position);
