// The running program photographed over the sample map, as a user drives
// it: List > Search for "Los", the collection, a county's intersections
// (with an alias row), a street's addresses, then Show on Map & Zoom of a point and the Objects >
// Symbol menu open for it. Only the Xvfb run (search_screenshots in CTest,
// through startup_screenshot.sh) gives the test a file to write; under the
// null driver there is no screen to photograph and it is skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "exchange/intersections/intersections_dialog.h"
#include "exchange/search/collection_dialog.h"
#include "exchange/search/criteria_dialog.h"
#include "program_run_fixture.h"
#include "resources/resource.h"
#include "store/tables/bounds_change.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/summary_walks.h"
#include "store/tables/object_lists.h"
#include "support/street_objects.h"
#include "support/list_probes.h"
#include "support/piped_program.h"

namespace {

// Los Angeles, 118.25 W 34.05 N, in world units.
constexpr i32 kCityX = 61750000, kCityY = 124050000;

struct ScreensRun {
  std::string base;  // the picture path without ".bmp"
  std::vector<std::string> saved;
  ObjectRef street = {-1, -1, -1}, point = {-1, -1, -1}, county = {-1, -1, -1};
  i32 countyAlias = -1, kernAlias = -1;
  // The lists as they were drawn, with their rows then.
  ListShot collection, intersections, addresses;
  std::vector<CollectionEntry> collectionRows, intersectionRows;
  bool searchDone = false, menuShot = false;
  RECT menuArea = {};
  WindowPicture beforeMenu;
  int menuChanged = 0;
} gRun;

void Photograph(const char* what) { SaveScreenPicture(gRun.base, what, &gRun.saved); }
void PhotographDialog(HWND dialog, const char* what) { SaveDialogScreenPicture(dialog, gRun.base, what, &gRun.saved); }

std::vector<CollectionEntry> RowsOf(Handle rows) {
  i32 n = rows ? GetHandleSize(rows) / kCollectionEntrySize : 0;
  const CollectionEntry* r = n ? (const CollectionEntry*)*rows : nullptr;
  return std::vector<CollectionEntry>(r, r + n);
}
int RowOfPosition(const std::vector<CollectionEntry>& rows, i32 position) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].position == position) return (int)i;
  return -1;
}

// How much more the name of a row leans than that of an upright row whose
// name begins its own ("Kern County" and "Kern"), over the upright name's
// width: the same letters compared, italic and not.
double LeanOverUpright(const ListShot& s, int row, int uprightRow) {
  std::vector<InkRun> name = s.Runs(uprightRow, s.columns[0], s.columns[1] - 1);
  if (name.empty()) return 0;
  int end = name.back().right + 1;
  return RowSlant(s, row, s.columns[0], end) - RowSlant(s, uprightRow, s.columns[0], end);
}

// The row of the collection or intersections list holding the object.
void ChooseRow(HWND dialog, i16 listItem, Handle rows, const ObjectRef& o) {
  i32 n = rows ? GetHandleSize(rows) / kCollectionEntrySize : 0;
  for (i32 i = 0; i < n; ++i) {
    const CollectionEntry& e = ((const CollectionEntry*)*rows)[i];
    if (e.mapID == o.mapID && e.layerID == o.layerID && e.position == o.position) {
      VLSelectAndNotify(GetDlgItem(dialog, listItem), i);
      return;
    }
  }
  ADD_FAILURE() << "row of position " << o.position << " not listed";
}

struct NamedRecord {
  const char* name;
  i32 position;
};
i32 FindNamed(const SummaryRecord& rec, i32, void* data) {
  NamedRecord* named = (NamedRecord*)data;
  if (rec.position < 0 || named->position >= 0) return 0;
  char prefix[kObjectNameBufferSize] = "", name[kObjectNameBufferSize] = "";
  FSGetObjectName(CurrentObjFile(), rec.position, prefix, name, nullptr);
  if (std::string(name) == named->name) named->position = rec.position;
  return 0;
}

