// The search criteria dialog (200) and the search collection dialog (300),
// run from their templates and answered by script.
#include <string>

#include "exchange/search/collection_dialog.h"
#include "exchange/search/collection_rows.h"
#include "exchange/search/criteria_dialog.h"
#include "geometry/great_circle.h"
#include "render/view.h"
#include "resources/resource.h"
#include "search_fixture.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_popups.h"

namespace {

std::string ItemText(HWND dialog, i16 item) {
  // Starts as an empty string, so a failed read compares as "" and not as stray bytes; longer
  // texts are cut at 255 characters.
  char text[256] = "";
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

// The dialogs read the view, the settings and the last collection row, which are all global, so
// each test starts from the same values of them.
class SearchDialogTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    // Saved after the base set-up and put back before the base tear-down, so the two undo each
    // other in reverse order.
    savedView_ = CurrentView;
    // The dialog starts on maps in view, and Search stays disabled while no map passes, so the
    // view is made wide enough to take in the test's maps.
    SetCurrentView(MakeWRect(0, 0, 360000000, 180000000));
    EditSettings().MarkedPointShown = 0;
    NoteLastCollectionRow(-1);
  }
  void TearDown() override {
    SetCurrentView(savedView_);
    SearchTest::TearDown();
  }
  WRect savedView_;
};

TEST_F(SearchDialogTest, FirstOpeningShowsTheStartChoicesAndSearchWaitsForAName) {
  Make(alpha_, roads_, "", "Main St");  // a map in view
  AlertScript script;
  // These steps are only queued here; they play while SearchCriteriaDialog runs below, so the
  // checks inside them see the live dialog.
  script.Dialog(kSearchCriteriaDialog)
      .Call([](HWND d) {
        EXPECT_EQ(GetPopupValue(d, kSearchCriteriaCriterion), kCriterionStartsWith);
        EXPECT_EQ(GetPopupValue(d, kSearchCriteriaUnits), CurrentDistanceUnit());
        EXPECT_EQ(GetPopupValue(d, kSearchCriteriaReference), kReferenceSelection);
        EXPECT_EQ(GetPopupValue(d, kSearchCriteriaLayersChoice), kLayersIndividual);
        EXPECT_EQ(GetPopupValue(d, kSearchCriteriaMapsChoice), kMapsInView);
        EXPECT_EQ(GetPopupValue(d, kSearchCriteriaMode), kSearchReplace);
        EXPECT_FALSE(IsDialogItemHidden(d, kSearchCriteriaName));
        // Starts-with needs a name and no distance, and the individual layers choice shows the
        // group popup in place of the list.
        EXPECT_TRUE(IsDialogItemHidden(d, kSearchCriteriaDistance));
        EXPECT_TRUE(IsDialogItemHidden(d, kSearchCriteriaLayersList));
        EXPECT_FALSE(IsDialogItemHidden(d, kSearchCriteriaLayerGroup));
        EXPECT_EQ(SendDlgItemMessageA(d, kSearchCriteriaLayerGroup, CB_GETCOUNT, 0, 0), LayerCount - 1)
            << "Roads (County) joins the Roads group";
        EXPECT_FALSE(IsDialogItemEnabled(d, kSearchCriteriaSearch)) << "no name yet";
      })
      .Type(kSearchCriteriaName, "Ma")
      .Call([](HWND d) { EXPECT_TRUE(IsDialogItemEnabled(d, kSearchCriteriaSearch)); })
      .Click(kSearchCriteriaCancel);
  // The call returns once the scripted Cancel has closed the dialog; the typed "Ma" must not have
  // reached the stored criteria.
  EXPECT_EQ(SearchCriteriaDialog(), 0);
  EXPECT_STREQ(SearchCriteria.nameText, "") << "Cancel stores nothing";
}

