// Searches and collection operations that other parts of the program call:
// a search with a caller's criteria that leaves the user's own untouched,
// List > Copy to Search Collection, and adding the aliases of collected
// objects.
#pragma once
#include "resources/message_numbers.h"
#include "toolbox/memory/memory.h"

// Runs one search with the given criteria (texts and codes as in
// SearchCriteria; the lists are names one per line) and returns its rows
// as a new handle the caller frees, or null when the working copy could
// not be made. The user's criteria, search flags, marks and collection are
// as they were afterwards, whatever happened.
struct ExternalSearchRequest {
  const char* nameText = "";
  const char* distanceText = "";
  i16 criterion = 0;
  i16 units = 0;
  i16 reference = 0;
  const char* layerList = "";  // none or empty: every layer
  const char* mapList = "";    // "SEARCHALLMAPS": every map
  i32 cutLayerSuffix = 0;
  i32 areasFilled = 0;
};
Handle ExternalSearch(const ExternalSearchRequest& search);

// The collection becomes the selection with the selection's aliases, then
// the collection dialog opens; 0, -1 or a status.
i32 CopySelectionToSC();
// Adds a row (flag 2) for every ALIAS whose target is collected; *stopped
// is 1 when Esc ended it. 0 or a status.
i32 AddAlternateNamesToSC(i32* stopped);

// The collection dialog as CopySelectionToSC opens it (fresh); until one is
// installed nothing opens and 0 is returned.
typedef i32 (*CollectionDialogProc)(i32 fresh);
void InstallCollectionDialogProc(CollectionDialogProc proc);
CollectionDialogProc InstalledCollectionDialogProc();
i32 OpenCollectionDialog(i32 fresh);
