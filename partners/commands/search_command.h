// SRCH: a partner's own search, which leaves the user's criteria and
// search collection alone and answers YROD; or, with SHOWINCOLLECTION, a
// search that waits until the program is the active application and then
// becomes the search collection in the collection dialog.
#pragma once
#include "toolbox/memory/status.h"

struct PendingExternalSearchRec {
  i32 pending;
  i32 similarLayers;
  i32 areasFilled;
  char nameText[50];
  char distanceText[20];
  i16 function;
  i16 units;
  i16 reference;
  char layerList[256];
  char mapList[320];
};
// All zero while nothing waits. Owned by search_command.cpp: HandleSRCH
// fills it, RunPendingExternalSearch and ClearPendingExternalSearch empty it.
extern const PendingExternalSearchRec& PendingExternalSearch;

// The codes of the words (compared whole, case and accents ignored).
i16 SearchFunctionCode(const char* word);   // 1-7, 0 for none of them
i16 SearchUnitCode(const char* word);       // 1-6; empty: miles (5); else -1
i16 SearchReferenceCode(const char* word);  // 1-4; empty: the focus point (1); else -1

i32 HandleSRCH(const char* message);
// Runs the waiting search when the program is the active application.
void RunPendingExternalSearch();
// Forgets the waiting search without running it.
void ClearPendingExternalSearch();
