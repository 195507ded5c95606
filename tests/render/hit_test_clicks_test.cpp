// Which object a click picks on a fixture map: each object type, filled
// and unfilled, overlapping objects, holes, vectors, locks, hidden layers
// and the ranking of solid, other-fill, outline and enclosing hits.
#include "hit_test_fixture.h"

#include "render/hit_test/edit_permission.h"
#include "store/tables/layer_lock.h"

namespace {

// Places one object for each situation at a known pixel position and keeps the record position
// that AddBox or AddLine returns, which the tests compare with the position a click reports.
// Objects are spaced apart unless a case needs them to overlap, so moving one can change what
// several table rows hit.
class HitTestClicks : public HitTestFixture {
 protected:
  void SetUp() override {
    HitTestFixture::SetUp();
    MakeHitMap({{"Points", 0}, {"Lines", 0}, {"Areas", 0}, {"Hidden", 0, 0, 0}, {"OutOfRange", 0, 0, 1}});
    // A scale range of 1 to 2 leaves the canvas view's map scale outside it, so this layer is
    // excluded by scale and not by being switched off.
    EditLayerAt(LayerRow("OutOfRange"))->lowScale = 1;
    EditLayerAt(LayerRow("OutOfRange"))->highScale = 2;
    // With 0 the slop keeps its plain size; DotScaleLimitTriplesTheSlop raises the field to get
    // the tripled slop.
    for (const char* name : {"Points", "Lines", "Areas", "Hidden", "OutOfRange"}) EditLayerAt(LayerRow(name))->dotScale = 0;
    // Areas.
    solid_ = AddBox("Areas", kObjectRect, PixelWRect(20, 20, 60, 60), Graphics(kRed, 1, 1, 1));
    // The default fill of 2 is the unfilled case, so only the outline can be hit; solid_ passes
    // fill 1.
    hollow_ = AddBox("Areas", kObjectRect, PixelWRect(100, 20, 140, 60), Graphics(kRed));
    // Two closed pieces, each repeating its first vertex: an 80-pixel outer square from 220 to 300
    // and a 40-pixel hole from 240 to 280. A click at (230, 60) falls between them and one at
    // (260, 60) falls in the hole.
    holed_ = AddLine("Areas", kObjectPolygon,
                     {{220, 20, true},
                      {300, 20, false},
                      {300, 100, false},
                      {220, 100, false},
                      {220, 20, false},
                      {240, 40, true},
                      {280, 40, false},
                      {280, 80, false},
                      {240, 80, false},
                      {240, 40, false}},
                     Graphics(kRed, 1, 1, 1));
    // Fill 4 is neither solid nor unfilled, so this covers a hit on the inside of another fill.
    hatchedCircle_ = AddBox("Areas", kObjectCircle, PixelWRect(20, 120, 60, 160), Graphics(kRed, 1, 1, 4));
    ring_ = AddBox("Areas", kObjectCircle, PixelWRect(100, 120, 140, 160), Graphics(kRed));
    // left_ and right_ share the edge at h = 60. Clicks at 59 and 61 are one pixel from both
    // outlines, so the side the click lies on has to decide.
    left_ = AddLine("Areas", kObjectPolygon,
                    {{20, 200, true}, {60, 200, false}, {60, 240, false}, {20, 240, false}, {20, 200, false}},
                    Graphics(kRed));
    right_ = AddLine("Areas", kObjectPolygon,
                     {{60, 200, true}, {100, 200, false}, {100, 240, false}, {60, 240, false}, {60, 200, false}},
                     Graphics(kRed));
    // These four are added bottom to top, and the order matters. At (195, 165) only lower_ and
    // upper_ overlap, and the later one wins. At (160, 135) the click is on the left side of
    // under_ but inside the solid lower_, which covers it. At (175, 150) the outline of over_ lies
    // above both solids and wins.
    under_ = AddBox("Areas", kObjectRect, PixelWRect(160, 130, 190, 160), Graphics(kRed));
    lower_ = AddBox("Areas", kObjectRect, PixelWRect(150, 120, 200, 170), Graphics(kRed, 1, 1, 1));
    upper_ = AddBox("Areas", kObjectRect, PixelWRect(170, 140, 220, 190), Graphics(kRed, 1, 1, 1));
    over_ = AddBox("Areas", kObjectRect, PixelWRect(175, 145, 185, 155), Graphics(kRed));
    // Lines.
    road_ =
        AddLine("Lines", kObjectPolyline, {{250, 200, true}, {350, 200, false}, {350, 280, false}}, Graphics(kBlue));
    // The stored pair runs from h = 100 to 300, yet the table expects a hit at 230 and a miss at
    // 120: the click is tested against the vector as drawn, not against the line between its
    // vertices.
    vector_ = AddLine("Lines", kObjectPolyline, {{100, 270, true}, {300, 270, false}}, Graphics(kBlue), "1 in = 1",
                      VectorCodes(125000));
    // Points and frames.
    point_ = AddBox("Points", kObjectPoint, PixelWRect(330, 150, 330, 150), Graphics(kBlack));
    // The frame has the unfilled value 2, but a click inside it still counts as a hit, unlike one
    // inside hollow_.
    text_ = AddBox("Points", kObjectText, PixelWRect(330, 20, 380, 40), Graphics(kBlack), "", "Label");
    // Hidden layers.
    AddBox("Hidden", kObjectRect, PixelWRect(330, 60, 380, 100), Graphics(kRed, 1, 1, 1));
    // Covers the same pixels as the rectangle on Hidden, and both are solid, so a click at (350,
    // 80) would hit if either layer were searched.
    AddBox("OutOfRange", kObjectRect, PixelWRect(330, 60, 380, 100), Graphics(kRed, 1, 1, 1));
  }

