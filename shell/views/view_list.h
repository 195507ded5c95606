// The edited view list of the views dialogs: filled from the walk over
// the saved views, sorted, renamed and shortened by the user, and written
// back to the VIEWS folders by Edit Views' OK.
#pragma once
#include "store/tables/view_record.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// A handle of ViewRecords back to back; exists only while a views dialog
// runs. Made, grown and let go only by the functions below.
extern const Handle& ViewList;

// Makes an empty list (and forgets the deleted rows); 0, or -1 after a report by caller.
i32 NewViewList();
void DisposeViewList();
i32 CountViewsInList();
ViewRecord* ViewInList(i32 row);  // null outside the list

// Appends a view of a listed map (others are left out and give 0 too);
// -1 after a report when the list cannot grow. The walk's step.
i32 AddViewToList(const ViewRecord* view, void* context);
// Removes the row, remembering it as deleted by the user; 0 or -1.
i32 DeleteViewFromList(i32 row);
// Writes Edit Views' result: the files of the views the user deleted go
// (with their thumbnails), every listed view's file is rewritten. Views
// that were never listed (other users' maps, damaged files) are left
// alone. A rename reaches the entry, reference and chosen reference views.
// 0, or the first failure's code after its report.
i32 SaveViewListChanges(i32 includeShared);
