// What the lists of the search, collection, intersections and address
// dialogs (200, 300, 400, 500) show, probed in an offscreen copy of the
// real list window while its dialog runs: type icons, texts at their
// columns, italic alias rows, the dashes of the address rows in one column.
// Only positions relative to each other are compared, never the widths of
// a font's characters.
#include <gtest/gtest.h>

#include <vector>

#include "exchange/intersections/intersections_dialog.h"
#include "exchange/search/collection_dialog.h"
#include "exchange/search/collection_rows.h"
#include "exchange/search/criteria_dialog.h"
#include "intersections_fixture.h"
#include "render/view.h"
#include "resources/resource.h"
#include "store/tables/settings_block.h"
#include "support/list_probes.h"

namespace {

// Base point of the test lines and streets; it and the small offsets added to it lie inside the
// view that SetUp makes current.
constexpr i32 X0 = 100000000, Y0 = 50000000;

// Adds to the intersections fixture a view wide enough for the test objects. The view is a global,
// so it is saved after the base SetUp and put back before the base TearDown, each step undone in
// reverse order.
class DialogPixels : public IntersectionsTest {
 protected:
  void SetUp() override {
    IntersectionsTest::SetUp();
    savedView_ = CurrentView;
    SetCurrentView(MakeWRect(0, 0, 360000000, 180000000));
    EditSettings().MarkedPointShown = 0;
    NoteLastCollectionRow(-1);
  }
  void TearDown() override {
    SetCurrentView(savedView_);
    IntersectionsTest::TearDown();
  }
  // Builds a collection row by hand from an object and a name, so a test can fill the list without
  // running a search. Rows made with the same name carry the same key and so form one run.
  CollectionEntry Entry(const ObjectRef& o, const char* name, i16 flags = 0) {
    CollectionEntry e = {};
    e.mapID = o.mapID;
    e.layerID = (i16)o.layerID;
    e.flags = flags;
    e.position = o.position;
    MakeNameKey(name, (uint8_t*)e.nameKey);
    return e;
  }
  WRect savedView_;
};

TEST_F(DialogPixels, CriteriaListsDrawTheirChecksAndNamesAtTheirColumns) {
  AlertScript script;
  Make(alpha_, roads_, "", "Main St");
  ListShot layers, maps;
  // The steps are queued before the dialog opens and carried out while it runs. The choices are
  // numbered from 1 and the list positions from 0, hence the minus one. The shots have to come
  // before the Cancel click, while the lists still exist.
  script.Dialog(kSearchCriteriaDialog)
      .Select(kSearchCriteriaLayersChoice, kLayersMultiple - 1)
      .Select(kSearchCriteriaMapsChoice, kMapsSelected - 1)
      .Click(kSearchCriteriaAllLayers)
      .Select(kSearchCriteriaMapsList, 0)
      .Call([&](HWND d) {
        layers =
            ShootList(d, kSearchCriteriaLayersList, {kSearchCriteriaLayerCheckColumn, kSearchCriteriaLayerNameColumn});
        maps = ShootList(d, kSearchCriteriaMapsList, {kSearchCriteriaMapCheckColumn, kSearchCriteriaMapNameColumn});
      })
      .Click(kSearchCriteriaCancel);
  SearchCriteriaDialog();
  // An assertion, because the column positions read below mean nothing if a list was not shot.
  ASSERT_TRUE(layers.taken && maps.taken);
  for (i32 row = 0; row < LayerCount; ++row) {
    int check = layers.columns[0], name = layers.columns[1];
    // The search ends just before the name column, so the name's ink can't pass for a check mark.
    // A row without ink gives -1, which fails the lower bound below.
    int ink = FirstInkFrom(layers, row, 0, name - 1);
    EXPECT_GE(ink, check) << "row " << row << ": the check mark in its column";
    // Three pixels allow for the blank edge of a glyph: with the column at 20, ink may start at 20
    // to 23.
    EXPECT_LE(ink, check + 3) << "row " << row;
    // Starts one pixel early, so a name drawn too far left is found and fails the lower bound.
    ink = FirstInkFrom(layers, row, name - 1, layers.picture.width);
    EXPECT_GE(ink, name) << "row " << row << ": the name at its column";
    EXPECT_LE(ink, name + 3) << "row " << row;
  }
  // Maps: Alpha checked by the click, Beta not.
  EXPECT_GE(FirstInkFrom(maps, 0, 0, maps.columns[1] - 1), maps.columns[0]);
  EXPECT_EQ(FirstInkFrom(maps, 1, 0, maps.columns[1] - 1), -1) << "an unchecked map shows no mark";
  EXPECT_LE(FirstInkFrom(maps, 1, maps.columns[1] - 1, maps.picture.width), maps.columns[1] + 3);
}

TEST_F(DialogPixels, CollectionRowsShowTypeIconNamesAtColumnsAndItalicAliases) {
  AlertScript script;
  // All three objects share one name, so the rows can differ only by their type and by the alias
  // flag.
  ObjectRef point = Make(alpha_, roads_, "", "Oak Ave");
  ObjectRef line = Line(alpha_, roads_, "Oak Ave", {{X0, Y0}, {X0 + 1000, Y0}});
  i32 aliasAt = MakeAlias(line, "Oak Ave");
  ObjectRef alias;
  // MakeAlias gives only the alias's position; the row needs a full reference with its map and
  // layer.
  MakeObjectRef(&alias, alpha_, roads_, aliasAt);
  std::vector<CollectionEntry> rows = {Entry(point, "Oak Ave"), Entry(line, "Oak Ave"),
                                       Entry(alias, "Oak Ave", kCollectedAliasRow)};
  ASSERT_EQ(AppendCollectedRows(rows.data(), (i32)rows.size(), "test"), 0);
  ListShot shot;
  script.Dialog(kSearchCollectionDialog)
      .Call([&](HWND d) {
        shot = ShootList(d, kSearchCollectionList,
                         {kSearchCollectionNameColumn, kSearchCollectionLayerColumn, kSearchCollectionPlaceColumn});
      })
      .Click(kSearchCollectionClose);
  SearchCollectionDialog(0);
  ASSERT_TRUE(shot.taken);
  // The rows as drawn (a run of one key is sorted when drawn).
  const CollectionEntry* drawn = (const CollectionEntry*)*SearchCollection;
  // The display order need not be the order of appending, so each row is found by its object's
  // position; -1 marks one that was not found. Positions are enough here because all three objects
  // are in the same map and layer.
  int pointRow = -1, lineRow = -1, aliasRow = -1;
  for (int i = 0; i < 3; ++i) {
    if (drawn[i].position == point.position) pointRow = i;
    if (drawn[i].position == line.position) lineRow = i;
    if (drawn[i].position == alias.position) aliasRow = i;
  }
  ASSERT_TRUE(pointRow >= 0 && lineRow >= 0 && aliasRow >= 0);
  const int name = shot.columns[0], layer = shot.columns[1];

  // Each type's icon, ANDed onto the white row: the bitmap's own dark pixels.
  struct Icon {
    int row;
    i16 bitmap;
  } icons[] = {{pointRow, 140}, {lineRow, 142}};
  for (const Icon& icon : icons) {
    // The bitmap comes from the running test program itself, so that program must be linked with
    // the dialogs' resources. Only its width is needed, and the bitmap is deleted once that has
    // been read.
    HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(icon.bitmap));
    ASSERT_TRUE(b != nullptr);
    BITMAP info;
    GetObjectA(b, sizeof info, &info);
    DeleteObject(b);
    std::vector<InkRun> runs = shot.Runs(icon.row, 0, name - 1);
    ASSERT_FALSE(runs.empty()) << "bitmap " << icon.bitmap << " drawn";
    // The icon stands 2 pixels in from the row's left edge: for a bitmap 16 wide, its ink must lie
    // between 2 and 18.
    EXPECT_GE(runs.front().left, 2);
    EXPECT_LE(runs.back().right, 2 + info.bmWidth) << "within the icon's width";
  }
  EXPECT_TRUE(shot.Runs(aliasRow, 0, name - 1).empty()) << "an alias has no icon";
  std::vector<InkRun> iconRuns = shot.Runs(lineRow, 0, name - 1);
  std::vector<InkRun> otherIcon = shot.Runs(pointRow, 0, name - 1);
  // A difference in the left edge, the right edge or the top of the ink is enough to tell the two
  // icons apart.
  EXPECT_FALSE(iconRuns.front().left == otherIcon.front().left && iconRuns.back().right == otherIcon.back().right &&
               iconRuns.front().top == otherIcon.front().top)
      << "the point and polyline icons differ";