// In the running program: a street with census ranges and a point near Los
// Angeles on the Counties layer, an alias of the county, then List > Search.
void CALLBACK PrepareAndSearch(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  SetWindowPos(MainWindow, HWND_TOP, 0, 0, 1024, 740, SWP_SHOWWINDOW);
  i32 mapID = MapAt(0)->mapID, counties = LayerNameToID("Counties");
  i32 li = LayerIDToIndex(counties);
  ASSERT_GE(li, 0);
  EditLayerAt(li)->lockState = kLockOwnUnlocked;
  SetExtendMapWarned(1);
  auto vertex = [](i32 i, i32 sal, i32 eal) {
    AttributeRecord r = {};
    r.partStart = i == 0;
    r.x = kCityX + 3000 * i;
    r.y = kCityY + 800 * i;
    if (sal) {
      r.mask = (i16)(1 << kAttrSAL | 1 << kAttrEAL | 1 << kAttrTLID);
      r.values[kAttrSAL] = sal;
      r.values[kAttrEAL] = eal;
      r.values[kAttrTLID] = 100 + i;
    }
    return r;
  };
  gRun.street = MakeAttributedStreet(mapID, counties, "Los Feliz Blvd",
                                     {vertex(0, 0, 0), vertex(1, 2, 98), vertex(2, 101, 199), vertex(3, 10001, 10099)});
  ObjectParams p = {};
  p.mapID = mapID;
  p.layerID = counties;
  p.type = kObjectPoint;
  p.prefix = "";
  p.name = "Los Angeles City Hall";
  NewObjectID(&p.id);
  p.graphics = ObjectGraphics{{51, 1, 1, 1, 1, 0, 0, 0}};
  p.digitizationScale = 24000;
  p.rect = WRect{kCityX, kCityY, kCityX + 200, kCityY + 200};
  i32 pos = -1;
  p.outPosition = &pos;
  ASSERT_EQ(CreateObject(p), 0);
  MakeObjectRef(&gRun.point, mapID, counties, pos);
  NamedRecord la = {"Los Angeles", -1}, kern = {"Kern", -1};
  ForEachSummaryRecordSafe(mapID, counties, &FindNamed, &la, nullptr, nullptr);
  ForEachSummaryRecordSafe(mapID, counties, &FindNamed, &kern, nullptr, nullptr);
  ASSERT_GE(la.position, 0);
  ASSERT_GE(kern.position, 0);
  MakeObjectRef(&gRun.county, mapID, counties, la.position);
  ObjectRef kernCounty;
  MakeObjectRef(&kernCounty, mapID, counties, kern.position);
  // Italic rows: the collection lists Los Angeles's alias, the
  // intersections Kern's.
  gRun.countyAlias = MakeAlias(gRun.county, "Los Angeles County");
  gRun.kernAlias = MakeAlias(kernCounty, "Kern County");
  FlushBufferedFiles();
  PostMessageA(MainWindow, WM_COMMAND, kCmdSearch, 0);
}

// Inside the menu loop, once the submenu has been drawn.
void CALLBACK PhotographMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  WindowPicture open = TakeWindowPicture(nullptr);
  gRun.menuChanged = CountChangedPixels(gRun.beforeMenu, open, gRun.menuArea);
  std::string path = gRun.base + "-symbol-menu.bmp";
  if (SaveBitmapFile(open, path.c_str())) gRun.saved.push_back(path);
  gRun.menuShot = true;
  EndMenu();
}
// Objects is open: B opens its Symbol submenu, as the keyboard does.
void CALLBACK OpenSymbolSubmenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostMessageA(MainWindow, WM_KEYDOWN, 'B', 0x00300001);
  PostMessageA(MainWindow, WM_KEYUP, 'B', 0xC0300001);
}
void CALLBACK CloseAnyMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  EndMenu();
}

