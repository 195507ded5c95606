// A layer's lock state (LayerRecord::lockState): whose layer it is and
// whether it is locked. A partner's layer is never the user's to lock or
// unlock; a locked one is closed to every change.
#pragma once
#include "toolbox/memory/status.h"

enum LayerLockState : i32 {
  kLockOwnUnlocked = 0,
  kLockOwnLocked = 1,
  kLockPartnerUnlocked = 2,
  kLockPartnerLocked = 3,
};

// 1 for the two locked states, whoever owns the layer.
inline i32 IsLockClosed(i32 lockState) { return lockState == kLockOwnLocked || lockState == kLockPartnerLocked; }
// 1 for a partner's layer, locked or not.
inline i32 IsPartnerLock(i32 lockState) { return lockState == kLockPartnerUnlocked || lockState == kLockPartnerLocked; }