  // Names at the name column, layers at the layer column.
  for (int row : {pointRow, lineRow, aliasRow}) {
    int ink = FirstInkFrom(shot, row, name - 1, layer - 1);
    EXPECT_GE(ink, name) << "row " << row;
    EXPECT_LE(ink, name + 3) << "row " << row << ": the name starts at its column";
    ink = FirstInkFrom(shot, row, layer - 1, shot.columns[2] - 1);
    EXPECT_GE(ink, layer) << "row " << row;
    EXPECT_LE(ink, layer + 3) << "row " << row << ": the layer starts at its column";
  }

  // The same name upright and italic: only the alias leans.
  double upright = RowSlant(shot, lineRow, name, layer - 1);
  double italic = RowSlant(shot, aliasRow, name, layer - 1);
  EXPECT_GT(italic - upright, 0.5) << "upright " << upright << " italic " << italic;
}

TEST_F(DialogPixels, IntersectionRowsPutColumnsInPlaceAndAliasesInItalic) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  // Oak Ave starts at the very point where Main St ends, which makes the two streets intersect.
  ObjectRef oak = Line(alpha_, roads_, "Oak Ave", {{X0 + 1000, Y0}, {X0 + 1000, Y0 + 700}});
  i32 aliasAt = MakeAlias(oak, "Oak Ave");
  ListShot shot;
  script.Dialog(kIntersectionsDialog)
      .Call([&](HWND d) {
        shot = ShootList(d, kIntersectionsList,
                         {kIntersectionsNameColumn, kIntersectionsLayerColumn, kIntersectionsPlaceColumn});
      })
      .Click(kIntersectionsCancel);
  EXPECT_EQ(IntersectionsDialog(main.mapID, main.layerID, main.position), 3);
  ASSERT_TRUE(shot.taken);
  // Oak Ave and its alias each take a row.
  ASSERT_EQ(CountIntersectedObjects(), 2);
  const CollectionEntry* rows = (const CollectionEntry*)*IntersectionList;
  // The two rows may come in either order: if row 0 is the alias, Oak Ave is row 1 - 0 = 1, and
  // otherwise row 0. The assertion below confirms the choice.
  int aliasRow = rows[0].position == aliasAt ? 0 : 1, oakRow = 1 - aliasRow;
  ASSERT_EQ(rows[oakRow].position, oak.position);
  const int name = shot.columns[0], layer = shot.columns[1];
  for (int row : {0, 1}) {
    // The search starts at the row's left edge, so anything drawn before the name column fails
    // here, an icon included.
    int ink = FirstInkFrom(shot, row, 0, layer - 1);
    EXPECT_GE(ink, name) << "row " << row;
    EXPECT_LE(ink, name + 3) << "row " << row;
    ink = FirstInkFrom(shot, row, layer - 1, shot.columns[2] - 1);
    EXPECT_GE(ink, layer) << "row " << row;
    EXPECT_LE(ink, layer + 3) << "row " << row;
  }
  double upright = RowSlant(shot, oakRow, name, layer - 1);
  double italic = RowSlant(shot, aliasRow, name, layer - 1);
  EXPECT_GT(italic - upright, 0.5) << "upright " << upright << " italic " << italic;
}

