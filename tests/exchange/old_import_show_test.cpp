// A version 1 import queues every stored object for showing, so that the
// next idle step brings them into view (and selects them when asked).
#include <gtest/gtest.h>

#include <string>

#include "exchange/import/old_import.h"
#include "exchange/search/show_on_map.h"
#include "exchange/search/show_pending.h"
#include "import_fixture.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "store/tables/layer_lock.h"
#include "store/tables/map_create.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"

namespace {

const char kSevenLines[] = " a\r b\r c\r d\r e\r f\r g\r";
// Two wells near 38.5 N 122.25 W and 39 N 121 W, and in mode M a third
// record whose ID is on no layer.
const std::string kTwoWells =
    std::string("1\r*3 Wells\r") + "0000000000000A01 3 3 38.5, 122.25, 38.5, 122.25, 15 0 0 0 -1 -1 -1 51 Well A\r" +
    kSevenLines + "0000000000000A02 3 3 39.0, 121.0, 39.0, 121.0, 15 0 0 0 -1 -1 -1 51 Well B\r" + kSevenLines;

void MapRect(Rect* r) { QDSetRect(r, 0, 0, 400, 300); }
i32 Scale() { return GetMapScale(); }

class OldImportShow : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    ViewShellHooks hooks = {};
    hooks.getMapRect = &MapRect;
    InstallViewShellHooks(&hooks);
    EditStoreHooks().getMapScale = &Scale;
    SetFixedScale(kNoFixedScale);
    EditSettings().InBackground = 0;
    ForgetPendingObjects();
    // A view of the Atlantic, far from the wells.
    far_ = MakeWRect(140000000, 120000000, 140400000, 120300000);
    SetCurrentView(far_);
    char name[42] = "Survey";
    i32 index;
    ASSERT_EQ(CreateMap(programVolume_, programFolder_, name, nullptr, "00000", &index), 0);
    ASSERT_EQ(CreateObjectLists(), 0);
    options_ = {'R', 1, 0, 0, 0, 0, 'M', MapAt(index)->mapID, 0};
  }
  void TearDown() override {
    DisposePendingShowList();
    DisposeObjectLists();
    EditStoreHooks().getMapScale = nullptr;
    InstallViewShellHooks(nullptr);
    ImportTest::TearDown();
  }
  i32 Run(const std::string& text) {
    Handle h = MyNewHandle((i32)text.size() + 1);
    memcpy(*h, text.c_str(), text.size() + 1);
    i32 status = -1;
    OldImportSource source;
    source.text = h;
    Handle ids = OldImportObjects(source, options_, nullptr, &status);
    if (ids) DisposeHandle(ids);
    return status;
  }
  static bool Holds(WRect view, i32 x, i32 y) {
    return x >= view.xMin && x <= view.xMax && y >= view.yMin && y <= view.yMax;
  }
  OldImportOptions options_;
  WRect far_;
};

const i32 kWellAX = 180000000 - 122250000, kWellAY = 90000000 + 38500000;
const i32 kWellBX = 180000000 - 121000000, kWellBY = 90000000 + 39000000;

TEST_F(OldImportShow, ImportedObjectsAreQueuedAndTheNextShowBringsThemIntoViewSelected) {
  AlertScript script;
  ASSERT_EQ(Run(kTwoWells), 0) << Shown(script);
  EXPECT_EQ(CountPendingObjects(), 2);
  EXPECT_EQ(PendingShowList.selectMode, kSelectReplace);
  EXPECT_EQ(PendingShowList.zoomMode, kZoomShow);
  EXPECT_EQ(PendingShowList.focus.y, -1) << "two objects: no focus point";
  // The import itself leaves the view alone; showing moves it.
  EXPECT_TRUE(EqualWRects(CurrentView, far_));
  EXPECT_EQ(ShowPendingObjects(), 0);
  EXPECT_TRUE(Holds(CurrentView, kWellAX, kWellAY));
  EXPECT_TRUE(Holds(CurrentView, kWellBX, kWellBY));
  EXPECT_EQ(CountSelectedObjects(), 2);
  EXPECT_EQ(CountPendingObjects(), 0);
}

TEST_F(OldImportShow, WithoutSelectingTheObjectsAreShownAndLeftUnselected) {
  options_.select = 0;
  AlertScript script;
  ASSERT_EQ(Run(kTwoWells), 0) << Shown(script);
  EXPECT_EQ(CountPendingObjects(), 2);
  EXPECT_EQ(PendingShowList.selectMode, kSelectLeave);
  EXPECT_EQ(ShowPendingObjects(), 0);
  EXPECT_TRUE(Holds(CurrentView, kWellAX, kWellAY));
  EXPECT_EQ(CountSelectedObjects(), 0);
}

TEST_F(OldImportShow, ARecordSkippedInModeMIsNotQueued) {
  AlertScript script;
  ASSERT_EQ(Run(kTwoWells), 0) << Shown(script);
  ShowPendingObjects();
  EditLayerAt(LayerNameToIndex("Wells"))->lockState = kLockOwnUnlocked;
  // Well A again (found, rewritten) and an ID on no layer (skipped).
  options_.mode = 'M';
  std::string text = std::string("1\r*3 Wells\r") +
                     "0000000000000A01 3 3 38.6, 122.3, 38.6, 122.3, 15 0 0 0 -1 -1 -1 51 Well A\r" + kSevenLines +
                     "0000000000000AFF 3 3 30.0, 100.0, 30.0, 100.0, 15 0 0 0 -1 -1 -1 51 Nowhere\r" + kSevenLines;
  ASSERT_EQ(Run(text), 0) << Shown(script);
  EXPECT_EQ(CountPendingObjects(), 1);
  ASSERT_EQ(ShowPendingObjects(), 0);
  // One object keeps its focus point: the rewritten well.
  EXPECT_TRUE(EqualWPoints(FocusPoint.x, FocusPoint.y, 180000000 - 122300000, 90000000 + 38600000));
}

}  // namespace
