// The rules of the search criteria dialog that need no window: which items
// show, whether Search is enabled, the checked-count texts, which maps pass
// the maps choice, and the refusal of a reference that cannot be used.
#pragma once
#include "resources/message_numbers.h"
#include "toolbox/memory/status.h"

struct CriteriaChoices {
  i16 criterion;
  const char* nameText;
  const char* distanceText;
  i16 layersChoice;
  i32 checkedLayers;
  i32 layerRows;
  i16 mapsChoice;
  i32 mapsInUse;
  i32 mapsPassing;  // maps in use that pass the maps choice
};

struct CriteriaView {
  bool showName, showDistance, showReference, showLayerList, showLayerGroups, showMapList;
  bool searchEnabled;
  bool allLayersChecked, allMapsChecked;
  char layersText[64];
  char mapsText[64];
};

// The update step after set-up and after every click.
void ApplyCriteriaUpdateStep(const CriteriaChoices& c, CriteriaView* v);
// 1 when the map (index) passes the maps choice: all, in view, or checked.
i32 MapPassesChoice(i32 mapIndex, i16 mapsChoice);
// 0 when the reference can be used for the criterion, else the message
// (25512-25514) a stop alert shows.
i32 CriteriaReferenceRefusal(i16 criterion, i16 reference);
