// Object name labels: below a symbol or box, along a polyline's best
// segment, inside a polygon; names ending in a number in parentheses drawn
// once per layer file through the label table; and the corner handles of
// selection tags.
#pragma once
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/status.h"

// How one object's label is set, and whether it may go to the label table.
struct LabelRequest {
  i32 textMode = 0;  // the port's text mode for the label
  i32 dedupe = 0;    // a name ending in a number in parentheses goes to the label table
  i16 h = 0;         // where the label table draws it
  i16 v = 0;
};
// Sets the label colour (*colour may be replaced for the background), font
// and text mode and reads the label into text: 0 draw text; -1 nothing to
// draw (no name, or collected into the label table); an accessor error.
i32 PrepareObjectLabel(BufferedFile* f, i32 pos, const LabelRequest& label, i16* colour, char* text);
// The label centred on h with its baseline at v (de-duplicated).
void DrawLabelAt(BufferedFile* f, i32 pos, i16 h, i16 v, i16 colour);
// The label below the object's screen rect.
void DrawObjectLabel(BufferedFile* f, i32 pos, Rect box, i16 colour);
// The label rotated along the segment, just above it.
void DrawSegmentLabel(BufferedFile* f, i32 pos, Point a, Point b, i16 colour);
// 1 when the name ends in "(digit...": its text before the blank before
// the '(' goes into the label table once (dropped when all 20 are used); else 0.
i32 AddRepeatedLabel(const char* name, i16 h, i16 v, i16 colour);
// Draws every entry of the label table and empties it.
void DrawRepeatedLabels();
// The handles on the corners of the rect (fewer when it is too small for four apart).
void DrawCornerHandles(Rect box);
