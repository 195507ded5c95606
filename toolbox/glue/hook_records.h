// Hook records: the calls up that a library leaves for the layers above it.
// A record is declared once, as a list of its members, and that one list
// both declares the struct and lets the program walk it, so a member added
// to a record is walked without anyone adding it to another list. Every
// member is either a call up that start-up must fill (HOOK_CALL_UP) or
// names, in the record itself, the default that stands while it is empty
// (HOOK_DEFAULTED). A library also registers each single-function slot it
// keeps (HOOK_SLOT_ENTRY), as a record of one call up.
//
// A record's list is a macro taking the two member macros, one member a
// line (each line but the last ending in a backslash):
//   #define THING_HOOK_MEMBERS(CALL_UP, DEFAULTED)
//     CALL_UP(void, redraw, (i32 flags))
//     DEFAULTED(i32, scale, (), "64,000")
//   struct ThingHooks { THING_HOOK_MEMBERS(HOOK_MEMBER, HOOK_MEMBER_DEFAULTED) };
// and the file that keeps the installed record registers it:
//   HOOK_RECORD_ENTRY(ThingHooks, THING_HOOK_MEMBERS, InstalledThingHooks(), InstallThingHooks(nullptr))
// Seams that only tests set are not calls up: they live in records of
// their own, outside these lists.
#pragma once
#include "toolbox/memory/status.h"

// One member of a record as the walk sees it.
struct HookSlotView {
  const char* record;       // "StoreHooks"
  const char* member;       // "getMapScale"; the record's name again for a single-function slot
  const void* held;         // what the member holds now; null when empty
  const char* defaultText;  // the default the record names; null for a call up start-up must fill
};
typedef void (*HookSlotVisitor)(const HookSlotView& slot, void* data);

// A registered record: how to walk its members and how to empty it again.
struct HookRecordEntry {
  const char* name;
  void (*walk)(HookSlotVisitor visit, void* data);
  void (*reset)();  // every member back to the record's own default
  HookRecordEntry* next;
};

// Adds the record to the program's list (static initialisation); returns 1.
i32 RegisterHookRecord(HookRecordEntry* entry);
// The registered records, in no particular order; null ends the list.
const HookRecordEntry* FirstHookRecord();
// Calls visit for every member of every registered record.
void WalkHookSlots(HookSlotVisitor visit, void* data);
// Empties every registered record (each library's defaults stand).
void ResetHookRecords();

template <typename P>
const void* HookHeld(P p) {
  return reinterpret_cast<const void*>(p);
}

// The member macros a record's list is expanded with.
#define HOOK_MEMBER(ret, name, args) ret(*name) args;
#define HOOK_MEMBER_DEFAULTED(ret, name, args, defaultText) ret(*name) args;

#define HOOK_VISIT_CALL_UP_(ret, name, args) visit(HookSlotView{record, #name, HookHeld(r.name), nullptr}, data);
#define HOOK_VISIT_DEFAULTED_(ret, name, args, defaultText) \
  visit(HookSlotView{record, #name, HookHeld(r.name), defaultText}, data);

// Registers a record: read gives the installed record (null members where
// the default stands), reset empties it.
#define HOOK_RECORD_ENTRY(Record, MEMBERS, read, reset)                                         \
  namespace {                                                                                   \
  void Walk##Record(HookSlotVisitor visit, void* data) {                                        \
    const char* record = #Record;                                                               \
    const Record r = (read);                                                                    \
    MEMBERS(HOOK_VISIT_CALL_UP_, HOOK_VISIT_DEFAULTED_)                                         \
  }                                                                                             \
  void Reset##Record() { reset; }                                                               \
  HookRecordEntry g##Record##Entry = {#Record, Walk##Record, Reset##Record, nullptr};           \
  const i32 g##Record##Registered = RegisterHookRecord(&g##Record##Entry);                      \
  }

// Registers a single-function slot as a record of one call up.
#define HOOK_SLOT_ENTRY(Name, read, reset)                                                      \
  namespace {                                                                                   \
  void Walk##Name(HookSlotVisitor visit, void* data) {                                          \
    visit(HookSlotView{#Name, #Name, HookHeld(read), nullptr}, data);                           \
  }                                                                                             \
  void Reset##Name() { reset; }                                                                 \
  HookRecordEntry g##Name##Entry = {#Name, Walk##Name, Reset##Name, nullptr};                   \
  const i32 g##Name##Registered = RegisterHookRecord(&g##Name##Entry);                          \
  }
