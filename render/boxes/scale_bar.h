// The Scale Bar box: one or two number lines, each a row of steps of a
// round length in a distance unit with ticks and labels, and the "1 in ="
// and "1 cm =" lines for the current scale.
#pragma once
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

constexpr i32 kScaleBarStepCount = 28;
extern const double ScaleBarSteps[kScaleBarStepCount];

// The rows a box of the settings needs: the number lines shown, plus one
// for the text lines, at least one.
i32 CountScaleBarRows();

// The English and metric units that go with a distance unit.
void ScaleBarUnits(i16 distanceUnit, i16* english, i16* metric);

// The layout of one number line in a box width at a resolution and scale:
// the largest step of which two fit in the width less half an inch,
// retried in metres or feet when none fits.
struct ScaleBarRowLayout {
  i16 unit;           // the unit the line is drawn in
  double step;        // one step, in that unit
  double stepInches;  // one step on paper
  i32 count;          // steps drawn
};
// 1 and the layout when a step fits, else 0.
i32 LayoutScaleBarRow(i16 unit, i32 boxWidth, i32 dpi, i32 scale, ScaleBarRowLayout* out);
// The label at tick i of a row: an integer for steps of at least 1 (and at
// 0), else two decimals; the last one followed by a blank and the unit name.
void FormatScaleBarLabel(const ScaleBarRowLayout& row, i32 i, char* out);
// The distance one paper inch (or centimetre, for metric units) covers at
// the scale, with 3, 2, 1 or 0 decimals below 10, 100, 1000 and above.
char* FormatScaleValue(i16 unit, i32 scale, char* out);
// "1 in = 0.379 mi" or "1 cm = 0.240 km" for a unit at the scale.
char* FormatScaleBarTextLine(i16 unit, i32 scale, char* out);

// Draws one number line with its baseline at v in the box rect.
void DrawScaleBarRow(i16 unit, i32 upper, Rect box, i32 v);
// Draws the Scale Bar box of the map (or page) rect into the current port;
// 0, or the suspend count while drawing is suspended.
i32 DrawScaleBar(Rect mapRect, i32 printing);
