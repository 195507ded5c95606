// The four views list dialogs on one routine: Edit Views (2800), Go to
// View (2801), Set Reference View (2802) and Entry View (2803), with their
// rows, thumbnail, sorting and Find Next.
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "store/tables/view_record.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// Runs the dialog: the item that ended it (1 OK, 3 Cancel, 5 Map List), or
// -1 after a technical error.
i16 ViewsDialog(i16 dialogNumber, i16 atStart);
// Command 308; 0, or -1 when the dialog failed.
i32 EditViewsDialog();
// Command 301 (0) and start-up (1): at start-up a set entry view is gone to
// without asking; 3 when cancelled.
i16 GoToViewDialog(i16 atStart);
i16 SetReferenceViewDialog();  // 3 when cancelled
i16 EntryViewDialog();
// The thumbnail of the selected row in item 7 (the MiniView control's paint).
void DrawViewsMiniView(HWND dialog, i16 item);

// One row of the list: the entry-view marker (bitmap 132) when it is the
// entry view, then from textLeft the view and map names in the sort's order.
void DrawViewRowContent(const ViewRecord& view, const Rect* row, i16 textLeft, bool entryView);

// The rows' order: by name (view, map suffix, map) or by map (map suffix,
// map, view); the map suffix is the text after the map name's last comma.
int CompareViews(const ViewRecord& a, const ViewRecord& b, i32 byMap);
// Find Next's match: the text within the view or map name, ASCII letters
// in any case.
bool ViewMatchesFindText(const ViewRecord& view, const char* text);
// The next row after `from` (wrapping, `from` itself last) that matches, or -1.
i32 FindNextViewRow(i32 from, const char* text);
