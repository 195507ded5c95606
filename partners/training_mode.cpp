#include "partners/training_mode.h"

#include "store/tables/store_hooks.h"

i32 TrainingMode = 0;

namespace {

i32 PartnerMapMode() { return TrainingMode; }

}  // namespace

void SwitchTrainingModeOn() {
  TrainingMode = 1;
  gStoreHooks.partnerMapMode = PartnerMapMode;
}
