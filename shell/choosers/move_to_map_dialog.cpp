/*
 * Lets the user pick one map from a list and can then move the selected objects to it.
 * MoveToMapDialog builds an offer, SortMapsForMove turns the map table into an array of indexes
 * with the offered maps in front, and the list dialog's callbacks read that array through a state
 * record attached to the dialog. A row number therefore goes through the array before it reaches
 * the map table. Array and state must outlive the ListDialog call, because the callbacks work
 * through plain pointers to them.
 */
#include "shell/choosers/move_to_map_dialog.h"

#include <algorithm>
#include <cstdio>

#include "geometry/proximity.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/choosers/chooser_rows.h"
#include "shell/message_bar.h"
#include "store/edits/selection_edits.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr i16 kNameLeft = 4;

// A row of the dialog's own order of the map table: the table itself is
// never reordered, so its ID cache stays valid while the dialog runs.
struct MapRow {
  // Position in the map table, as MapAt and GetMapWRect take it, not a map ID.
  i32 index;
  i32 eligible;
};

// One opening of the map chooser; it travels on the dialog window.
struct MoveToMapState {
  const MapRow* rows;  // the offered maps first; only those are listed
  // Doubles as the dialog's row count.
  i32 eligible;
  const char* caption;  // null: the template's own
};

const MoveToMapState* StateOf(HWND dialog) { return static_cast<const MoveToMapState*>(GetListDialogData(dialog)); }

// The array also holds the maps that are not offered, so the limit is the eligible count and not
// MapCount.
bool IsListedRow(const MoveToMapState* state, i32 row) { return state && row >= 0 && row < state->eligible; }

const char* RowName(const MoveToMapState* state, i32 row) {
  return IsListedRow(state, row) ? MapAt(state->rows[row].index)->name : "";
}

// The buffer must hold 256 bytes; a longer name is cut to 255 characters, and an unlisted row
// gives an empty text.
void ChosenMapRowText(HWND dialog, i32 row, char* text) {
  std::snprintf(text, 256, "%s", RowName(StateOf(dialog), row));
}

void DrawChosenMapRow(HWND dialog, const Rect* row, i32 rowNumber) {
  const MoveToMapState* state = StateOf(dialog);
  if (IsListedRow(state, rowNumber)) DrawChooserRow(row, -1, kNameLeft, RowName(state, rowNumber));
}

void InitMapList(HWND dialog, VListRec*) {
  const char* caption = StateOf(dialog)->caption;
  if (caption) SetWindowTextA(dialog, caption);
}

// A single click in the list only selects, while a double click ends the dialog with the list's
// own item number.
i32 MapHit(HWND, VListRec*, i16 item, i32*, i32 doubleClick) {
  return item == kMoveToMapSelect || item == kMoveToMapCancel || (item == kMoveToMapList && doubleClick);
}

// The offered maps first, by name; null after a report.
Handle SortMapsForMove(const MapMoveOffer& offer, i32* eligible) {
  Handle rows = MyNewHandle(MapCount * (i32)sizeof(MapRow));
  if (!rows) {
    ReportTechError("SortMapsForMove()", "MyNewHandle()", memFullErr);
    return nullptr;
  }
  MapRow* r = (MapRow*)*rows;
  *eligible = 0;
  for (i32 i = 0; i < MapCount; ++i) {
    r[i].index = i;
    r[i].eligible = IsMapEligibleForMove(*MapAt(i), GetMapWRect(i), offer);
    *eligible += r[i].eligible;
  }
  // With "B" offered, "A" refused and "A" offered at indexes 0, 1 and 2, the rows become 2, 0, 1
  // and eligible is 2. Equal names keep their table order.
  std::stable_sort(r, r + MapCount, [](const MapRow& a, const MapRow& b) {
    return CompareMapsForMove(*MapAt(a.index), a.eligible, *MapAt(b.index), b.eligible) < 0;
  });
  return rows;
}

}  // namespace

i32 IsMapEligibleForMove(const MapRecord& map, const WRect& mapBounds, const MapMoveOffer& offer) {
  if (map.mapID == offer.excludedMapID) return 0;
  if (offer.excludeLocked && map.locked) return 0;
  if (offer.requireInUse && !map.inUse) return 0;
  // A universal map skips only the place test; the three tests above still apply to it.
  if (!offer.bounds || IsUniversalMapRecord(map)) return 1;
  return WRectsOverlap(mapBounds, *offer.bounds) ? 1 : 0;
}

i32 CompareMapsForMove(const MapRecord& a, i32 aEligible, const MapRecord& b, i32 bEligible) {
  // The flags are compared as numbers, so both must be exactly 0 or 1.
  if (aEligible != bEligible) return aEligible ? -1 : 1;
  return CompareCollated(a.name, b.name, -1, 0);
}

i32 MoveToMapDialog(i32 mapID, bool excludeLocked, bool requireInUse, bool apply, const WRect* bounds,
                    const char* caption) {
  if (mapID == -1 && CountSelectedObjects() == 0) return -1;
  MapMoveOffer offer = {mapID != -1 ? mapID : SelectionCommonMap(), excludeLocked, requireInUse, bounds};
  MoveToMapState state = {nullptr, 0, caption};
  Handle rows = SortMapsForMove(offer, &state.eligible);
  if (!rows) return -1;
  state.rows = (const MapRow*)*rows;
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kMoveToMapDialog;
  listDialog.listItem = kMoveToMapList;
  listDialog.rowCount = state.eligible;
  listDialog.init = InitMapList;
  listDialog.rowText = ChosenMapRowText;
  listDialog.drawRow = DrawChosenMapRow;
  listDialog.hit = MapHit;
  listDialog.keepOK = 0;
  listDialog.outItem = &out;
  listDialog.data = &state;
  i32 row = ListDialog(listDialog);
  i32 chosen = -1;
  // Accepts every ending item but Cancel, which covers the double click. The ID is read here
  // because the rows are freed next.
  if (out > 0 && out != kMoveToMapCancel && IsListedRow(&state, row)) chosen = MapAt(state.rows[row].index)->mapID;
  DisposeHandle(rows);
  if (chosen != -1 && apply) {
    SetMessageText("");
    ModifySelectedObjects(kEditMoveToMap, (i16)chosen);
  }
  return chosen;
}

void MoveObjectsToMap() {
  char caption[256];
  // Offers unlocked maps anywhere, in use or not, except the one the selection shares.
  MoveToMapDialog(-1, true, false, true, nullptr, GetMessageString(kMoveSelectedCaption, caption));
}