TEST_F(DialogPixels, AddressRowsOfTwoThreeAndFiveDigitsPutTheirDashesInOneColumn) {
  AlertScript script;
  // Makes one vertex with a low and a high address. Only vertex 0 starts a part, so the three join
  // into one street, and the mask marks just the two attributes that are filled in.
  auto vertex = [](i32 i, i32 sal, i32 eal) {
    AttributeRecord r = {};
    r.partStart = i == 0;
    r.x = X0 + 1000 * i;
    r.y = Y0;
    r.mask = (i16)(1 << kAttrSAL | 1 << kAttrEAL);
    r.values[kAttrSAL] = sal;
    r.values[kAttrEAL] = eal;
    return r;
  };
  // Low addresses of 2, 3 and 5 digits differ in width, so a dash simply drawn after the number
  // would shift from row to row.
  ObjectRef street = MakeAttributedStreet(alpha_, roads_, "Main St",
                                          {vertex(0, 10, 98), vertex(1, 101, 199), vertex(2, 10001, 10099)});
  ListShot shot;
  script.Dialog(kAddressDialog)
      .Call([&](HWND d) { shot = ShootList(d, kAddressList, {kAddressDashColumn}); })
      .Click(kAddressCancel);
  EXPECT_EQ(AddressDialog(street.mapID, street.layerID, street.position), 3);
  ASSERT_TRUE(shot.taken);
  // The dash: the run of a row's ink at most two pixels tall.
  std::vector<InkRun> dashes;
  for (int row = 0; row < 3; ++row) {
    std::vector<InkRun> runs = shot.Runs(row, 0, shot.picture.width, 2);
    InkRun dash;
    // dash has no value until FindDash succeeds, so a failure must end the test before it is
    // stored.
    ASSERT_TRUE(FindDash(shot, row, &dash)) << "row " << row;
    dashes.push_back(dash);
    EXPECT_LT(runs.front().left, dash.left) << "the low address before the dash";
    EXPECT_GT(runs.back().right, dash.right) << "the high address after it";
  }
  // Compared with row 0 without any tolerance: a shift of one pixel fails.
  for (int row = 1; row < 3; ++row) {
    EXPECT_EQ(dashes[row].left, dashes[0].left) << "row " << row;
    EXPECT_EQ(dashes[row].right, dashes[0].right) << "row " << row;
  }
  // The column item marks where the dashes stand.
  EXPECT_NEAR(dashes[0].left, shot.columns[0], 12);
}

}  // namespace
