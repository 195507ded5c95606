// The criteria dialog's rules: Search enabled, the count texts, shown
// items, the maps choice and the refused references.
#include <gtest/gtest.h>

#include "exchange/search/criteria_rules.h"
#include "render/view.h"
#include "search_fixture.h"
#include "store/tables/settings_block.h"

namespace {

// Each row is one state of the dialog put through the rules without a window. Rows mostly pair a
// refused state with an accepted one that differs in a single choice, so a failure points at one
// rule: "Ma" enables Search where three blanks do not, and "1.5" enables a distance search where
// an empty text does not.
TEST(CriteriaRules, SearchIsEnabledByTextLayersAndMaps) {
  struct Case {
    // In order: criterion, name text, distance text, layers choice, layers checked, layers in all,
    // maps choice, maps in all, maps that pass.
    CriteriaChoices c;
    bool enabled;
    // Empty unless the matching choice is the list of checked layers or maps; a count of one takes
    // the singular, "(1 layer checked)".
    const char* layersText;
    const char* mapsText;
  } cases[] = {
      {{kCriterionStartsWith, "Ma", "", kLayersAll, 0, 3, kMapsInView, 2, 1}, true, "", ""},
      {{kCriterionStartsWith, "   ", "", kLayersAll, 0, 3, kMapsInView, 2, 1}, false, "", ""},
      {{kCriterionAnyName, "", "", kLayersAll, 0, 3, kMapsInView, 2, 1}, true, "", ""},
      {{kCriterionWithin, "", "", kLayersAll, 0, 3, kMapsAll, 2, 2}, false, "", ""},
      {{kCriterionWithin, "", "1.5", kLayersAll, 0, 3, kMapsAll, 2, 2}, true, "", ""},
      {{kCriterionInside, "", "", kLayersMultiple, 0, 3, kMapsAll, 2, 2}, false, "(0 layers checked)", ""},
      {{kCriterionInside, "", "", kLayersMultiple, 1, 3, kMapsAll, 2, 2}, true, "(1 layer checked)", ""},
      {{kCriterionAnyName, "", "", kLayersAll, 0, 3, kMapsInView, 2, 0}, false, "", ""},
      {{kCriterionAnyName, "", "", kLayersAll, 0, 3, kMapsSelected, 2, 1}, true, "", "(1 map checked)"},
      {{kCriterionAnyName, "", "", kLayersAll, 0, 3, kMapsSelected, 2, 2}, true, "", "(2 maps checked)"},
  };
  for (const Case& k : cases) {
    CriteriaView v;
    ApplyCriteriaUpdateStep(k.c, &v);
    // Rows have no name of their own, so the criterion and both texts are printed to tell which
    // one failed.
    EXPECT_EQ(v.searchEnabled, k.enabled) << k.c.criterion << " " << k.c.nameText << " " << k.c.distanceText;
    EXPECT_STREQ(v.layersText, k.layersText);
    EXPECT_STREQ(v.mapsText, k.mapsText);
  }
  // Everything checked, 3 of 3 layers and 2 of 2 maps, must also set both "all" boxes, and a
  // distance search hides the name item.
  CriteriaView v;
  ApplyCriteriaUpdateStep({kCriterionWithin, "", "1", kLayersMultiple, 3, 3, kMapsSelected, 2, 2}, &v);
  EXPECT_TRUE(v.showDistance && v.showReference && v.showLayerList && v.showMapList);
  EXPECT_FALSE(v.showName || v.showLayerGroups);
  EXPECT_TRUE(v.allLayersChecked && v.allMapsChecked);
}

class CriteriaReference : public SearchTest {};

TEST_F(CriteriaReference, UnusableReferencesAreRefusedWithTheirMessage) {
  // Cleared here and again at the end, because the setting outlives the test and would decide the
  // first refusal below.
  EditSettings().MarkedPointShown = 0;
  EXPECT_EQ(CriteriaReferenceRefusal(kCriterionWithin, kReferenceMarkedPoint), kNoMarkedPointMessage);
  EXPECT_EQ(CriteriaReferenceRefusal(kCriterionInside, kReferenceSelection), kNoSelectionMessage);
  EXPECT_EQ(CriteriaReferenceRefusal(kCriterionOutside, kReferenceCollection), kNoCollectionMessage);
  // 0 means the reference may be used; a refusal is the number of its message. The focus point
  // needs nothing made beforehand.
  EXPECT_EQ(CriteriaReferenceRefusal(kCriterionWithin, kReferenceFocusPoint), 0);
  EXPECT_EQ(CriteriaReferenceRefusal(kCriterionStartsWith, kReferenceSelection), 0) << "names need no reference";
  // One object serves as both the selection and the collection, so the same three calls that were
  // refused above must now return 0.
  ObjectRef r = Make(alpha_, roads_, "", "Elm");
  AddSelectedObject(r.mapID, r.layerID, r.position);
  AddCollectedObject(r.mapID, r.layerID, r.position, "Elm", 0);
  EditSettings().MarkedPointShown = 1;
  EXPECT_EQ(CriteriaReferenceRefusal(kCriterionWithin, kReferenceMarkedPoint), 0);
  EXPECT_EQ(CriteriaReferenceRefusal(kCriterionInside, kReferenceSelection), 0);
  EXPECT_EQ(CriteriaReferenceRefusal(kCriterionOutside, kReferenceCollection), 0);
  EditSettings().MarkedPointShown = 0;
}

TEST_F(CriteriaReference, MapsPassByTheMapsChoice) {
  i32 a = MapIDToIndex(alpha_), b = MapIDToIndex(beta_);
  // The two marks differ on purpose: unmarked Beta passes under all maps but fails under selected
  // maps, while marked Alpha passes there.
  EditMapAt(a)->mark = 1;
  EditMapAt(b)->mark = 0;
  EXPECT_EQ(MapPassesChoice(b, kMapsAll), 1);
  EXPECT_EQ(MapPassesChoice(a, kMapsSelected), 1);
  EXPECT_EQ(MapPassesChoice(b, kMapsSelected), 0);
}

}  // namespace
