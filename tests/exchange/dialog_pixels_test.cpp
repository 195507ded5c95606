// What the lists of the search, collection, intersections and address
// dialogs (200, 300, 400, 500) show, probed in an offscreen copy of the
// real list window while its dialog runs: type icons, texts at their
// columns, italic alias rows, the dashes of the address rows in one column.
// Only positions relative to each other are compared, never the widths of
// a font's characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/intersections/intersections_dialog.h"
#include "exchange/search/collection_dialog.h"
#include "exchange/search/collection_rows.h"
#include "exchange/search/criteria_dialog.h"
#include "intersections_fixture.h"
#include "render/view.h"
#include "store/tables/settings_block.h"
#include "support/window_picture.h"
#include "toolbox/dialogs/vlist.h"

namespace {

constexpr i32 X0 = 100000000, Y0 = 50000000;

// Ink columns of one band of rows, grouped into runs split by gaps of at
// least `gap` empty columns; inclusive bounds.
struct InkRun {
  int left, right, top, bottom;
};
std::vector<InkRun> InkRuns(const WindowPicture& p, int x0, int x1, int y0, int y1, int gap = 3) {
  std::vector<InkRun> runs;
  int empty = gap;
  for (int x = x0; x < x1; ++x) {
    int top = -1, bottom = -1;
    for (int y = y0; y < y1; ++y)
      if (p.IsInk(x, y)) {
        if (top < 0) top = y;
        bottom = y;
      }
    if (top < 0) {
      ++empty;
      continue;
    }
    if (empty >= gap || runs.empty()) {
      runs.push_back({x, x, top, bottom});
    } else {
      InkRun& r = runs.back();
      r.right = x;
      r.top = std::min(r.top, top);
      r.bottom = std::max(r.bottom, bottom);
    }
    empty = 0;
  }
  return runs;
}

// How far right the ink of the upper third of the band leans over that of
// the lower third, in pixels: about 0 for upright text, more for italic.
double Slant(const WindowPicture& p, int x0, int x1, int y0, int y1) {
  const InkRun whole = {x0, x1, y0, y1};
  int third = (whole.bottom - whole.top + 1) / 3;
  auto meanX = [&](int from, int to) {
    double sum = 0;
    int n = 0;
    for (int y = from; y < to; ++y)
      for (int x = x0; x < x1; ++x)
        if (p.IsInk(x, y)) sum += x, ++n;
    return n ? sum / n : 0.0;
  };
  return meanX(y0, y0 + third) - meanX(y1 - third, y1);
}

// The list of a running dialog and where its rows and the dialog's column
// items fall in the list's own pixels.
struct ListShot {
  WindowPicture picture;
  int rowTop = 0, rowHeight = kVListRowHeight;
  std::vector<int> columns;  // the left of each column item asked for
  bool taken = false;

  int Top(int row) const { return rowTop + row * rowHeight; }
  // The ink runs of a row between two x positions.
  // The list's frame (its first column) is no row's ink.
  std::vector<InkRun> Runs(int row, int x0, int x1, int gap = 3) const {
    return InkRuns(picture, std::max(x0, 1), x1, Top(row), Top(row) + rowHeight, gap);
  }
};

ListShot ShootList(HWND dialog, i16 listItem, std::vector<i16> columnItems) {
  ListShot shot;
  HWND list = GetDlgItem(dialog, listItem);
  VListRec* rec = list ? VLFromWindow(list) : nullptr;
  if (!rec) return shot;
  VLSetSelect(-1, rec);  // no highlight over the probed rows
  shot.rowTop = rec->rect.top + 1;  // inside the list's frame
  shot.rowHeight = rec->rowHeight;
  for (i16 item : columnItems) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, item), &r);
    POINT p = {r.left, r.top};
    ScreenToClient(list, &p);
    shot.columns.push_back(p.x);
  }
  shot.picture = TakeWindowPicture(list);
  shot.taken = shot.picture.width > 0;
  return shot;
}