 public:
  // Public because the table takes addresses such as &HitTestClicks::solid_ inside a class derived
  // from this one, where C++ refuses that form for a protected member.
  i32 solid_, hollow_, holed_, hatchedCircle_, ring_, left_, right_, under_, lower_, upper_, over_;
  i32 road_, vector_, point_, text_;
};

TEST_F(HitTestClicks, TablePicksTheRankedObject) {
  struct Case {
    const char* what;
    int h, v;
    const char* layer;  // null: no hit
    // A member pointer lets a row name its object; the position is read through this when the row
    // is checked.
    i32 HitTestClicks::*object;
  };
  const Case cases[] = {
      {"inside a solid rectangle", 40, 40, "Areas", &HitTestClicks::solid_},
      {"on an unfilled rectangle's left side", 100, 40, "Areas", &HitTestClicks::hollow_},
      {"on an unfilled rectangle's right side", 140, 40, "Areas", &HitTestClicks::hollow_},
      {"on an unfilled rectangle's top side", 120, 20, "Areas", &HitTestClicks::hollow_},
      {"on an unfilled rectangle's bottom side", 120, 60, "Areas", &HitTestClicks::hollow_},
      {"inside an unfilled rectangle", 120, 40, nullptr, nullptr},
      {"on the filled ring of a polygon", 230, 60, "Areas", &HitTestClicks::holed_},
      {"in the polygon's hole", 260, 60, nullptr, nullptr},
      {"inside a hatched circle", 40, 140, "Areas", &HitTestClicks::hatchedCircle_},
      {"on an unfilled circle's outline", 120, 120, "Areas", &HitTestClicks::ring_},
      {"at an unfilled circle's centre", 120, 140, nullptr, nullptr},
      {"on the shared edge, inside the left polygon", 59, 220, "Areas", &HitTestClicks::left_},
      {"on the shared edge, inside the right polygon", 61, 220, "Areas", &HitTestClicks::right_},
      {"on two solid rectangles", 195, 165, "Areas", &HitTestClicks::upper_},
      {"on an outline beneath a solid rectangle", 160, 135, "Areas", &HitTestClicks::lower_},
      {"on an outline above a solid rectangle", 175, 150, "Areas", &HitTestClicks::over_},
      {"on a polyline", 300, 201, "Lines", &HitTestClicks::road_},
      {"beside a polyline", 300, 210, nullptr, nullptr},
      {"on a drawn vector", 230, 270, "Lines", &HitTestClicks::vector_},
      {"on a vector's pair but off the drawn vector", 120, 270, nullptr, nullptr},
      {"next to a point", 331, 151, "Points", &HitTestClicks::point_},
      {"inside a text frame", 350, 30, "Points", &HitTestClicks::text_},
      {"on hidden and out-of-range layers only", 350, 80, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hit hit = Click(c.h, c.v);
    // Rows without a hit have a null object pointer as well, so they must leave the loop before
    // the position check below dereferences it.
    if (!c.layer) {
      EXPECT_EQ(hit.found, 0);
      continue;
    }
    // A failure here ends the whole test, so later rows do not run; the trace names the row that
    // failed.
    ASSERT_EQ(hit.found, 1);
    EXPECT_EQ(hit.mapID, map_);
    EXPECT_EQ(hit.layerID, Layer(c.layer));
    EXPECT_EQ(hit.position, this->*c.object);
  }
}

TEST_F(HitTestClicks, UpperLayerWinsOverLowerLayer) {
  // Lies wholly inside solid_ and is solid too, so the kind of hit is equal and only the layer
  // order can decide.
  i32 cover = AddBox("Points", kObjectRect, PixelWRect(30, 30, 50, 50), Graphics(kBlack, 1, 1, 1));
  Hit hit = Click(40, 40);
  ASSERT_EQ(hit.found, 1);
  EXPECT_EQ(hit.layerID, Layer("Points"));
  EXPECT_EQ(hit.position, cover);
}

TEST_F(HitTestClicks, SelectedObjectWinsOverAnyOtherUnderTheClick) {
  // The table shows that upper_ wins at (195, 165) with nothing selected, so getting lower_ here
  // comes from the selection alone.
  ASSERT_EQ(AddSelectedObject(map_, Layer("Areas"), lower_), 1);
  Hit hit = Click(195, 165);
  ASSERT_EQ(hit.found, 1);
  EXPECT_EQ(hit.position, lower_);
}

TEST_F(HitTestClicks, DragTestAsksEditPermission) {
  EditSettings().EditPermission = 1;
  SetLayerLockState(LayerRow("Areas"), kLockOwnUnlocked);
  ASSERT_EQ(AddSelectedObject(map_, Layer("Areas"), solid_), 1);
  // The last argument asks for the drag test. The same call is repeated after the lock, so the
  // lock state is the only difference between the hit and the miss.
  Hit free = Click(40, 40, 2, 1);
  EXPECT_EQ(free.found, 1);
  EXPECT_EQ(free.position, solid_);
  SetLayerLockState(LayerRow("Areas"), kLockOwnLocked);
  EXPECT_EQ(CanEditLayer(map_, Layer("Areas"), 0), 0);
  Hit locked = Click(40, 40, 2, 1);
  EXPECT_EQ(locked.found, 0);
}

TEST_F(HitTestClicks, DotScaleLimitTriplesTheSlop) {
  // The point is 5 pixels away: a slop of 2 pixels misses it, three times that reaches it.
  EXPECT_EQ(Click(335, 150, 2).found, 0);
  // The largest i32 puts the view's map scale within the limit whatever it is. The slop becomes 3
  // x 2 = 6 pixels, enough for the distance of 5.
  EditLayerAt(LayerRow("Points"))->dotScale = 0x7fffffff;
  Hit hit = Click(335, 150, 2);
  ASSERT_EQ(hit.found, 1);
  EXPECT_EQ(hit.position, point_);
}

TEST_F(HitTestClicks, UncollectedObjectsCannotBeClickedWhileHidden) {
  // Collecting hollow_ leaves solid_, the object under the click, uncollected and therefore
  // hidden.
  ASSERT_EQ(AddCollectedObject(map_, Layer("Areas"), hollow_, "", 0), 1);
  SetHideUncollectedObjects(1);
  Hit hidden = Click(40, 40);
  // Switched back before the checks, because the second click needs the object visible and the
  // setting is not held by the fixture.
  SetHideUncollectedObjects(0);
  EXPECT_EQ(hidden.found, 0);
  EXPECT_EQ(Click(40, 40).found, 1);
}

TEST_F(HitTestClicks, ClickWithoutAddressesSelectsEveryObjectUnderIt) {
  ClickSelect(195, 165);
  // Both solids are selected, in the order they were added, where a click that asks for one object
  // reports only upper_.
  EXPECT_EQ(SelectedPositions(), (std::vector<i32>{lower_, upper_}));
}

TEST_F(HitTestClicks, SlopsAtTheWorldsEdgeDoNotWrap) {
  i32 corner = AddBox("Points", kObjectPoint, WRect{kWorldMaxX - 10, kWorldMaxY - 10, kWorldMaxX - 10, kWorldMaxY - 10},
                      Graphics(kBlack));
  FlushBufferedFiles();
  Hit hit;
  // Three times this value is 6,442,450,176, far beyond an i32, so an unclamped product would wrap
  // and the search area could miss the point.
  i32 huge = 0x7fffff00;
  EditLayerAt(LayerRow("Points"))->dotScale = 0x7fffffff;  // three times the slop
  ShapeSearch search;
  search.shape = WRect{kWorldMaxX - 5, kWorldMaxY - 5, kWorldMaxX - 5, kWorldMaxY - 5};
  search.kind = kObjectPoint;
  // The search reports its hit through these addresses, so hit has to outlive the call.
  search.hitMapID = &hit.mapID;
  search.hitLayerID = &hit.layerID;
  search.hitPosition = &hit.position;
  search.skipPrePass = 1;
  search.mode = kHitSelectMode;
  search.slopX = huge;
  search.slopY = huge;
  search.tolerance = 1.0f;
  hit.found = SelectObjectsInShape(search);
  ASSERT_EQ(hit.found, 1);
  EXPECT_EQ(hit.position, corner);
  // Both ends must overflow: -5 minus the clamped slop of 2,147,483,647 lies 4 below INT32_MIN,
  // and the upper ends pass INT32_MAX.
  WRect grown = {-5, -5, 0x7ffffff0, 0x7ffffff0};
  OutsetWRect(&grown, ScaleSlopClamped(huge, 3), ScaleSlopClamped(huge, 3));
  EXPECT_EQ(grown.xMin, INT32_MIN);
  EXPECT_EQ(grown.xMax, INT32_MAX);
  EXPECT_EQ(ScaleSlopClamped(huge, 3), INT32_MAX);
}

}  // namespace

namespace {

// A layer file controlled by a partner's control file: one 5-character
// draw code per record, '0' hiding the object.
class HitTestControlled : public HitTestFixture {
 protected:
  void SetUp() override {
    HitTestFixture::SetUp();
    MakeHitMap({{"Sites", 0}, {"Below", 0}});
    EditLayerAt(LayerRow("Sites"))->dotScale = EditLayerAt(LayerRow("Below"))->dotScale = 0;
    // Sits at the same spot as the second site but in the lower layer, so it is picked only when
    // Sites yields nothing there.
    below_ = AddBox("Below", kObjectPoint, PixelWRect(200, 150, 200, 150), Graphics(kBlack));
    for (int h : {100, 200, 300})
      sites_.push_back(AddBox("Sites", kObjectPoint, PixelWRect(h, 150, h, 150), Graphics(kBlack)));
    MakeFolder("FRIENDS");
    // Ten bytes make two codes, "00000" and "XXXXX", for three sites, so the third record has no
    // code of its own.
    WriteFile("FRIENDS\\7.TDO", {'0', '0', '0', '0', '0', 'X', 'X', 'X', 'X', 'X'});
    i32 mi = MapNameToIndex("Alpha");
    LayerFileRecord* file = EditLayerFileAt(mi, LayerIDToFileIndex(mi, Layer("Sites")));
    file->controlNumber = 7;
    // World-wide bounds keep every click of these tests within the controlled area.
    file->controlBounds = WorldWRect;
  }
  std::vector<i32> sites_;
  i32 below_ = 0;
};

// If a code were read only for records near the click, the second site would take the first code,
// "00000", and the click at 200 would fall through to below_.
TEST_F(HitTestControlled, DrawCodesHideObjectsAndStayInStep) {
  EXPECT_EQ(Click(100, 150).found, 0);  // code "00000": hidden
  Hit shown = Click(200, 150);          // the first record, not near, still used its code
  ASSERT_EQ(shown.found, 1);
  EXPECT_EQ(shown.layerID, Layer("Sites"));
  EXPECT_EQ(shown.position, sites_[1]);
  EXPECT_EQ(Click(300, 150).found, 0);  // beyond the file's end: the default code, hidden
}

TEST_F(HitTestControlled, MissingControlFileSkipsOnlyThatLayerFile) {
  // SetUp writes the file again for each test, so deleting it here affects no other. Sites then
  // gives no hit, but the search must still go on to the layer beneath.
  DeleteFileA(PathOf("FRIENDS\\7.TDO").c_str());
  Hit hit = Click(200, 150);
  ASSERT_EQ(hit.found, 1);
  EXPECT_EQ(hit.layerID, Layer("Below"));
  EXPECT_EQ(hit.position, below_);
}

}  // namespace
