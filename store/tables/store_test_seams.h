// What only tests set in the store: the lists a removed map or layer is
// dropped from, the Shift key a selection toggles with, the colour
// "Other..." picks, and the order a batch of edits reaches the disk in. These are no calls up: the program never fills them,
// and a null member runs the program's own behaviour.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

struct StoreTestSeams {
  void (*removeFromLists)(i32 mapID, i32 layerID);            // default RemoveMapOrLayerFromLists
  i32 (*shiftKeyDown)();                                      // default the keyboard's state
  i32 (*pickCustomColour)(COLORREF initial, COLORREF* chosen);  // default the system colour picker; 1 chosen, 0 cancelled
  // Told of each step of a layer file batch's commit as it lands: "flush"
  // of a .SUM or .OBJ it wrote, "remove log" of its log (full paths).
  void (*noteBatchCommitStep)(const char* step, const char* path);  // default nothing
};

extern const StoreTestSeams& gStoreTestSeams;
// Tests change the seams through this; StoreTestSeams{} puts the program's own back.
StoreTestSeams& EditStoreTestSeams();
