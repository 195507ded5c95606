// A distance or overlap search needs a usable reference: Search refuses
// with the reference's own alert and the criteria dialog stays open. Every
// script here ends the dialog itself; a script that runs out ends it as
// Esc would and fails the test.
#include <gtest/gtest-spi.h>

#include <string>

#include "exchange/search/collection_dialog.h"
#include "exchange/search/criteria_dialog.h"
#include "render/view.h"
#include "resources/resource.h"
#include "search_fixture.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_popups.h"

namespace {

// The setup makes all three kinds of reference unusable at once: no marked point is shown, the
// last collection row is noted as -1, and nothing is selected or collected. One object, Main St,
// still exists, so a refusal can't be put down to an empty store. The view is shared state, so
// TearDown puts back the one saved here.
class SearchRefusals : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    savedView_ = CurrentView;
    SetCurrentView(MakeWRect(0, 0, 360000000, 180000000));
    EditSettings().MarkedPointShown = 0;
    NoteLastCollectionRow(-1);
    Make(alpha_, roads_, "", "Main St");
  }
  void TearDown() override {
    SetCurrentView(savedView_);
    SearchTest::TearDown();
  }
  WRect savedView_;
};

struct Refusal {
  i16 criterion, reference;
  const char* alert;
};
// Each row pairs a criterion with a reference that the setup has left empty. The selection appears
// twice, under two criteria, with the same alert, which shows that the text follows the reference
// and not the criterion.
const Refusal kRefusals[] = {
    {kCriterionWithin, kReferenceMarkedPoint, "You cannot search based on the Marked Point since no point is marked."},
    {kCriterionNotWithin, kReferenceSelection,
     "You cannot search based on the currently selected objects, since no objects are currently selected on the "
     "map."},
    {kCriterionInside, kReferenceCollection,
     "You cannot search based on the previous search collection, since there are no objects in the search "
     "collection."},
    {kCriterionOutside, kReferenceSelection,
     "You cannot search based on the currently selected objects, since no objects are currently selected on the "
     "map."},
};

TEST_F(SearchRefusals, UnusableReferenceRefusesSearchWithItsAlertAndTheDialogStaysOpen) {
  for (const Refusal& r : kRefusals) {
    // A new script for each row keeps its boxes and dialogs apart from those of earlier rows, so
    // the counts of one below are per refusal.
    AlertScript script;
    bool openAfterRefusal = false;
    i16 shownCriterion = 0, shownReference = 0;
    // The constants count from 1 while Select takes an item index from 0, hence the - 1.
    // GetPopupValue reads back in the constants' own numbering, so the checks below compare
    // without it.
    script.Dialog(kSearchCriteriaDialog)
        .Select(kSearchCriteriaCriterion, r.criterion - 1)
        .Select(kSearchCriteriaReference, r.reference - 1)
        .Click(kSearchCriteriaSearch)
        .Call([&](HWND d) {
          openAfterRefusal = IsWindowVisible(d) != 0;
          shownCriterion = GetPopupValue(d, kSearchCriteriaCriterion);
          shownReference = GetPopupValue(d, kSearchCriteriaReference);
        })
        .Click(kSearchCriteriaCancel);
    EXPECT_EQ(SearchCriteriaDialog(), 0);
    ASSERT_EQ(script.boxes.size(), 1u) << r.criterion << " " << r.reference;
    EXPECT_EQ(script.boxes[0].text, r.alert);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(shownCriterion, r.criterion) << "the choices stay as the user left them";
    EXPECT_EQ(shownReference, r.reference);
    ASSERT_EQ(script.dialogs.size(), 1u) << "no collection dialog";
    EXPECT_EQ(script.dialogs[0].endCode, kSearchCriteriaCancel);
    // No row uses kCriterionStartsWith, so a refused search that stored its choice would show up
    // here.
    EXPECT_EQ(SearchCriteria.criterion, kCriterionStartsWith) << "a refused search stores nothing";
    EXPECT_EQ(CountCollectedObjects(), 0);
  }
}

// The reference popup is set to the empty collection, which would be refused for an overlap
// search, yet the name search runs and finds Main St from "Ma". Closing the collection dialog
// leads back to the criteria dialog, so three dialogs are scripted and counted.
TEST_F(SearchRefusals, NameSearchNeedsNoReference) {
  AlertScript script;
  script.Dialog(kSearchCriteriaDialog)
      .Select(kSearchCriteriaReference, kReferenceCollection - 1)
      .Type(kSearchCriteriaName, "Ma")
      .Select(kSearchCriteriaLayerGroup, 1)  // Roads
      .Click(kSearchCriteriaSearch);
  script.Dialog(kSearchCollectionDialog).Click(kSearchCollectionClose);
  script.Dialog(kSearchCriteriaDialog).Click(kSearchCriteriaCancel);
  EXPECT_EQ(SearchCriteriaDialog(), 0);
  EXPECT_TRUE(script.boxes.empty());
  EXPECT_EQ(CountCollectedObjects(), 1);
  EXPECT_EQ(script.dialogs.size(), 3u);
}

// A script that stops after the refused Search: the dialog is ended as Esc
// ends it and the test is told, instead of waiting for a person.
void RunScriptThatRunsOut() {
  AlertScript script;
  script.Dialog(kSearchCriteriaDialog)
      .Select(kSearchCriteriaCriterion, kCriterionWithin - 1)
      .Select(kSearchCriteriaReference, kReferenceMarkedPoint - 1)
      .Click(kSearchCriteriaSearch);
  SearchCriteriaDialog();
}

TEST_F(SearchRefusals, ScriptThatRunsOutFailsTheTestInsteadOfHanging) {
  // The macro passes only if the call raises exactly one non-fatal failure containing this text.
  // The script is created and destroyed inside the function, so whatever it reports falls within
  // the capture.
  EXPECT_NONFATAL_FAILURE(RunScriptThatRunsOut(), "still open after its scripted steps");
}

}  // namespace
