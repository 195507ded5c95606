// The slots the libraries below the shell leave for it: every one filled by
// the one start-up installer its table row names, none by two, and none
// changed by the rest of a program run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run_fixture.h"
#include "resources/resource.h"
#include "shell/program_hooks.h"
#include "store/edits/edit_hooks.h"
#include "store/tables/store_hooks.h"

namespace {

struct HookTable {
  HookTable() {
    installers = ProgramHookInstallers(&installerCount);
    slots = ProgramHookSlots(&slotCount);
  }
  std::vector<const void*> Held() const {
    std::vector<const void*> held;
    for (i32 i = 0; i < slotCount; ++i) held.push_back(slots[i].installed());
    return held;
  }
  const HookInstaller* installers = nullptr;
  const HookSlot* slots = nullptr;
  i32 installerCount = 0;
  i32 slotCount = 0;
};

class ProgramHooks : public ::testing::Test {
 protected:
  void TearDown() override { RemoveProgramHooks(); }
  HookTable table_;
};

TEST_F(ProgramHooks, EveryInstallerFillsItsOwnSlotsAndNoOther) {
  ASSERT_GT(table_.slotCount, 0);
  for (i32 i = 0; i < table_.installerCount; ++i) {
    const HookInstaller& installer = table_.installers[i];
    RemoveProgramHooks();
    for (i32 s = 0; s < table_.slotCount; ++s)
      ASSERT_EQ(table_.slots[s].installed(), nullptr) << table_.slots[s].slot << " stays filled after removal";
    installer.install();
    for (i32 s = 0; s < table_.slotCount; ++s) {
      const HookSlot& slot = table_.slots[s];
      bool owns = std::string(slot.installer) == installer.name;
      EXPECT_EQ(slot.installed() != nullptr, owns)
          << slot.slot << (owns ? " left empty by its installer " : " also filled by ") << installer.name;
    }
  }
}

TEST_F(ProgramHooks, EverySlotNamesAnInstallerOfTheTable) {
  for (i32 s = 0; s < table_.slotCount; ++s) {
    bool found = false;
    for (i32 i = 0; i < table_.installerCount; ++i)
      found = found || std::string(table_.slots[s].installer) == table_.installers[i].name;
    EXPECT_TRUE(found) << table_.slots[s].slot << " names " << table_.slots[s].installer;
  }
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

TEST_F(ProgramHooksInARun, EverySlotIsFilledAfterStartUpAndKeepsWhatTheInstallerPut) {
  HookTable table;
  RemoveProgramHooks();
  auto edits = [] { return StoreHooksEditCount() + EditHooksEditCount(); };
  i32 beforeInstall = edits();
  InstallProgramHooks();
  i32 installEdits = edits() - beforeInstall;
  std::vector<const void*> installed = table.Held();
  RemoveProgramHooks();
  AlertScript script;
  script.Dialog(kExitAlert).Click(kExitAlertOK);
  i32 beforeRun = edits();
  ASSERT_EQ(Run(""), 0);
  // Writing a slot again with the function it holds changes no value, so
  // the writes themselves are counted: start-up's and no more.
  EXPECT_EQ(edits() - beforeRun, installEdits) << "the store's or the edits' hooks were written again during the run";
  std::vector<const void*> afterRun = table.Held();
  for (i32 s = 0; s < table.slotCount; ++s) {
    EXPECT_NE(installed[s], nullptr) << table.slots[s].slot << " is empty after start-up";
    EXPECT_EQ(afterRun[s], installed[s]) << table.slots[s].slot << " was written again during the run";
  }
}

}  // namespace
