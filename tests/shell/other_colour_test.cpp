// Color > Other... opens the colour dialog at the selected object's own
// colour, as the idle step last read it, through the slot start-up fills.
#include <gtest/gtest.h>

#include <cstring>

#include "render/drawing_fixture.h"
#include "shell/commands/idle_step.h"
#include "shell/program_hooks.h"
#include "store/edits/edit_hooks.h"
#include "store/edits/selection_edits.h"
#include "store/records/object_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lock.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_test_seams.h"
#include "store/tables/undo_list.h"
#include "toolbox/drawing/port_pens.h"

namespace {

COLORREF gOpenedAt = 0;
i32 gOpened = 0;

i32 CancelPicker(COLORREF initial, COLORREF*) {
  gOpenedAt = initial;
  ++gOpened;
  return 0;
}

class OtherColour : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    bar_ = LoadMenuA(GetModuleHandleA(nullptr), "VELDRAN");
    ASSERT_TRUE(bar_);
    MakeMap({{"Things"}});
    EditLayerAt(LayerIDToIndex(Layer("Things")))->lockState = kLockOwnUnlocked;
    EditSettings().EditPermission = 1;
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    teal_ = AddBox("Things", kObjectRect, PixelWRect(100, 100, 200, 150), Graphics(kRed, 1, 1, 1));
    other_ = AddBox("Things", kObjectRect, PixelWRect(220, 100, 300, 150), Graphics(kBlue, 1, 1, 1));
    ASSERT_EQ(FSSetObjectRGB(Obj(Layer("Things")), teal_, RGB(0, 128, 128)), 0);
    FlushBufferedFiles();
    ResetGraphicsMenus();
    i32 count = 0;
    const HookInstaller* installers = ProgramHookInstallers(&count);
    for (i32 i = 0; i < count; ++i)
      if (std::strcmp(installers[i].name, "InstallShellEditHooks") == 0) installers[i].install();
    EditStoreTestSeams().pickCustomColour = CancelPicker;
    gOpened = 0;
  }
  void TearDown() override {
    InstallEditHooks(nullptr);
    EditStoreTestSeams() = StoreTestSeams{};
    ResetGraphicsMenus();
    SetUndoNothing();
    DisposeObjectLists();
    DisposeUndoList();
    DestroyMenu(bar_);
    DrawingTest::TearDown();
  }
  // The idle step's graphics menus, as the message loop runs it before a command.
  void Step() {
    CloseBufferedFiles();
    UpdateGraphicsMenus(bar_);
  }
  void ChooseOther() { ModifySelectedObjects(kEditColour, kCustomColourValue); }

  HMENU bar_ = nullptr;
  i32 teal_ = -1, other_ = -1;
};

TEST_F(OtherColour, TheDialogOpensAtTheSelectedObjectsOwnColour) {
  AddSelectedObject(map_, Layer("Things"), teal_);
  Step();
  // A drawing between the step and the command changes the colour table's
  // custom entry; the dialog still starts from the object's colour.
  SetColorTableEntry(kColorCount, RGB(250, 10, 10));
  ChooseOther();
  ASSERT_EQ(gOpened, 1);
  EXPECT_EQ(gOpenedAt, RGB(0, 128, 128));
}

TEST_F(OtherColour, WithTwoObjectsSelectedItOpensAtBlack) {
  AddSelectedObject(map_, Layer("Things"), teal_);
  Step();
  AddSelectedObject(map_, Layer("Things"), other_);
  Step();
  ChooseOther();
  ASSERT_EQ(gOpened, 1);
  EXPECT_EQ(gOpenedAt, RGB(0, 0, 0));
}

}  // namespace
