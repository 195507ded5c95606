/*
 * Holds the search's lasting state in one static record, read through const references and changed
 * through setters. The references are bound to the record's own fields, so a change shows at once.
 */
#include "exchange/search/search_state.h"

#include <cstring>

namespace {

struct SearchStateRec {
  SearchCriteriaRecord criteria;
  i32 treatAreasAsFilled;
  i32 lastCollectionRow;
};

SearchStateRec gSearch = {
    {"", "1.0", kCriterionStartsWith, -1, kReferenceSelection, kLayersIndividual, kMapsInView, kSearchReplace},
    0,
    -1};

}  // namespace

const SearchCriteriaRecord& SearchCriteria = gSearch.criteria;
const i32& TreatAreasAsFilled = gSearch.treatAreasAsFilled;
const i32& LastCollectionRow = gSearch.lastCollectionRow;

// Overwrites mode and units too.
void SetSearchCriteria(const SearchCriteriaRecord& criteria) { gSearch.criteria = criteria; }
void SetSearchMode(i16 mode) { gSearch.criteria.mode = mode; }
void SetSearchUnits(i16 units) { gSearch.criteria.units = units; }
void SetTreatAreasAsFilled(i32 on) { gSearch.treatAreasAsFilled = on; }
void NoteLastCollectionRow(i32 row) { gSearch.lastCollectionRow = row; }

// Fills only the caller's record and leaves gSearch alone. The defaults repeat gSearch's initial
// values, so change both together.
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
