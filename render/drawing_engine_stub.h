// Least forms of the drawing engine's calls that the shell makes before the
// engine exists: no focus point is drawn, there are no images to free, no
// printer settings are kept, and drawing is never suspended.
#pragma once
#include "toolbox/memory/status.h"

extern i32 DrawSuspendCount;  // drawing suspended while above 0

void BlinkFocusPoint(i16 show);
void DisposeMapImages();
void PrintSetup(i16 mode);
