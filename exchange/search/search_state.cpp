#include "exchange/search/search_state.h"

#include <cstring>

SearchCriteriaRecord SearchCriteria = {
    "", "1.0", kCriterionStartsWith, -1, kReferenceSelection, kLayersIndividual, kMapsInView, kSearchReplace};
i32 TreatAreasAsFilled = 0;
i32 LastCollectionRow = -1;

void ResetSearchCriteria(SearchCriteriaRecord* c) {
  std::memset(c, 0, sizeof *c);
  std::strcpy(c->distanceText, "1.0");
  c->criterion = kCriterionStartsWith;
  c->units = -1;
  c->reference = kReferenceSelection;
  c->layersChoice = kLayersIndividual;
  c->mapsChoice = kMapsInView;
  c->mode = kSearchReplace;
}
