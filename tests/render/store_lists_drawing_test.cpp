// The drawing follows the store's own object lists with nothing installed:
// the tags of "all selected" come from the selection list, and "make all
// other objects on these layers invisible" hides what the search collection
// does not hold.
#include <gtest/gtest.h>

#include "map_image_fixture.h"
#include "store/tables/object_lists.h"
#include "support/alert_script.h"

namespace {

class StoreListsDrawing : public MapImageTest {
 protected:
  void TearDown() override {
    SetHideUncollectedObjects(0);
    DisposeObjectLists();
    MapImageTest::TearDown();
  }
};

TEST_F(StoreListsDrawing, AllSelectedTagsTheObjectsOfTheSelectionList) {
  MakeMap({{"Shapes"}});
  i32 chosen = AddBox("Shapes", kObjectRect, PixelWRect(50, 50, 150, 130), Graphics(kBlue));
  AddBox("Shapes", kObjectRect, PixelWRect(220, 150, 320, 230), Graphics(kBlue));
  ASSERT_EQ(AddSelectedObject(map_, Layer("Shapes"), chosen), 1);
  ASSERT_EQ(Paint(), kMapDrawn);
  FlushBufferedFiles();
  DrawSelectionTags(1, 0, 0, 0, 0);
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  Snapshot(canvas);
  EXPECT_TRUE(IsColour(canvas.At(49, 49), kRed)) << "the selected object's top-left tag";
  EXPECT_TRUE(IsColour(canvas.At(154, 133), kRed)) << "and its bottom-right tag";
  EXPECT_FALSE(IsColour(canvas.At(219, 149), kRed)) << "the other object is not selected";
  EXPECT_FALSE(IsColour(canvas.At(324, 233), kRed));

  // Emptying the selection and erasing every tag brings the tagless image back.
  SetSaveTaglessImage(1);
  ASSERT_EQ(Paint(), kMapDrawn);
  SaveTaglessImage();
  DrawSelectionTags(1, 0, 0, 0, 0);
  RemoveAllSelectedObjects();
  DrawSelectionTags(1, 0, 0, 0, 1);
  Snapshot(canvas);
  EXPECT_FALSE(IsColour(canvas.At(49, 49), kRed));
}

TEST_F(StoreListsDrawing, HidingUncollectedObjectsDrawsOnlyCollectedOnesOnLayersWithCollectedRows) {
  MakeMap({{"Found"}, {"Other"}});
  i32 collected = AddBox("Found", kObjectRect, PixelWRect(50, 50, 100, 100), Graphics(kRed, 1, 1, 1));
  AddBox("Found", kObjectRect, PixelWRect(150, 50, 200, 100), Graphics(kRed, 1, 1, 1));
  AddBox("Other", kObjectRect, PixelWRect(250, 50, 300, 100), Graphics(kBlue, 1, 1, 1));
  ASSERT_EQ(AddCollectedObject(map_, Layer("Found"), collected, "AAAA", 0), 1);
  DrawingCanvas canvas(kCanvasW, kCanvasH);

  ASSERT_EQ(Paint(), kMapDrawn);
  Snapshot(canvas);
  EXPECT_TRUE(IsColour(canvas.At(175, 75), kRed)) << "without the flag every object draws";

  SetHideUncollectedObjects(1);
  ASSERT_EQ(Paint(), kMapDrawn);
  Snapshot(canvas);
  EXPECT_TRUE(IsColour(canvas.At(75, 75), kRed)) << "the collected object";
  EXPECT_TRUE(canvas.IsWhite(175, 75)) << "its uncollected neighbour on the same layer is hidden";
  EXPECT_TRUE(IsColour(canvas.At(275, 75), kBlue)) << "a layer without collected rows draws whole";

  // The collection changing between drawings is seen by the next one.
  ClearSearchCollection();
  ASSERT_EQ(Paint(), kMapDrawn);
  Snapshot(canvas);
  EXPECT_TRUE(IsColour(canvas.At(175, 75), kRed));
}

}  // namespace
