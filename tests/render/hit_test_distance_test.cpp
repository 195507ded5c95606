// Distance selections against each reference kind, within and not
// within, and the faults around them: aliases are never references, a
// stop leaves the collection alone, a damaged layer file is skipped.
#include "hit_test_fixture.h"

#include "render/view.h"
#include "store/tables/settings_block.h"

namespace {

// Points every 10 pixels along v = 150 from h = 100 to 300, and a far
// rectangle; the tolerance reaches 15 pixels.
class DistanceSelection : public HitTestFixture {
 protected:
  void SetUp() override {
    HitTestFixture::SetUp();
    MakeHitMap({{"Points", 0}, {"Far", 0}});
    // Both ends are included, which makes 21 points; the expected sizes of the not-within results
    // rest on that number.
    for (int h = 100; h <= 300; h += 10)
      points_.push_back(AddBox("Points", kObjectPoint, PixelWRect(h, 150, h, 150), Graphics(kBlack), "Pt"));
    far_ = AddBox("Far", kObjectRect, PixelWRect(350, 20, 380, 40), Graphics(kRed, 1, 1, 1), "Far");
    // Run does not flush for itself, so objects added here or later in a test must be flushed
    // before it searches.
    FlushBufferedFiles();
    // The focus point is global and the tests move it, so TearDown puts it back.
    savedFocus_ = FocusPoint;
  }
  void TearDown() override {
    SetFocusPoint(savedFocus_);
    HitTestFixture::TearDown();
  }
  // Turns a pixel column into the position of its point: P(110) is points_[1]. The column must be
  // a multiple of 10 from 100 to 300, as nothing here checks it.
  i32 P(int h) const { return points_[(size_t)(h - 100) / 10]; }

  // Operation 4 asks for objects within the tolerance, 0 for those beyond it. Reference 1 is the
  // focus point, 2 the marked point, 3 the selected objects and 4 the collection. Even an empty or
  // stopped search must return a handle, which is disposed of here once its positions are copied
  // and sorted.
  std::vector<i32> Run(i32 operation, i32 reference, i32* stopped = nullptr) {
    float tolerance = PixelsOnGround(200, 150, 15);
    i32 slop = 15 * kUnitsPerPixel;
    i32 stop = 0, sorted = 0;
    DistanceSearch search;
    search.operation = operation;
    search.slopX = slop;
    search.slopY = slop;
    search.tolerance = tolerance;
    search.reference = reference;
    Handle rows = SelectInsideOutside(search, &stop, &sorted);
    EXPECT_NE(rows, nullptr);
    if (stopped) *stopped = stop;
    std::vector<i32> out = RowPositions(rows);
    if (rows) DisposeHandle(rows);
    return out;
  }

  std::vector<i32> points_;
  i32 far_ = 0;
  WPoint savedFocus_;
};

// With a reach of 15 pixels, a point 10 pixels from the reference counts and one 20 pixels away
// does not, so a reference at the end of the row finds two points and one in the middle three.
TEST_F(DistanceSelection, WithinAndNotWithinEachReferenceKind) {
  SetFocusPoint(WPoint{WX(100), WY(150)});
  EditSettings().MarkedPoint = WPoint{WX(300), WY(150)};
  EXPECT_EQ(Run(4, 1), (std::vector<i32>{P(100), P(110)}));
  EXPECT_EQ(Run(4, 2), (std::vector<i32>{P(290), P(300)}));

  ASSERT_EQ(AddSelectedObject(map_, Layer("Points"), P(200)), 1);
  EXPECT_EQ(Run(4, 3), (std::vector<i32>{P(190), P(200), P(210)}));  // the selected object itself too

  std::vector<i32> notNearFocus = Run(0, 1);
  // 21 points less the 2 near the focus point, plus the rectangle, make 20.
  EXPECT_EQ(notNearFocus.size(), points_.size() - 2 + 1);  // every other point and the far rectangle
  EXPECT_TRUE(std::binary_search(notNearFocus.begin(), notNearFocus.end(), far_));
  EXPECT_FALSE(std::binary_search(notNearFocus.begin(), notNearFocus.end(), P(110)));

  std::vector<i32> notNearSelection = Run(0, 3);
  EXPECT_EQ(notNearSelection.size(), points_.size() - 3 + 1);
  EXPECT_FALSE(std::binary_search(notNearSelection.begin(), notNearSelection.end(), P(200)));
}

TEST_F(DistanceSelection, AliasRowsOfTheCollectionAreNoReferences) {
  ASSERT_EQ(AddCollectedObject(map_, Layer("Points"), P(300), "Pt", 0), 1);
  // Were this alias row a reference, P(100) and P(110) would join the result below.
  ASSERT_EQ(AddCollectedObject(map_, Layer("Points"), P(100), "Pt", kCollectedAliasRow), 1);
  i32 before = GetHandleSize(SearchCollection);
  EXPECT_EQ(Run(4, 4), (std::vector<i32>{P(290), P(300)}));
  EXPECT_EQ(GetHandleSize(SearchCollection), before);  // the current collection is left as it was
  EXPECT_EQ(CountCollectedObjects(), 2);
}

// The square spans 150 to 250 across and 50 to 100 down. The line starting at 260 and the box
// ending at 140 are each 10 pixels off and count; the line starting at 280 and the circle are at
// least 30 away, and the row of points is 50 below.
TEST_F(DistanceSelection, WithinOfAPolygonReferenceMeetsEachObjectType) {
  i32 square = AddLine("Far", kObjectPolygon,
                       {{150, 50, true}, {250, 50, false}, {250, 100, false}, {150, 100, false}, {150, 50, false}},
                       Graphics(kRed), "Sq");
  i32 inside = AddBox("Far", kObjectPoint, PixelWRect(200, 75, 200, 75), Graphics(kBlack), "In");
  i32 nearLine = AddLine("Far", kObjectPolyline, {{260, 60, true}, {300, 60, false}}, Graphics(kBlue), "Ln");
  AddLine("Far", kObjectPolyline, {{280, 80, true}, {320, 80, false}}, Graphics(kBlue), "Fr");
  i32 nearBox = AddBox("Far", kObjectRect, PixelWRect(120, 70, 140, 80), Graphics(kRed), "Bx");
  AddBox("Far", kObjectCircle, PixelWRect(100, 0, 120, 20), Graphics(kRed), "Ci");
  FlushBufferedFiles();
  ASSERT_EQ(AddSelectedObject(map_, Layer("Far"), square), 1);
  std::vector<i32> expected = {square, inside, nearLine, nearBox};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Run(4, 3), expected);
}