TEST_F(SearchDialogTest, MultipleLayersCountsTheCheckedRows) {
  Make(alpha_, roads_, "", "Main St");
  const std::string all = "(" + std::to_string(LayerCount) + " layers checked)";
  // Two rows are unchecked again below. The plural wording fits only while the count left is not
  // one, so the fixture must not come down to three layers.
  const std::string two = "(" + std::to_string(LayerCount - 2) + " layers checked)";
  AlertScript script;
  script.Dialog(kSearchCriteriaDialog)
      .Type(kSearchCriteriaName, "Ma")
      .Select(kSearchCriteriaLayersChoice, 1)
      .Call([](HWND d) {
        EXPECT_FALSE(IsDialogItemHidden(d, kSearchCriteriaLayersList));
        // Switching to the list starts with no layer checked, so Search goes off again although a
        // name is typed.
        EXPECT_EQ(ItemText(d, kSearchCriteriaLayersCount), "(0 layers checked)");
        EXPECT_FALSE(IsDialogItemEnabled(d, kSearchCriteriaSearch));
      })
      .Click(kSearchCriteriaAllLayers)
      .Call([all](HWND d) {
        EXPECT_EQ(ItemText(d, kSearchCriteriaLayersCount), all);
        EXPECT_EQ(GetItemValue(d, kSearchCriteriaAllLayers), 1);
        EXPECT_TRUE(IsDialogItemEnabled(d, kSearchCriteriaSearch));
      })
      .Select(kSearchCriteriaLayersList, 0)
      .Select(kSearchCriteriaLayersList, 1)
      .Call([two](HWND d) {
        EXPECT_EQ(ItemText(d, kSearchCriteriaLayersCount), two);
        // Unchecking single rows must also clear the box that checked them all.
        EXPECT_EQ(GetItemValue(d, kSearchCriteriaAllLayers), 0);
      })
      .Select(kSearchCriteriaMapsChoice, 2)
      .Click(kSearchCriteriaAllMaps)
      .Call([](HWND d) {
        // The box started checked, so a single click clears every map. The name and the layers
        // still stand, which leaves the maps as the only reason for Search to be off.
        EXPECT_EQ(ItemText(d, kSearchCriteriaMapsCount), "(0 maps checked)");
        EXPECT_FALSE(IsDialogItemEnabled(d, kSearchCriteriaSearch)) << "no map passes";
      })
      .Click(kSearchCriteriaCancel);
  for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->searchFlag = 1;  // so the all-maps box starts checked
  EXPECT_EQ(SearchCriteriaDialog(), 0);
}

TEST_F(SearchDialogTest, SearchCommitsTheGroupRunsAndReturnsFromTheCollection) {
  Make(alpha_, roads_, "", "Main St");
  Make(alpha_, county_, "", "Maple Rd");
  // Also begins with "Ma" but lies outside the chosen Roads group, so a count of 2 and not 3 shows
  // that the group limited the search.
  Make(beta_, places_, "", "Madison");
  AlertScript script;
  script.Dialog(kSearchCriteriaDialog)
      .Type(kSearchCriteriaName, "Ma")
      .Select(kSearchCriteriaLayerGroup, 1)
      .Click(kSearchCriteriaSearch);
  // Search opens this second dialog from within the first, and its Close leads back to the
  // criteria, so three dialogs are scripted for one call.
  script.Dialog(kSearchCollectionDialog)
      .Call([](HWND d) {
        // Without alias rows the count stands alone, with no "plus" part.
        EXPECT_EQ(ItemText(d, kSearchCollectionCount), "2");
        EXPECT_FALSE(IsDialogItemEnabled(d, kSearchCollectionShow)) << "no row selected";
        EXPECT_TRUE(IsDialogItemEnabled(d, kSearchCollectionShowAll));
        EXPECT_TRUE(IsDialogItemHidden(d, kSearchCollectionStoppedNote));
      })
      .Select(kSearchCollectionList, 0)
      .Call([](HWND d) {
        EXPECT_TRUE(IsDialogItemEnabled(d, kSearchCollectionShow));
        EXPECT_FALSE(IsDialogItemEnabled(d, kSearchCollectionIntersections)) << "a point";
      })
      .Click(kSearchCollectionClose);
  script.Dialog(kSearchCriteriaDialog)
      .Call([](HWND d) { EXPECT_EQ(ItemText(d, kSearchCriteriaName), "Ma") << "Close brings the criteria back"; })
      .Click(kSearchCriteriaCancel);
  EXPECT_EQ(SearchCriteriaDialog(), 0);
  // The last Cancel leaves the collection and the layer flags as Search committed them: both Roads
  // layers on, Places off.
  EXPECT_EQ(CountCollectedObjects(), 2);
  EXPECT_EQ(LayerAt(LayerIDToIndex(roads_))->searchFlag, 1);
  EXPECT_EQ(LayerAt(LayerIDToIndex(county_))->searchFlag, 1);
  EXPECT_EQ(LayerAt(LayerIDToIndex(places_))->searchFlag, 0);
}