// The first ink of the row at or right of x, or -1.
int FirstInkFrom(const ListShot& s, int row, int x, int x1) {
  std::vector<InkRun> runs = s.Runs(row, x, x1);
  return runs.empty() ? -1 : runs.front().left;
}

class DialogPixels : public IntersectionsTest {
 protected:
  void SetUp() override {
    IntersectionsTest::SetUp();
    savedView_ = CurrentView;
    CurrentView = MakeWRect(0, 0, 360000000, 180000000);
    gSettings.MarkedPointShown = 0;
    LastCollectionRow = -1;
  }
  void TearDown() override {
    CurrentView = savedView_;
    IntersectionsTest::TearDown();
  }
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
  script.Dialog(kSearchCriteriaDialog)
      .Select(kSCLayersChoiceItem, kLayersMultiple - 1)
      .Select(kSCMapsChoiceItem, kMapsSelected - 1)
      .Click(kSCAllLayersItem)
      .Select(kSCMapsListItem, 0)
      .Call([&](HWND d) {
        layers = ShootList(d, kSCLayersListItem, {kSCLayerCheckColumn, kSCLayerNameColumn});
        maps = ShootList(d, kSCMapsListItem, {kSCMapCheckColumn, kSCMapNameColumn});
      })
      .Click(kSCCancelItem);
  SearchCriteriaDialog();
  ASSERT_TRUE(layers.taken && maps.taken);
  for (i32 row = 0; row < LayerCount; ++row) {
    int check = layers.columns[0], name = layers.columns[1];
    int ink = FirstInkFrom(layers, row, 0, name - 1);
    EXPECT_GE(ink, check) << "row " << row << ": the check mark in its column";
    EXPECT_LE(ink, check + 3) << "row " << row;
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
  ObjectRef point = Make(alpha_, roads_, "", "Oak Ave");
  ObjectRef line = Line(alpha_, roads_, "Oak Ave", {{X0, Y0}, {X0 + 1000, Y0}});
  i32 aliasAt = MakeAlias(line, "Oak Ave");
  ObjectRef alias;
  MakeObjectRef(&alias, alpha_, roads_, aliasAt);
  std::vector<CollectionEntry> rows = {Entry(point, "Oak Ave"), Entry(line, "Oak Ave"),
                                       Entry(alias, "Oak Ave", kCollectedAliasRow)};
  ASSERT_EQ(AppendCollectedRows(rows.data(), (i32)rows.size(), "test"), 0);
  ListShot shot;
  script.Dialog(kSearchCollectionDialog)
      .Call([&](HWND d) {
        shot = ShootList(d, kSNListItem, {kSNNameColumn, kSNLayerColumn, kSNPlaceColumn});
      })
      .Click(kSNCloseItem);
  SearchCollectionDialog(0);
  ASSERT_TRUE(shot.taken);
  // The rows as drawn (a run of one key is sorted when drawn).
  const CollectionEntry* drawn = (const CollectionEntry*)*SearchCollection;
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
    HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(icon.bitmap));
    ASSERT_TRUE(b != nullptr);
    BITMAP info;
    GetObjectA(b, sizeof info, &info);
    DeleteObject(b);
    std::vector<InkRun> runs = shot.Runs(icon.row, 0, name - 1);
    ASSERT_FALSE(runs.empty()) << "bitmap " << icon.bitmap << " drawn";
    EXPECT_GE(runs.front().left, 2);
    EXPECT_LE(runs.back().right, 2 + info.bmWidth) << "within the icon's width";
  }
  EXPECT_TRUE(shot.Runs(aliasRow, 0, name - 1).empty()) << "an alias has no icon";
  std::vector<InkRun> iconRuns = shot.Runs(lineRow, 0, name - 1);
  std::vector<InkRun> otherIcon = shot.Runs(pointRow, 0, name - 1);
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
  double upright = Slant(shot.picture, name, layer - 1, shot.Top(lineRow), shot.Top(lineRow) + shot.rowHeight);
  double italic = Slant(shot.picture, name, layer - 1, shot.Top(aliasRow), shot.Top(aliasRow) + shot.rowHeight);
  EXPECT_GT(italic - upright, 0.5) << "upright " << upright << " italic " << italic;
}

