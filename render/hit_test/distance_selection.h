// Objects within, or not within, a distance of the focus point, the marked
// point, the selection or the collection, as a new collection.
#pragma once
#include "geometry/world_coords.h"
#include "render/hit_test/hit_test_context.h"
#include "resources/message_numbers.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// Set when the user stops a selection by shape or distance, or a search or
// its sort; it lasts until the next one clears it. distance_selection.cpp
// owns it and the three functions below change it.
extern const i32& SearchStopped;
void NoteSearchStopped();
void ClearSearchStopped();
// Puts back a value the caller kept aside.
void SetSearchStopped(i32 stopped);

// What a distance selection keeps: objects near or away from a reference.
struct DistanceSearch {
  i32 operation = kHitWithin;  // kHitWithin, any other not within
  i32 slopX = 0;               // how far an object may be, in world units
  i32 slopY = 0;
  double tolerance = 0;  // in the current distance unit
  // kRefFocusPoint, kRefMarkedPoint, kRefSelected or kRefCollected (alias
  // rows never count)
  i32 reference = kRefSelected;
};
// Returns a new handle of CollectionEntry rows (the caller frees it) or
// null after a memory report; the current collection is left unchanged.
// After a stop (*stopped 1) the new rows are discarded: the handle is empty.
Handle SelectInsideOutside(const DistanceSearch& search, i32* stopped, i32* sortedByIDs);

// "Searching (layer, map) (n%) [ESC to stop]" at most once a second, then
// the keyboard poll: 0, or -1 when the user stopped (SearchStopped is set).
i32 ShowSearchProgress(i32 mapID, i32 layerID, i32 total, i32 done);
// Makes the next progress call show its text whatever the time.
void ResetSearchProgressThrottle();

// The search adds the aliases of the collected objects; until it installs
// its step none are added. The step sets *stopped when the user stops it.
typedef void (*AddAlternateNamesProc)(i32* stopped);
AddAlternateNamesProc InstallAddAlternateNamesToSC(AddAlternateNamesProc proc);
AddAlternateNamesProc InstalledAddAlternateNamesToSC();  // null when none is installed

// The collect-mode step of the hit-test walk for a candidate record that
// passed the record tests: it is tested against the references near it and
// added to the new collection when it is (or, not within, is not) near one.
i32 CollectNearReferences(i32 position, WRect rect);

// The message shown when the user stopped a distance selection.
