// The state of the one map drawing in progress: the power-of-two transform
// from world to screen, the drawing's flags and options, the current layer
// file's graphics and control, the progress text, the label table and the
// polyline walk. Drawing, tag drawing and single-object drawing all reset
// it through SetDrawTransform.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_types.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/status.h"

// The eight drawing flags, in the order DrawMap takes them.
enum : i32 {
  kDrawAllLayers = 0,     // every layer file, no names, no progress, stop point kept aside
  kDrawFlagUnused = 1,    // kept and read by nothing
  kDrawAllBlack = 2,      // print mode: lines, outlines, symbols and labels black
  kDrawDirect = 3,        // straight into the given port; 1 back when the stop point changed
  kDrawVector = 4,        // polygons filled ring by ring
  kDrawHatchedOnly = 5,   // only hatched fills, the rectangle not erased
  kDrawNotHatched = 6,    // all but hatched fills, neither erased nor painted
  kDrawSelectedOnly = 7,  // only selected objects
  kDrawFlagCount = 8
};

struct DrawFlags {
  i32 f[kDrawFlagCount];
};

enum : i32 {
  kLabelTableSize = 20,
  kLabelNameSize = 50,
  kDrawCodeSize = 5,
  kBackgroundWhite = 1,
};

struct LabelEntry {
  char name[kLabelNameSize];  // empty: free
  i16 h;
  i16 v;
  i16 colour;
};

// The polyline walk over one object's vertices (the previous vertex carries
// across objects; every object starts with a piece start).
struct PolylineState {
  i32 prevX, prevY;
  i16 prevH, prevV;
  i16 prevStart;
  i16 bestScore;
  Point bestFrom, bestTo;
  i16 outOfBounds;
  i16 railroad;
  i64 sumH, sumV;  // polygon label sums
  i32 sumCount;
};

struct DrawingStateRec {
  Rect screen;  // as given (not stretched)
  WRect world;
  i32 xlo, xhi, ylo, yhi;  // stretched world intervals
  i32 hlo, hhi, vlo, vhi;  // power-of-two screen intervals
  i16 offsetH, offsetV;
  i32 flags[kDrawFlagCount];
  i32 bufferHint;
  i16 names, dots, allLinesThick, selectedOnly;
  i32 mapID, layerID;
  WRect layerBounds;  // the layer file's rect grown by 100 units
  ObjectGraphics layerGraphics;
  i16 layerGraphicsReplace;
  u32 layerRGB;
  char altSymbolFont[32];
  i16 collectionFilter;
  // Layer control of a partner.
  i32 controlNumber;
  WRect controlRect;
  BufferedFile controlFile;  // ref 0 when not open
  i32 slotIndex;             // -1 none
  i32 slotMatch;
  char drawCode[kDrawCodeSize];
  // Graphics a draw code gives the one object being drawn.
  i16 codeReplaces;
  ObjectGraphics codeGraphics;
  i16 codeIsRGB;
  u32 codeRGB;
  i16 codeFill;     // -1 keep
  i16 userStopped;  // a poll or the stop point ended the drawing (not a damaged file)
  char progress[256];
  // The progress text of the layer file where the drawing stopped, so the
  // line shown at its end names that layer, not the last one drawn.
  char stopProgress[256];
  u32 lastProgress;
  u8 skipped;
  LabelEntry labels[kLabelTableSize];
  PolylineState line;
};

// draw_state.cpp owns the drawing state. Readers see it through this name;
// the drawing engine's steps (the map walk, the object kinds, the labels,
// the progress) change it through EditDrawingState, and everyone else
// through the functions below.
extern const DrawingStateRec& DrawingState;
DrawingStateRec& EditDrawingState();
// Empties the table of repeated labels.
void ClearLabelTable();

// What holds drawing off: a step that drawing must not interrupt (imports,
// compaction, the Extend Map warning) blocks it; partners suspend it with a
// counter. Both are changed only through the functions below, so every
// place that holds drawing off or lets it go shows up under their names.

// The value partner imports set; the next drawing while active clears it.
constexpr i16 kImportSuspendCount = 1000;
// The counter is 16 bits; one more would wrap round to "drawing allowed".
constexpr i16 kMostDrawSuspends = 32767;

// 1 while drawing is blocked or suspended.
i32 IsDrawingHeld();
// 1 while a step that drawing must not interrupt runs.
i32 IsDrawingBlocked();
// Blocks (1) or releases (0) drawing; returns the previous value, for the
// caller to put back when its step ends.
i32 SetDrawingBlocked(i32 blocked);
// The partners' suspension counter; 0 when drawing is not suspended.
i16 GetDrawSuspendCount();
// One more suspension, held at kMostDrawSuspends.
void SuspendDrawing();
// One suspension fewer while there is one; 1 when that ended the last.
i32 ResumeDrawing();
// Leaves drawing suspended until the program is active again and draws.
void SuspendDrawingUntilShown();
// Ends a suspension that SuspendDrawingUntilShown left; 1 when it did.
i32 EndShownSuspension();
// Ends every suspension at once (a command, a map click, the Redraw item).
void ResetDrawSuspension();
// Neither blocked nor suspended (tests).
void ResetDrawHold();

// Sets the transform for the screen rect and world rect and resets the
// state: each screen span becomes the smallest power of two (from 2) that
// holds it and the world span grows in proportion. The offsets (pixels)
// move what is drawn, as a drag's outlines move with the mouse.
void SetDrawTransform(Rect screen, WRect world, i16 offsetH, i16 offsetV);
// Stores the buffer hint and the flags; all-lines-thick follows print mode
// and the switch file ALLLINES.QOP in the program folder.
void SetDrawOptions(i32 bufferHint, const DrawFlags& flags);
// The pixel of a world value by bisection over the intervals; -32000..32000.
i32 WorldToScreenCoord(i32 w0, i32 w1, i32 x, i32 p0, i32 p1);
// The screen point of a world point on the drawing transform (north up).
Point DrawScreenPoint(i32 x, i32 y);
// 1 when the vector flag is set with one of the two print passes.
i32 IsPrintMode();
// In print mode with all-lines-black: foreground black and *colour 1.
void ApplyAllBlackOption(i16* colour);
// The object-file buffer for the drawing's world rect: width / 6 within
// 1,000..1,000,000, times 10, down to a multiple of 16.
i32 GetDrawBufferHint();
// The RGB of a background setting (1-5; others white).
u32 BackgroundRGB(i16 setting);
// The background setting this drawing uses.
i16 DrawBackground();
// Forgets the probe of the switch file (tests).
void ResetAllLinesProbe();
