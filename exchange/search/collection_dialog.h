// List > Search Collection: the collection dialog (300), one row per
// collected object with its type icon, full name, layer and place; from it
// objects are shown on the map, the collection is saved and loaded, and
// the other objects of their layers can be hidden.
#pragma once
#include <windows.h>

#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "store/records/object_id.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

enum : i16 {
  kSNIconRise = 11,  // the icon's top above the baseline
};

// Runs the dialog; fresh (1) clears HideUncollectedObjects first. The item
// that ended it (1, 3, 5, 6, 15 or 16), or -1.
i32 SearchCollectionDialog(i32 fresh);

// One row: icon, name (italic for an alias row), layer and place.
void DrawSNItem(HWND dialog, const Rect* row, i32 rowNumber);
// The type-ahead text of a row: its 4-byte name key.
void SNRowText(HWND dialog, i32 row, char* text);
// The count text of item 7: "%ld" of the rows that are no alias rows, and
// the alias note.
void FormatCollectionCount(char* out, i32 size);
// The bitmap of an object type (1-7), or 0 (ALIAS and unknown types).
i16 ObjectTypeBitmap(i32 type);

// The intersection and address lists of a street object, opened from the
// dialog; a result of 3 (Cancel) reopens the collection dialog. Until they
// are installed nothing opens.
typedef i32 (*CollectionObjectDialog)(const ObjectRef* object);
void InstallCollectionObjectDialogs(CollectionObjectDialog intersections, CollectionObjectDialog addresses);
CollectionObjectDialog InstalledIntersectionsDialog();
CollectionObjectDialog InstalledAddressesDialog();

// The configuration's USEVISIBLESCSUBSET (on when none is installed).
void InstallUseVisibleSubsetFlag(const i32* flag);
