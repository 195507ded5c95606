/*
 * Counts nested modal steps; each entry needs its own leave.
 */
#include "toolbox/dialogs/modal_depth.h"

namespace {
i32 gDepth = 0;
}

void EnterModalStep() { gDepth++; }

void LeaveModalStep() {
  if (gDepth > 0) gDepth--;
}

i32 ModalStepDepth() { return gDepth; }
