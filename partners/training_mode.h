// Training mode: set by the partner command TRNG while a partner trains a
// user; the Map List refuses to open meanwhile.
#pragma once
#include "toolbox/memory/status.h"

extern i32 TrainingMode;
