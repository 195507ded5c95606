#include "store/edits/edit_hooks.h"

static EditHooks sEditHooks = {};
const EditHooks& gEditHooks = sEditHooks;
EditHooks& EditEditHooks() { return sEditHooks; }

void InstallEditHooks(const EditHooks* hooks) { sEditHooks = hooks ? *hooks : EditHooks{}; }