TEST_F(DialogPixels, IntersectionRowsPutColumnsInPlaceAndAliasesInItalic) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  ObjectRef oak = Line(alpha_, roads_, "Oak Ave", {{X0 + 1000, Y0}, {X0 + 1000, Y0 + 700}});
  i32 aliasAt = MakeAlias(oak, "Oak Ave");
  ListShot shot;
  script.Dialog(kIntersectionsDialog).Call([&](HWND d) { shot = ShootList(d, 5, {10, 11, 12}); }).Click(3);
  EXPECT_EQ(IntersectionsDialog(main.mapID, main.layerID, main.position), 3);
  ASSERT_TRUE(shot.taken);
  ASSERT_EQ(CountIntersectedObjects(), 2);
  const CollectionEntry* rows = (const CollectionEntry*)*IntersectionList;
  int aliasRow = rows[0].position == aliasAt ? 0 : 1, oakRow = 1 - aliasRow;
  ASSERT_EQ(rows[oakRow].position, oak.position);
  const int name = shot.columns[0], layer = shot.columns[1];
  for (int row : {0, 1}) {
    int ink = FirstInkFrom(shot, row, 0, layer - 1);
    EXPECT_GE(ink, name) << "row " << row;
    EXPECT_LE(ink, name + 3) << "row " << row;
    ink = FirstInkFrom(shot, row, layer - 1, shot.columns[2] - 1);
    EXPECT_GE(ink, layer) << "row " << row;
    EXPECT_LE(ink, layer + 3) << "row " << row;
  }
  double upright = Slant(shot.picture, name, layer - 1, shot.Top(oakRow), shot.Top(oakRow) + shot.rowHeight);
  double italic = Slant(shot.picture, name, layer - 1, shot.Top(aliasRow), shot.Top(aliasRow) + shot.rowHeight);
  EXPECT_GT(italic - upright, 0.5) << "upright " << upright << " italic " << italic;
}

TEST_F(DialogPixels, AddressRowsOfTwoThreeAndFiveDigitsPutTheirDashesInOneColumn) {
  AlertScript script;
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
  ObjectRef street = MakeAttributedStreet(alpha_, roads_, "Main St",
                                          {vertex(0, 10, 98), vertex(1, 101, 199), vertex(2, 10001, 10099)});
  ListShot shot;
  script.Dialog(kAddressDialog).Call([&](HWND d) { shot = ShootList(d, 5, {9}); }).Click(3);
  EXPECT_EQ(AddressDialog(street.mapID, street.layerID, street.position), 3);
  ASSERT_TRUE(shot.taken);
  // The dash: the run of a row's ink at most two pixels tall.
  std::vector<InkRun> dashes;
  for (int row = 0; row < 3; ++row) {
    std::vector<InkRun> runs = shot.Runs(row, 0, shot.picture.width, 2);
    const InkRun* dash = nullptr;
    for (const InkRun& r : runs)
      if (r.bottom - r.top <= 1) {
        dash = &r;
        break;
      }
    ASSERT_NE(dash, nullptr) << "row " << row;
    dashes.push_back(*dash);
    EXPECT_LT(runs.front().left, dash->left) << "the low address before the dash";
    EXPECT_GT(runs.back().right, dash->right) << "the high address after it";
  }
  for (int row = 1; row < 3; ++row) {
    EXPECT_EQ(dashes[row].left, dashes[0].left) << "row " << row;
    EXPECT_EQ(dashes[row].right, dashes[0].right) << "row " << row;
  }
  // The column item marks where the dashes stand.
  EXPECT_NEAR(dashes[0].left, shot.columns[0], 12);
}

}  // namespace
