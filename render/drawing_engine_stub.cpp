#include "render/drawing_engine_stub.h"

i32 DrawSuspendCount = 0;

void BlinkFocusPoint(i16) {}
void DisposeMapImages() {}
void PrintSetup(i16) {}
