// The slots the libraries below the shell leave for it, as the libraries'
// own hook records declare them: every call up filled by exactly one
// start-up installer, and none changed by the rest of a program run. The
// records are walked, not listed here, so a member added to a record is
// checked without anyone adding it to a test.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "program_run_fixture.h"
#include "resources/resource.h"
#include "shell/program_hooks.h"
#include "store/edits/edit_hooks.h"
#include "store/tables/store_hooks.h"
#include "toolbox/glue/hook_records.h"

namespace {

struct Slot {
  std::string name;  // "StoreHooks.getMapScale"
  const void* held;
  bool callUp;  // no default named in the record: start-up must fill it
};

std::vector<Slot> WalkSlots() {
  std::vector<Slot> slots;
  WalkHookSlots(
      [](const HookSlotView& v, void* data) {
        std::string name = v.record;
        if (std::string(v.member) != v.record) name += std::string(".") + v.member;
        ((std::vector<Slot>*)data)->push_back(Slot{name, v.held, v.defaultText == nullptr});
      },
      &slots);
  return slots;
}

class ProgramHooks : public ::testing::Test {
 protected:
  void TearDown() override { RemoveProgramHooks(); }
};

TEST_F(ProgramHooks, EveryCallUpOfEveryRecordIsFilledByExactlyOneInstaller) {
  i32 installerCount = 0;
  const HookInstaller* installers = ProgramHookInstallers(&installerCount);
  RemoveProgramHooks();
  std::vector<Slot> empty = WalkSlots();
  ASSERT_GT(empty.size(), 40u) << "the hook records are not registered";
  for (const Slot& s : empty)
    if (s.callUp) EXPECT_EQ(s.held, nullptr) << s.name << " stays filled after removal";

  std::map<std::string, std::string> filledBy;
  for (i32 i = 0; i < installerCount; ++i) {
    RemoveProgramHooks();
    installers[i].install();
    std::vector<Slot> now = WalkSlots();
    ASSERT_EQ(now.size(), empty.size());
    for (size_t k = 0; k < now.size(); ++k) {
      if (now[k].held == empty[k].held) continue;
      auto found = filledBy.find(now[k].name);
      if (found != filledBy.end())
        ADD_FAILURE() << now[k].name << " is filled by " << found->second << " and by " << installers[i].name;
      else
        filledBy[now[k].name] = installers[i].name;
    }
  }
  for (const Slot& s : empty)
    if (s.callUp) EXPECT_TRUE(filledBy.count(s.name)) << s.name << " is filled by no start-up installer";
}

// A whole run: start-up installs, the run reads the maps, greets the
// partners and quits; no step after the installers writes a slot again.
class ProgramHooksInARun : public StartUp {
 protected:
  void TearDown() override {
    RemoveProgramHooks();
    StartUp::TearDown();
  }
};

TEST_F(ProgramHooksInARun, EveryCallUpIsFilledAfterStartUpAndKeepsWhatTheInstallerPut) {
  RemoveProgramHooks();
  auto edits = [] { return StoreHooksEditCount() + EditHooksEditCount(); };
  i32 beforeInstall = edits();
  InstallProgramHooks();
  i32 installEdits = edits() - beforeInstall;
  std::vector<Slot> installed = WalkSlots();
  RemoveProgramHooks();
  AlertScript script;
  script.Dialog(kExitAlert).Click(kExitAlertOK);
  i32 beforeRun = edits();
  ASSERT_EQ(Run(""), 0);
  // Writing a slot again with the function it holds changes no value, so
  // the writes themselves are counted: start-up's and no more.
  EXPECT_EQ(edits() - beforeRun, installEdits) << "the store's or the edits' hooks were written again during the run";
  std::vector<Slot> afterRun = WalkSlots();
  ASSERT_EQ(afterRun.size(), installed.size());
  for (size_t s = 0; s < installed.size(); ++s) {
    if (installed[s].callUp) EXPECT_NE(installed[s].held, nullptr) << installed[s].name << " is empty after start-up";
    EXPECT_EQ(afterRun[s].held, installed[s].held) << installed[s].name << " was written again during the run";
  }
}

}  // namespace
