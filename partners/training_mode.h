// Training mode: set by the partner command TRNG while a partner trains a
// user, and never cleared in the run. Meanwhile every map added becomes the
// user's own map and stays out of XTRAMAPS.VDN, and the Map List refuses
// to open.
#pragma once
#include "toolbox/memory/status.h"

// Owned by training_mode.cpp; read here, changed by the functions below.
extern const i32& TrainingMode;

// Turns training mode on; the store, which adds maps by it, asks through
// the hook InstallTrainingModeHook fills (start-up does, once).
void SwitchTrainingModeOn();
void InstallTrainingModeHook();
// Off again, for tests that run many sessions in one process; the program
// itself never leaves training mode.
void ResetTrainingMode();
