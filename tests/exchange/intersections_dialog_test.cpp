#include <cstring>
#include <vector>

#include "exchange/intersections/intersection_search.h"
#include "exchange/intersections/intersections_dialog.h"
#include "exchange/search/show_on_map.h"
#include "intersections_fixture.h"
#include "resources/resource.h"
#include "store/edits/object_create.h"
#include "toolbox/dialogs/dialog_items.h"

namespace {

constexpr i32 X0 = 100000000, Y0 = 50000000;

typedef IntersectionsTest IntersectionsDialogs;

TEST_F(IntersectionsDialogs, ZoomButtonShowsTheChosenPairAndAllLayersSearchesAgain) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  ObjectRef oak = Line(alpha_, roads_, "Oak Ave", {{X0 + 1000, Y0}, {X0 + 1000, Y0 + 700}});
  Line(alpha_, places_, "Park", {{X0, Y0}, {X0, Y0 - 500}});
  std::string countBefore, countAfter;
  bool noteHidden = false;
  script.Dialog(kIntersectionsDialog)
      .Call([&](HWND d) {
        char t[300];
        countBefore = GetItemText(d, kIntersectionsCount, t, 255);
        noteHidden = IsDialogItemHidden(d, 13) != 0;
      })
      .Click(kIntersectionsAllLayers)
      .Call([&](HWND d) {
        char t[300];
        countAfter = GetItemText(d, kIntersectionsCount, t, 255);
      })
      .Click(kIntersectionsAllLayers)
      .Select(kIntersectionsList, 0)
      .Click(kIntersectionsShowZoom);
  EXPECT_EQ(IntersectionsDialog(main.mapID, main.layerID, main.position), 15);
  EXPECT_EQ(countBefore, "1");
  EXPECT_EQ(countAfter, "2") << "the Places line counts with all layers";
  EXPECT_TRUE(noteHidden);
  ASSERT_EQ(CountPendingObjects(), 2);
  const ObjectRef* q = (const ObjectRef*)*PendingShowList.objects;
  EXPECT_TRUE(EqualObjectRefs(q[1], oak));
  EXPECT_EQ(PendingShowList.zoomMode, kZoom4500);
  EXPECT_EQ(PendingShowList.focus.x, X0 + 1000);
}

TEST_F(IntersectionsDialogs, StreetWithoutAddressesOpensAnEmptyList) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  script.Dialog(kAddressDialog).Click(kAddressCancel);
  EXPECT_EQ(AddressDialog(main.mapID, main.layerID, main.position), 3);
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(script.dialogs[0].shownTexts[6], "Main St");
  EXPECT_EQ(script.dialogs[0].shownTexts[7], "Roads");
  EXPECT_EQ(script.dialogs[0].shownTexts[8], "Alpha");
  EXPECT_EQ(CountPendingObjects(), 0);
}

}  // namespace