// After the search dialogs: the point is selected and shown; then the
// Symbol menu, then the program is closed.
void CALLBACK OpenSymbolMenuWhenShown(HWND, UINT, UINT_PTR id, DWORD) {
  if (!gRun.searchDone || CountSelectedObjects() == 0) return;
  KillTimer(nullptr, id);
  PumpMessagesFor(2500);  // the map redrawn at the point
  Photograph("shown");
  RECT bar;
  GetWindowRect(MainWindow, &bar);
  gRun.menuArea = {bar.left, bar.top + 40, bar.left + 500, bar.top + 600};
  gRun.beforeMenu = TakeWindowPicture(nullptr);
  SetTimer(nullptr, 0, 1000, OpenSymbolSubmenu);
  SetTimer(nullptr, 0, 2800, PhotographMenu);
  SetTimer(nullptr, 0, 12000, CloseAnyMenu);
  SendMessageA(MainWindow, WM_SYSCOMMAND, SC_KEYMENU, 'o');
  PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

// Should anything never come, the program still ends.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  ADD_FAILURE() << "the run did not reach the Symbol menu";
  PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

class ProgramScreens : public StartUp {};

TEST_F(ProgramScreens, SearchDialogsAndTheSymbolMenuOverTheSampleMap) {
  const char* path = getenv("VELDRAN_SCREENSHOT");
  if (!path || !*path) GTEST_SKIP() << "runs on Xvfb through startup_screenshot.sh";
  std::string sample = BuiltSampleFolder();
  if (GetFileAttributesA((sample + "USA\\NAME.MAP").c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "the build has not written the sample map at " << sample;
  CopyTree(sample, folder_);
  partners_.closeAfterHola = false;
  gRun = ScreensRun();
  gRun.base = path;
  if (gRun.base.size() > 4 && gRun.base.substr(gRun.base.size() - 4) == ".bmp") gRun.base.resize(gRun.base.size() - 4);

  AlertScript script;
  script.Dialog(kSearchCriteriaDialog)
      .Type(kSearchCriteriaName, "Los")
      .Call([](HWND d) { PhotographDialog(d, "search-criteria"); })
      .Click(kSearchCriteriaSearch);
  script.Dialog(kSearchCollectionDialog)
      .Call([](HWND d) {
        PhotographDialog(d, "search-collection");
        gRun.collection =
            ShootList(d, kSearchCollectionList,
                      {kSearchCollectionNameColumn, kSearchCollectionLayerColumn, kSearchCollectionPlaceColumn});
        gRun.collectionRows = RowsOf(SearchCollection);
        ChooseRow(d, kSearchCollectionList, SearchCollection, gRun.county);
      })
      .Click(kSearchCollectionIntersections);
  script.Dialog(kIntersectionsDialog)
      .Call([](HWND d) {
        PhotographDialog(d, "intersections");
        gRun.intersections = ShootList(
            d, kIntersectionsList, {kIntersectionsNameColumn, kIntersectionsLayerColumn, kIntersectionsPlaceColumn});
        gRun.intersectionRows = RowsOf(IntersectionList);
      })
      .Click(kIntersectionsCancel);
  script.Dialog(kSearchCollectionDialog)
      .Call([](HWND d) { ChooseRow(d, kSearchCollectionList, SearchCollection, gRun.street); })
      .Click(kSearchCollectionAddresses);
  script.Dialog(kAddressDialog)
      .Call([](HWND d) {
        PhotographDialog(d, "addresses");
        gRun.addresses = ShootList(d, kAddressList, {kAddressDashColumn});
      })
      .Click(kAddressCancel);
  script.Dialog(kSearchCollectionDialog)
      .Call([](HWND d) { ChooseRow(d, kSearchCollectionList, SearchCollection, gRun.point); })
      .Call([](HWND) { gRun.searchDone = true; })
      .Click(kSearchCollectionShowZoom);
  script.Dialog(kExitAlert).Click(kExitAlertOK);
  SetTimer(nullptr, 0, 2500, PrepareAndSearch);
  SetTimer(nullptr, 0, 500, OpenSymbolMenuWhenShown);
  SetTimer(nullptr, 0, 120000, GiveUp);
  EXPECT_EQ(Run(""), 0);

  EXPECT_TRUE(gRun.menuShot) << "the menu loop never ran";
  EXPECT_GT(gRun.menuChanged, 500) << "the Symbol menu did not open";
  EXPECT_EQ(gRun.saved.size(), 6u);
  for (const std::string& s : gRun.saved) std::printf("picture: %s\n", s.c_str());
  for (const ShownAlert& b : script.boxes) ADD_FAILURE() << "alert: " << b.text;

  // The collection: type icons left of the names, none for the alias, whose
  // name leans; every name at its column.
  const ListShot& c = gRun.collection;
  ASSERT_TRUE(c.taken);
  int county = RowOfPosition(gRun.collectionRows, gRun.county.position);
  int alias = RowOfPosition(gRun.collectionRows, gRun.countyAlias);
  ASSERT_TRUE(county >= 0 && alias >= 0) << "Los Angeles and its alias are listed";
  for (int row = 0; row < (int)gRun.collectionRows.size(); ++row) {
    bool isAlias = row == alias;
    EXPECT_EQ(c.Runs(row, 0, c.columns[0] - 1).empty(), isAlias) << "row " << row << ": icon";
    int ink = FirstInkFrom(c, row, c.columns[0] - 1, c.columns[1] - 1);
    EXPECT_TRUE(ink >= c.columns[0] && ink <= c.columns[0] + 3) << "row " << row << ": name at " << ink;
    ink = FirstInkFrom(c, row, c.columns[1] - 1, c.columns[2] - 1);
    EXPECT_TRUE(ink >= c.columns[1] && ink <= c.columns[1] + 3) << "row " << row << ": layer at " << ink;
  }
  EXPECT_GT(LeanOverUpright(c, alias, county), 0.5) << "the alias row is italic";

  // The intersections: Kern's alias row leans, Kern's does not.
  const ListShot& in = gRun.intersections;
  ASSERT_TRUE(in.taken);
  int kernAlias = RowOfPosition(gRun.intersectionRows, gRun.kernAlias);
  ASSERT_GE(kernAlias, 0) << "Kern's alias is listed";
  int upright = kernAlias == 0 ? 1 : 0;
  EXPECT_GT(LeanOverUpright(in, kernAlias, upright), 0.5) << "the alias row is italic";

  // The addresses: 2-, 3- and 5-digit rows with their dashes in one column.
  const ListShot& ad = gRun.addresses;
  ASSERT_TRUE(ad.taken);
  InkRun first, dash;
  ASSERT_TRUE(FindDash(ad, 0, &first));
  for (int row = 1; row < 3; ++row) {
    ASSERT_TRUE(FindDash(ad, row, &dash)) << row;
    EXPECT_EQ(dash.left, first.left) << row;
    EXPECT_EQ(dash.right, first.right) << row;
  }
}

}  // namespace
