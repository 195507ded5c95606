#include "store/edits/edit_hooks.h"

EditHooks gEditHooks = {};

void InstallEditHooks(const EditHooks* hooks) { gEditHooks = hooks ? *hooks : EditHooks{}; }
