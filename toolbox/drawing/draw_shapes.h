// Lines, rectangles, ovals, arcs, regions and bitmaps drawn into the
// current port with 16-bit coordinates, with the exact pixel rules by which
// they differ from the plain GDI calls; the clip-rectangle cache and the
// output resolution.
#pragma once
#include <windows.h>
#include <cstdint>

#include "toolbox/memory/status.h"

#include "toolbox/drawing/qd_geometry.h"

// Non-zero while a plain metafile is recorded: text widths are estimated
// and the output resolution is the screen's. Set only by a
// MetafileRecordingScope around the recording.
extern const i32& IsRecordingMetafile;
// Sets IsRecordingMetafile to `recording` for its lifetime and puts back
// the value it found.
class MetafileRecordingScope {
 public:
  explicit MetafileRecordingScope(i32 recording);
  ~MetafileRecordingScope();
  MetafileRecordingScope(const MetafileRecordingScope&) = delete;
  MetafileRecordingScope& operator=(const MetafileRecordingScope&) = delete;

 private:
  i32 before_;
};

// The clip cache value that means no clipping.
constexpr i16 kNoClip = -32001;

// Moves the pen.
void QDMoveTo(i16 h, i16 v);
// Draws to the point, leaving out the end pixel; the pen moves there.
void QDLineTo(i16 h, i16 v);
// Between these two, the lines that QDLineTo draws one after another with a
// plain solid pen go to the device together, as one run from the pen's
// place, which gives the same pixels for a fraction of the calls; QDMoveTo
// and the end send what is waiting. Only QDLineTo and QDMoveTo may be used
// inside; runs do not nest. With mayShare, while the stroke memory is on
// (stroke_memory.h), a line of a wide solid pen between two points the same
// pen has joined before is left out and the run goes on from its far end.
// The short lines of a wide solid pen in a 32-bit DIB section are painted
// into its bits with the device's own pixels (wide_line_stencils.h).
void QDBeginLineRun(i32 mayShare = 0);
void QDEndLineRun();
// Non-zero (the default) while a run of a pen wider than one pixel goes to
// the device a few points at a time, which draws the same pixels far
// sooner; zero sends each run whole, for comparing the two.
extern const i32& WideRunSplitting;
void SetWideRunSplitting(i32 on);
// Moves the pen by an offset.
void QDMove(i16 dh, i16 dv);
// Draws by an offset; a zero offset draws one dot (a pen-width square).
void QDLine(i16 dh, i16 dv);
// Moves to the first point and draws to the second.
void DrawLine(Point from, Point to);

// Frames (left, top) - (right, bottom) with the pen; the pen ends at (left, top).
void QDFrameRect(const Rect* r);
// Fills exactly the rect's pixels with the port's brush; no outline.
void QDPaintRect(const Rect* r);
// Paints the rect with a pattern, then puts back the port's pattern and pen.
void QDFillRect(const Rect* r, i32 pattern);
// Fills the rect white, whatever the background colour.
void QDEraseRect(const Rect* r);
// Inverts the rect's pixels.
void QDInvertRect(const Rect* r);
// Frames the oval in the rect.
void QDFrameOval(const Rect* r);
// Fills the oval in the rect with the port's brush; no outline.
void QDPaintOval(const Rect* r);
// Frames an arc: angles in degrees, clockwise from 12 o'clock.
void QDFrameArc(const Rect* r, i16 startAngle, i16 arcAngle);
// Paints the wedge of an arc with the port's pen and brush.
void QDPaintArc(const Rect* r, i16 startAngle, i16 arcAngle);
// The two radial points handed to Arc and Pie for an arc (see QDFrameArc).
void ArcRadialPoints(const Rect* r, i16 startAngle, i16 arcAngle, POINT* first, POINT* second);
// Copies the bitmap to (h, v) with the raster operation.
void QDDrawBitmap(HBITMAP bitmap, i16 h, i16 v, DWORD rop);
// Draws the bitmap resource at the rect's top-left; a missing one fills
// the rect with pattern 4.
void DrawBitmapResource(i16 resourceNumber, const Rect* r, DWORD rop);

// An empty rectangular region.
HRGN QDNewRgn();
// Deletes a region; none is allowed.
void QDDisposeRgn(HRGN region);
// Deletes the region and returns a new rectangular region of the rect.
HRGN QDRectRgn(HRGN region, const Rect* r);
// Paints the region with the port's brush.
void QDPaintRgn(HRGN region);
// Fills the polygon (the DC's fill mode) with the port's brush; no outline.
void QDPaintPolygon(const POINT* points, i32 count);
// Frames the region with the port's brush, as wide as the pen width.
void QDFrameRgn(HRGN region);

// Sets the clip rectangle and returns the previous cached one; a left
// below -32,000 removes clipping. Pass the result back to restore.
Rect QDClipRect(const Rect* r);
// Forgets what the cache knows of the DC's clipping, so the next
// QDClipRect always reaches the DC; done whenever a port is set up.
void QDResetClipCache();
// Invalidates (with erasing) the rect of a visible window.
void InvalWindowRect(const Rect* r, HWND window);
// Validates the rect of a visible window.
void ValidWindowRect(const Rect* r, HWND window);
// The screen's horizontal dots per inch.
i32 GetScreenDPI();
// The current DC's horizontal dots per inch (the screen's while a plain
// metafile is recorded).
i32 GetOutputDPI();
