// What the search keeps between searches: the criteria the user last chose,
// the flags that other subsystems read while a search or the collection
// dialog is in force, and the collection dialog's remembered row.
#pragma once
#include "store/records/object_id.h"
#include "store/tables/object_lists.h"
#include "toolbox/memory/status.h"

enum : i16 {
  kCriterionAnyName = 1,
  kCriterionStartsWith = 2,
  kCriterionContains = 3,
  kCriterionWithin = 4,
  kCriterionNotWithin = 5,
  kCriterionInside = 6,
  kCriterionOutside = 7,

  kReferenceFocusPoint = 1,
  kReferenceMarkedPoint = 2,
  kReferenceSelection = 3,
  kReferenceCollection = 4,

  kSearchReplace = 1,
  kSearchAdd = 2,
  kSearchSubsearch = 3,

  kLayersAll = 1,
  kLayersMultiple = 2,
  kLayersIndividual = 3,
  kMapsAll = 1,
  kMapsInView = 2,
  kMapsSelected = 3,

  kSearchNameTextMax = 49,
  kSearchDistanceTextMax = 19,
};

struct SearchCriteriaRecord {
  char nameText[kSearchNameTextMax + 1];
  char distanceText[kSearchDistanceTextMax + 1];
  i16 criterion;
  i16 units;  // -1 until the dialog first opens
  i16 reference;
  i16 layersChoice;
  i16 mapsChoice;
  i16 mode;
};

// What the search keeps is one record owned by search_state.cpp. Each name
// below reads one of its fields and cannot write it: the setter named beside
// it is the one way to change it.
extern const SearchCriteriaRecord& SearchCriteria;  // SetSearchCriteria, SetSearchMode, SetSearchUnits
// SetTreatAreasAsFilled: set by ExternalSearch for its one search; while set,
// hit-testing treats unfilled rectangles, circles and polygons as filled.
extern const i32& TreatAreasAsFilled;
// The collection dialog's row last acted on is the store's
// ChosenCollectedObject (SetChosenCollectedObject changes it).
extern const i32& LastCollectionRow;  // NoteLastCollectionRow: -1 for none

void SetSearchCriteria(const SearchCriteriaRecord& criteria);
void SetSearchMode(i16 mode);
void SetSearchUnits(i16 units);
void SetTreatAreasAsFilled(i32 on);
void NoteLastCollectionRow(i32 row);

// The criteria the program starts with.
void ResetSearchCriteria(SearchCriteriaRecord* c);
