/*
 * Works out, from plain values, which parts of the criteria dialog show, whether Search is
 * enabled, and whether a map or a reference may be used. ApplyCriteriaUpdateStep judges by the
 * choices passed to it alone, so the checked and passing counts must be up to date before the
 * call. The other two functions read the shared map, settings and object tables, so their answers
 * can change between calls.
 */
#include "exchange/search/criteria_rules.h"

#include <cstdio>
#include <cstring>

#include "exchange/search/search_state.h"
#include "render/view.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/text/resource_strings.h"

namespace {

bool HasText(const char* text) {
  if (!text) return false;
  while (*text == ' ') ++text;
  return *text != 0;
}

// Count 1 takes the message at base + 1, and 0 or 2 the one at base. The message is itself the
// printf format, so it must hold one conversion for a long.
void CountText(i32 base, i32 count, char* out, size_t size) {
  char format[kResourceStringSize];
  GetMessageString((i16)(base + (count == 1 ? 1 : 0)), format);
  std::snprintf(out, size, format, (long)count);
}

}  // namespace

void ApplyCriteriaUpdateStep(const CriteriaChoices& c, CriteriaView* v) {
  *v = CriteriaView{};
  bool names = c.criterion == kCriterionStartsWith || c.criterion == kCriterionContains;
  bool distance = c.criterion == kCriterionWithin || c.criterion == kCriterionNotWithin;
  v->showName = names;
  v->showDistance = distance;
  v->showReference = c.criterion >= kCriterionWithin && c.criterion <= kCriterionOutside;
  v->showLayerList = c.layersChoice == kLayersMultiple;
  v->showLayerGroups = c.layersChoice == kLayersIndividual;
  v->showMapList = c.mapsChoice == kMapsSelected;
  bool text = names ? HasText(c.nameText) : distance ? HasText(c.distanceText) : true;
  bool layers = true;
  if (c.layersChoice == kLayersMultiple) {
    // Without the test for rows, an empty list would show as all checked, 0 of 0.
    v->allLayersChecked = c.layerRows > 0 && c.checkedLayers == c.layerRows;
    CountText(kLayersCheckedMessage, c.checkedLayers, v->layersText, sizeof v->layersText);
    layers = c.checkedLayers >= 1;
  }
  if (c.mapsChoice == kMapsSelected) {
    v->allMapsChecked = c.mapsPassing >= 1 && c.mapsPassing == c.mapsInUse;
    CountText(kMapsCheckedMessage, c.mapsPassing, v->mapsText, sizeof v->mapsText);
  }
  v->searchEnabled = text && layers && c.mapsPassing >= 1;
}

i32 MapPassesChoice(i32 mapIndex, i16 mapsChoice) {
  if (mapsChoice == kMapsAll) return 1;
  if (mapsChoice == kMapsInView) return IsUniversalMap(mapIndex) || MapIntersectsRect(mapIndex, CurrentView);
  return MapAt(mapIndex)->mark != 0;
}

i32 CriteriaReferenceRefusal(i16 criterion, i16 reference) {
  if (criterion < kCriterionWithin || criterion > kCriterionOutside) return 0;
  if (reference == kReferenceMarkedPoint && !gSettings.MarkedPointShown) return kNoMarkedPointMessage;
  if (reference == kReferenceSelection && CountSelectedObjects() == 0) return kNoSelectionMessage;
  if (reference == kReferenceCollection && CountCollectedObjects() == 0) return kNoCollectionMessage;
  return 0;
}
