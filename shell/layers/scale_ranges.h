// Layer Scale Ranges (dialog 900): the four scale thresholds of a layer as
// bars on a logarithmic axis from 1:500 (position 0) to 1:262,144,000
// (position 19), each whole step doubling the scale.
#pragma once
#include <windows.h>

#include "store/tables/layer_record.h"
#include "toolbox/memory/status.h"

constexpr i32 kSmallestRangeScale = 500;
constexpr i32 kLargestRangeScale = 262144000;
constexpr double kRangeAxisSteps = 19.0;

// The record the dialog edits, owned by scale_ranges.cpp: the caller fills
// it through SetScaleRangesLayer and reads it back on OK.
extern const LayerRecord& ScaleRangesLayer;
void SetScaleRangesLayer(const LayerRecord& layer);

// Scales are clamped before every logarithm (any scale above
// 262,143,999 counts as the top end, none below 1:500).
i32 ClampRangeScale(i32 scale);
double RangeScaleToPosition(i32 scale);     // 0..19
i32 RangePositionToScale(double position);  // int(2^(p - 1) x 1000) of p clamped to 0..19
// The scale a key gives a bar at scale (Page Up/Down, Home, End, Up, Down),
// stepped from the unclamped scale's position with only the result clamped;
// the scale itself for other keys.
i32 RangeScaleAfterKey(i32 scale, UINT key);
// The axis position of a y between the top (y29, position 19) and the
// bottom (y30, position 0) tick; 0 when the ticks coincide.
double RangeAxisPosition(i32 y, i32 y29, i32 y30);

// Draws a control of dialog 900 into the current port, in the control's
// own coordinates: the panel's labels with their pointer bitmaps (911 for
// the focused bar), or the item's bitmap (912-925) centred at its top with
// AND, so its white shows the background. -1 (and a beep) when the bitmap
// cannot be loaded.
i32 DrawRangeControl(HWND control);
// The XOR outline of a bar dragged to y (dialog coordinates) in the current
// port: a line across the axis and the bar, 15 pixels beyond both, with
// short end strokes. Drawing it again at the same y removes it.
void DrawRangeDragOutline(HWND dialog, i16 bar, i32 y);

// Runs dialog 900 over the record; the item that ended it (1 OK, 3 Cancel, -1 failure).
i32 ScaleRangesDialog(i32 severalLayers);
i32 RegisterRangeGraphicsClasses();
// The window procedure of every "DrawLIGraphics" and "DrawLIGraphicsB" control of dialog 900.
LRESULT CALLBACK RangeGraphicsProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
