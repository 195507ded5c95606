#include "partners/training_mode.h"

i32 TrainingMode = 0;
