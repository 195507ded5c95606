/*
 * Hands the drawing of the boxes to their own modules, either one box for its window or all for a
 * page or picture; the Reference View comes in through an installed function.
 */
#include "render/boxes/box_paint.h"
#include "toolbox/glue/hook_records.h"

#include "render/boxes/legend.h"
#include "render/boxes/scale_bar.h"
#include "render/boxes/time_stamp.h"

namespace {
ReferenceViewDrawer gReferenceView = nullptr;
}

void InstallReferenceViewDrawer(ReferenceViewDrawer drawer) { gReferenceView = drawer; }
ReferenceViewDrawer InstalledReferenceViewDrawer() { return gReferenceView; }
HOOK_SLOT_ENTRY(ReferenceViewDrawer, InstalledReferenceViewDrawer(), InstallReferenceViewDrawer(nullptr))

void PaintFloatingBox(GrafPtr port, i32 kind, Rect mapRect) {
  // The caller's port is put back at the end; an unknown kind draws nothing.
  GrafPtr saved = nullptr;
  QDGetPort(&saved);
  QDSetPort(port);
  if (kind == kLegendBox) DrawLegend(mapRect, 0);
  if (kind == kScaleBarBox) DrawScaleBar(mapRect, 0);
  if (kind == kTimeStampBox) DrawTimeStamp(mapRect, 0);
  QDSetPort(saved);
}

// Later boxes cover earlier ones where they overlap.
void DrawShownBoxes(Rect mapRect, i32 output) {
  DrawLegend(mapRect, output);
  DrawScaleBar(mapRect, output);
  DrawTimeStamp(mapRect, output);
  if (gReferenceView) gReferenceView(mapRect, 1, 1);
}
