// How deep the program is inside modal steps: dialogs, alert boxes and
// other stretches during which no partner request may run, because the
// state they work on is half-way through a change or a question.
#pragma once
#include "toolbox/memory/status.h"

void EnterModalStep();
void LeaveModalStep();  // never below 0
i32 ModalStepDepth();   // 0 outside every modal step
