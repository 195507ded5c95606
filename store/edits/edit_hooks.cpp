#include "store/edits/edit_hooks.h"

static EditHooks sEditHooks = {};
const EditHooks& gEditHooks = sEditHooks;
// Counted so that the hook tests can tell a second write of a slot from
// start-up's one, even when it puts back the same function.
static i32 sEditHooksEdits = 0;
EditHooks& EditEditHooks() {
  ++sEditHooksEdits;
  return sEditHooks;
}
i32 EditHooksEditCount() { return sEditHooksEdits; }
HOOK_RECORD_ENTRY(EditHooks, EDIT_HOOK_MEMBERS, sEditHooks, sEditHooks = EditHooks{})

void InstallEditHooks(const EditHooks* hooks) {
  ++sEditHooksEdits;
  sEditHooks = hooks ? *hooks : EditHooks{};
}
