// The Intersections (dialog 400) and Addresses (dialog 500) lists that the
// search collection dialog opens for its chosen street.
#pragma once
#include "resources/resource.h"
#include "toolbox/memory/status.h"

// Lists the objects sharing a vertex with the object; the item that ended
// it: 1 or 15 after showing a pair, 3 for Cancel.
i32 IntersectionsDialog(i32 mapID, i32 layerID, i32 position);
// Lists the object's address ranges; 1 or 10 after showing one, 3 for
// Cancel or when the ranges could not be read.
i32 AddressDialog(i32 mapID, i32 layerID, i32 position);
// The count text of dialog 400: "%ld" and the alias note.
void IntersectionCountText(i32 objects, i32 aliases, char* out, i32 size);
// The address row "%ld   -   %ld", and the part of it before the dashes' column.
void AddressRowText(i32 low, i32 high, char* out, i32 size);
void AddressRowLead(i32 low, char* out, i32 size);
