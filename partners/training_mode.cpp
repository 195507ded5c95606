/*
 * Keeps one flag, which the store reads through a hook; the hook returns the present value, so
 * switching needs no reinstalling.
 */
#include "partners/training_mode.h"

#include "store/tables/store_hooks.h"

namespace {

struct TrainingModeRec {
  i32 on;
};

TrainingModeRec gTraining = {0};

i32 PartnerMapMode() { return gTraining.on; }

}  // namespace

const i32& TrainingMode = gTraining.on;

void SwitchTrainingModeOn() {
  gTraining.on = 1;
}

void InstallTrainingModeHook() { EditStoreHooks().partnerMapMode = PartnerMapMode; }

void ResetTrainingMode() { gTraining.on = 0; }
