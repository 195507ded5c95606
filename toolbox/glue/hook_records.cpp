#include "toolbox/glue/hook_records.h"

namespace {

// Filled during static initialisation, before any code of the program runs;
// a function-local head does not depend on the order files are initialised in.
HookRecordEntry*& Head() {
  static HookRecordEntry* head = nullptr;
  return head;
}

}  // namespace

i32 RegisterHookRecord(HookRecordEntry* entry) {
  entry->next = Head();
  Head() = entry;
  return 1;
}

const HookRecordEntry* FirstHookRecord() { return Head(); }

void WalkHookSlots(HookSlotVisitor visit, void* data) {
  for (const HookRecordEntry* e = Head(); e; e = e->next) e->walk(visit, data);
}

void ResetHookRecords() {
  for (const HookRecordEntry* e = Head(); e; e = e->next) e->reset();
}