TEST_F(DistanceSelection, WithinNoReferenceFindsNothing) {
  EXPECT_TRUE(Run(4, 3).empty());
  EXPECT_TRUE(Run(4, 4).empty());
}

TEST_F(DistanceSelection, StopDiscardsTheNewRowsAndSaysSo) {
  AlertScript script;
  ResetAbortPollThrottle();
  // A null window posts the key to this thread's own queue, so Escape is already waiting when the
  // search starts.
  PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  i32 stopped = 0;
  EXPECT_TRUE(Run(0, 1, &stopped).empty());
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(SearchStopped, 1);
  EXPECT_EQ(CountCollectedObjects(), 0);
  ASSERT_FALSE(script.barTexts.empty());
  EXPECT_EQ(script.barTexts.back(), "Search stopped: the Search Collection is unchanged.");
}

TEST_F(DistanceSelection, ProgressTextNamesLayerMapAndPercentage) {
  AlertScript script;
  ResetSearchProgressThrottle();
  EXPECT_EQ(ShowSearchProgress(map_, Layer("Points"), 200, 50), 0);
  ASSERT_FALSE(script.barTexts.empty());
  EXPECT_EQ(script.barTexts.back(), "Searching (Points, Alpha) (25%) [ESC to stop]");
}

TEST_F(DistanceSelection, DamagedLayerFileIsSkippedWithOneReport) {
  // The Far layer's object file loses its records; the points still count.
  i32 mi = MapNameToIndex("Alpha");
  std::string base = LayerFileAt(mi, LayerIDToFileIndex(mi, Layer("Far")))->baseName;
  // The buffered files are closed and the cache set up anew before the overwrite, so that the
  // search meets the damaged file and not contents held from before.
  CloseBufferedFiles();
  InitBufferedFileCache();
  WriteFile("MAPA\\" + base + ".OBJ", std::vector<uint8_t>(8, 0));
  AlertScript script;
  SetFocusPoint(WPoint{WX(100), WY(150)});
  std::vector<i32> rows = Run(0, 1);
  // 21 points less the 2 near the focus point; the rectangle is missing because its layer could
  // not be read.
  EXPECT_EQ(rows.size(), points_.size() - 2);
  EXPECT_FALSE(std::binary_search(rows.begin(), rows.end(), far_));
  EXPECT_EQ(script.boxes.size(), 1u);

  // A click on the damaged object finds nothing and reports once more; the points still answer.
  AlertScript clicks;
  EXPECT_EQ(Click(360, 30).found, 0);
  EXPECT_EQ(clicks.boxes.size(), 1u);
  Hit hit = Click(200, 150);
  EXPECT_EQ(hit.found, 1);
  EXPECT_EQ(hit.position, P(200));
}

}  // namespace
