// Partner requests about and on the view: where the focus point and the
// view are (CPT?, VEW?), moving there (GOTO, VIEW) and holding the drawing
// while a partner sends a batch of changes (DRW-, DRW+).
#pragma once
#include "toolbox/memory/status.h"

// CPT!: "LAT " and LONG of the focus point; without VERS the longitude is
// sent west positive, as the oldest partners expect.
i32 HandleCPT(const char* message);
// VEW!: LLAT, LLNG, HLAT, HLNG of the view.
i32 HandleVEW(const char* message);
// Centres the view on "LAT ", LONG after setting the optional scale SCAL.
// A value that is not a whole finite number, degrees out of range or a
// scale below 1 change nothing.
i32 HandleGOTO(const char* message);
// Shows the rectangle LLAT, LLNG, HLAT, HLNG (either corner order), fitted
// to the map window; refused like GOTO's values.
i32 HandleVIEW(const char* message);
// One more drawing suspension (SuspendDrawing), with the wait cursor.
i32 HandleDRWMinus(const char* message);
// One suspension fewer (ResumeDrawing); ending the last redraws map and boxes.
i32 HandleDRWPlus(const char* message);