TEST_F(SearchDialogTest, CountTextNamesTheAliasRows) {
  ObjectRef a = Make(alpha_, roads_, "", "Main St");
  std::vector<CollectionEntry> rows;
  for (i32 i = 0; i < 12; ++i) {
    // All twelve rows name the same object and are still all counted, since appending rows does
    // not skip repeats. The first three are alias rows, the other nine plain ones.
    CollectionEntry e = {
        a.mapID, (i16)a.layerID, (i16)(i < 3 ? kCollectedAliasRow : 0), a.position, {'M', 'A', 'I', 'N'}};
    rows.push_back(e);
  }
  ASSERT_EQ(AppendCollectedRows(rows.data(), 3, "test"), 0);
  char text[256];
  FormatCollectionCount(text, sizeof text);
  // Alias rows are counted apart, so three of them alone give 0 objects.
  EXPECT_STREQ(text, "0        { plus 3 aliases }");
  // This adds to the rows already held: nine plain rows join the three aliases, giving 9 plus 3.
  ASSERT_EQ(AppendCollectedRows(rows.data() + 3, 9, "test"), 0);
  FormatCollectionCount(text, sizeof text);
  EXPECT_STREQ(text, "9        { plus 3 aliases }");
  char key[16];
  // Filled with x so that a NUL left unwritten after the four key bytes would show as "MAINx" and
  // fail the comparison.
  std::memset(key, 'x', sizeof key);
  SNRowText(nullptr, 0, key);
  EXPECT_STREQ(key, "MAIN") << "the 4 key bytes and a NUL";
}

TEST_F(SearchDialogTest, TypeBitmapsFollowTheObjectTypes) {
  EXPECT_EQ(ObjectTypeBitmap(kObjectPoint), 140);
  EXPECT_EQ(ObjectTypeBitmap(kObjectPolygon), 141);
  EXPECT_EQ(ObjectTypeBitmap(kObjectPolyline), 142);
  EXPECT_EQ(ObjectTypeBitmap(kObjectRect), 143);
  EXPECT_EQ(ObjectTypeBitmap(kObjectCircle), 144);
  EXPECT_EQ(ObjectTypeBitmap(kObjectPicture), 145);
  EXPECT_EQ(ObjectTypeBitmap(kObjectText), 146);
  // An alias has no bitmap of its own and gets 0, which is why the loop below covers only 140 to
  // 146.
  EXPECT_EQ(ObjectTypeBitmap(kObjectAlias), 0);
  for (i16 n = 140; n <= 146; ++n) {
    // Loaded from the running test program itself, so this also proves that the numbers above
    // exist as resources linked into it.
    HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(n));
    EXPECT_TRUE(b != nullptr) << n;
    // A bitmap from LoadBitmap belongs to the caller and must be deleted.
    if (b) DeleteObject(b);
  }
}

}  // namespace
