/*
 * Gathers the place objects of a map's Places layer and ties the edited object to one of them or
 * to the map itself, or edits a place object's own code. SetPlaceDialog keeps one PlaceScan on its
 * stack; CollectPlaces fills its list through the summary walk and the dialog callbacks then read
 * it. Choices go only into the working copy. Codes and texts are read through the current object
 * file, so SelectPlaceFile has to come before such reads.
 */
#include "shell/objects/set_place_dialog.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exchange/search/name_key_order.h"
#include "geometry/proximity.h"
#include "render/hit_test/distance_selection.h"
#include "resources/message_numbers.h"
#include "shell/objects/object_edit.h"
#include "store/records/object_file.h"
#include "store/records/place_text.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/summary_walks.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kPlaceRecordCaller = "SPOneSummaryRecord()";

// One Set Place: what the scan found, shared by the summary walk, the list
// dialog's callbacks and Set Place Code, which all reach it through their
// data.
struct PlaceScan {
  i32 mapID;         // the map scanned: the given one or CENSUS
  i32 layerID;       // the Places layer
  ObjectEdit* edit;  // the settings dialog's working copy
  Handle placeList;  // the place objects found (CollectionEntry rows)
  i32 placeListCount;
};

PlaceScan* ScanOf(HWND dialog) { return static_cast<PlaceScan*>(GetListDialogData(dialog)); }

// The pointer goes straight into the handle's block, which may move when the list grows, so fetch
// it again after each append.
CollectionEntry* PlaceRow(const PlaceScan& scan, i32 i) { return (CollectionEntry*)*scan.placeList + i; }

// Adds the record when it has a position, a rect other than ZeroWRect and a nonzero place code. A
// skipped record returns 0 just like an added one; nonzero means that reading the place or growing
// the list failed.
i32 AppendPlaceRow(PlaceScan& scan, const SummaryRecord& rec, bool inRect) {
  if (rec.position < 0 || EqualWRects(rec.rect, ZeroWRect)) return 0;
  if (inRect && !WRectsOverlap(rec.rect, scan.edit->rect)) return 0;
  i32 place = 0, more = 0;
  i32 err = FSGetObjectPlace2(CurrentObjFile(), rec.position, &place, &more);
  if (err) return err;
  if (place == 0) return 0;
  // Grows by one row: with 4 rows held, room is made for 5. The count goes up only after this
  // succeeds, so a failure leaves the earlier rows usable.
  MySetHandleSize(scan.placeList, (scan.placeListCount + 1) * kCollectionEntrySize);
  if (MemError() != 0) {
    ReportTechError(kPlaceRecordCaller, "MySetHandleSize()", memFullErr);
    return -1;
  }
  CollectionEntry* row = PlaceRow(scan, scan.placeListCount++);
  row->mapID = scan.mapID;
  row->layerID = (i16)scan.layerID;
  row->flags = 0;
  row->position = rec.position;
  memcpy(row->nameKey, rec.nameKey, sizeof row->nameKey);
  return 0;
}

// Makes the scan's Places file the one CurrentObjFile() returns. The indexes it yields are not
// needed, as the callers work through the current file.
i32 SelectPlaceFile(const PlaceScan& scan) {
  i32 mi, fi;
  return AllocateSpaceForFile(scan.mapID, scan.layerID, kObjFileType, 1024, &mi, &fi);
}

// The row here is an index into the list, one less than the dialog's row, because the dialog puts
// the map at row 0. The code may be used only when the result is 0.
i32 RowPlaceCode(const PlaceScan& scan, i32 row, i32* code) {
  i32 more = 0;
  i32 err = SelectPlaceFile(scan);
  if (!err) err = FSGetObjectPlace2(CurrentObjFile(), PlaceRow(scan, row)->position, code, &more);
  return err;
}

// Names the map of the edited object, not the scanned one, so row 0 stays right when the places
// come from CENSUS. A map without an index gives an empty name.
void MapRowName(const PlaceScan& scan, char* out) {
  i32 mi = MapIDToIndex(scan.edit->ref.mapID);
  snprintf(out, 256, "%s", mi >= 0 ? MapAt(mi)->name : "");
}

// Set Place's list: row 0 the map (no place), then the place objects.
void PlaceInit(HWND dialog, VListRec* list) {
  const PlaceScan& scan = *ScanOf(dialog);
  i32 selected = 0;
  if (scan.placeListCount > 0 && SelectPlaceFile(scan) == 0) {
    // The more-places flag is masked off, since the rows are compared by code alone. When no row
    // matches or a read fails, the selection stays on row 0, the map.
    i32 want = scan.edit->place & kPlaceCodeMask;
    for (i32 i = 0; i < scan.placeListCount; ++i) {
      i32 code = 0, more = 0;
      if (FSGetObjectPlace2(CurrentObjFile(), PlaceRow(scan, i)->position, &code, &more)) break;
      if (code == want) {
        selected = i + 1;
        break;
      }
    }
  }
  VLSetSelect(selected, list);
  VLAutoScroll(list);
  SetItemValue(dialog, kSetPlaceMorePlaces, (scan.edit->place & kPlaceMoreFlag) ? 1 : 0);
}

// Gives at most four characters of the name key, plus the terminator. The map's row gives an empty
// text.
void PlaceRowText(HWND dialog, i32 row, char* text) {
  const PlaceScan& scan = *ScanOf(dialog);
  text[0] = 0;
  if (row >= 1 && row <= scan.placeListCount) snprintf(text, 5, "%.4s", PlaceRow(scan, row - 1)->nameKey);
}

// Row 0 shows the map's name in brackets, the others the text of their place. When that text
// cannot be read the row stays blank, and the return comes before the font is changed.
void DrawPlaceRow(HWND dialog, const Rect* row, i32 rowNumber) {
  const PlaceScan& scan = *ScanOf(dialog);
  char text[kPlaceTextBufferSize + 2] = "";
  if (rowNumber == 0) {
    char name[256];
    MapRowName(scan, name);
    snprintf(text, sizeof text, "[%s]", name);
  } else if (rowNumber <= scan.placeListCount) {
    const CollectionEntry* e = PlaceRow(scan, rowNumber - 1);
    if (SelectPlaceFile(scan) != 0 ||
        GetObjectPlaceText(e->mapID, e->layerID, CurrentObjFile(), e->position, text, rowNumber) != 0)
      return;
  }
  QDTextFont(3);
  QDTextSize(9);
  QDMoveTo((i16)(row->left + 4), (i16)(row->bottom - 5));
  QDDrawString(text);
  QDTextFont(0);
  QDTextSize(12);
}

// Returns 1 to end the dialog and 0 to keep it open. Code and text are first read into locals, so
// a failed read leaves the working copy as it was. Row 0 stores code 0 with the map's name.
i32 PlaceClick(HWND dialog, VListRec*, i16 item, i32* resultRow, i32 doubleClick) {
  const PlaceScan& scan = *ScanOf(dialog);
  ObjectEdit& e = *scan.edit;
  if (item == kSetPlaceCancel) return 1;
  if (item == kSetPlaceMorePlaces) {
    ToggleItemValue(dialog, kSetPlaceMorePlaces);
    return 0;
  }
  if (item != kSetPlaceSelect && !(item == kSetPlaceList && doubleClick)) return 0;
  i32 row = *resultRow;
  if (row < 0) return 0;
  char text[kPlaceTextBufferSize] = "";
  i32 place = 0;
  if (row >= 1 && row <= scan.placeListCount) {
    const CollectionEntry* entry = PlaceRow(scan, row - 1);
    if (RowPlaceCode(scan, row - 1, &place) != 0) return 0;
    if (GetObjectPlaceText(entry->mapID, entry->layerID, CurrentObjFile(), entry->position, text, row) != 0) return 0;
  } else {
    MapRowName(scan, text);
  }
  e.place = place;
  snprintf(e.placeText, sizeof e.placeText, "%s", text);
  // The code was stored without the flag, so a cleared box also removes an earlier one. With the
  // box set, "Main" becomes "Main, ...", while a text already ending in "..." is left alone.
  if (GetItemValue(dialog, kSetPlaceMorePlaces)) {
    e.place |= kPlaceMoreFlag;
    size_t n = strlen(e.placeText);
    if (!(n >= 3 && strcmp(e.placeText + n - 3, "...") == 0))
      snprintf(e.placeText + n, sizeof e.placeText - n, ", ...");
  }
  return 1;
}

i16 PlaceCodeInit(HWND dialog, void* data) {
  SetItemLong(dialog, kSetPlaceCodeCode, static_cast<PlaceScan*>(data)->edit->place & kPlaceCodeMask);
  SelIText(dialog, kSetPlaceCodeCode, 0, 32767);
  return 0;
}

// Ends with 1 for a new code and with 3 for Cancel, an unchanged code or a failed read of another
// place's code; 0 keeps the dialog open.
i16 PlaceCodeHit(HWND dialog, i32 itemWord, i32, void* data) {
  const PlaceScan& scan = *static_cast<PlaceScan*>(data);
  ObjectEdit& e = *scan.edit;
  i16 item = (i16)LOWORD(itemWord);
  if (item == kSetPlaceCodeCode && HIWORD(itemWord) == EN_CHANGE) ValidateNumberItem(dialog, kSetPlaceCodeCode, 0);
  if (item == kSetPlaceCodeCancel) return kSetPlaceCodeCancel;
  if (item != kSetPlaceCodeOK) return 0;
  char text[64];
  GetItemText(dialog, kSetPlaceCodeCode, text, 63);
  long n = 0;
  // An empty field, a text that does not start with a number and a negative number are all refused
  // by staying open.
  if (sscanf(text, "%ld", &n) != 1 || n < 0) return 0;
  i32 current = e.place & kPlaceCodeMask;
  if ((i32)n == current) return 3;
  // Going back to the code held at opening needs neither question nor search: with 12 at opening
  // and 15 now, typing 12 is accepted at once. The alert comes only when a nonzero code would be
  // replaced, and its answer 1 returns to the field.
  if ((i32)n != (e.openingPlace & kPlaceCodeMask)) {
    if (current != 0 && ShowAlert(kChangePlaceCodeAlert, nullptr) == 1) return 0;
    for (i32 i = 0; i < scan.placeListCount; ++i) {
      i32 code = 0;
      if (RowPlaceCode(scan, i, &code) != 0) return 3;
      if (code == (i32)n) {
        ShowAlert(kDuplicatePlaceCodeAlert, nullptr);
        return 0;
      }
    }
  }
  e.place = (i32)n;
  return 1;
}

// Clears the handle and count as well, so a second call does nothing.
void FreePlaceList(PlaceScan& scan) {
  if (scan.placeList) DisposeHandle(scan.placeList);
  scan.placeList = 0;
  scan.placeListCount = 0;
}

// Scans the map's Places file into the scan's list; the CENSUS map's places
// that meet the object when the map has none. 0 or the scan's status.
i32 CollectPlaces(PlaceScan& scan, i32 layerID, i32 mapID, i32 placesLayer) {
  // A map counts as having places only when it has a file for the Places layer. Without one, and
  // without CENSUS places to fall back on, the list stays empty and the result is still 0.
  i32 mi = MapIDToIndex(mapID);
  bool own = mi >= 0 && LayerIDToFileIndex(mi, placesLayer) >= 0;
  SummaryRecordProc proc = SPOneSummaryRecord;
  if (!own) {
    i32 census = MapNameToIndex("CENSUS");
    if (census < 0 || !CensusMapHasPlaces()) return 0;
    // Later file selections and the rows' map ids all take this field, so it must change before
    // the file is selected and the walk begins.
    scan.mapID = MapAt(census)->mapID;
    proc = SPOneSummaryRecordInRect;
  }
  scan.layerID = placesLayer;
  // The walk's callback reads places through the current object file, so the file is selected
  // first.
  i32 err = SelectPlaceFile(scan);
  if (err) return err;
  (void)layerID;
  return ForEachSummaryRecordAll(scan.mapID, placesLayer, proc, &scan, nullptr, nullptr);
}

i16 RunPlaceCodeDialog(PlaceScan* scan) {
  return RunModalDialog(kSetPlaceCodeDialog, GetActiveWindow(), scan, PlaceCodeInit, PlaceCodeHit);
}

}  // namespace

i32 SPOneSummaryRecord(const SummaryRecord& rec, i32, void* data) {
  return AppendPlaceRow(*static_cast<PlaceScan*>(data), rec, false);
}

i32 SPOneSummaryRecordInRect(const SummaryRecord& rec, i32, void* data) {
  return AppendPlaceRow(*static_cast<PlaceScan*>(data), rec, true);
}

i16 SetPlaceCodeDialog(ObjectEdit* edit) {
  // No scan: no other place's code to compare with.
  PlaceScan scan = {edit->ref.mapID, -1, edit, 0, 0};
  // With a count of 0 the duplicate search makes no pass, and with no handle there is nothing to
  // free afterwards.
  return RunPlaceCodeDialog(&scan);
}

// The list dialog's path returns 0 for Select and Cancel alike; a choice shows only in the working
// copy. On the Places layer itself the result is that of the code dialog, 1 or 3 when it ends
// normally.
i32 SetPlaceDialog(ObjectEdit* edit, i32 layerID, i32 mapID) {
  PlaceScan scan = {mapID, -1, edit, MyNewHandle(0), 0};
  if (!scan.placeList) {
    ReportTechError("SetPlaceDialog()", "MyNewHandle()", memFullErr);
    return 3;
  }
  i32 placesLayer = LayerNameToID(GetMessageString(kMsgPlacesLayer, nullptr));
  // Without a Places layer the list stays empty, and the dialog offers just the map's row.
  if (placesLayer != -1) {
    i32 err = CollectPlaces(scan, layerID, mapID, placesLayer);
    if (err) {
      FreePlaceList(scan);
      return err;
    }
    if (layerID == placesLayer) {
      i32 result = RunPlaceCodeDialog(&scan);
      FreePlaceList(scan);
      return result;
    }
  }
  ClearSearchStopped();
  if (scan.placeListCount > 1) {
    CollectionEntry* first = PlaceRow(scan, 0);
    // Sorted before the dialog opens because its rows are positions in this list; a later reorder
    // would make a click pick another place. Rows with equal keys keep the order of the scan.
    std::stable_sort(first, first + scan.placeListCount,
                     [](const CollectionEntry& a, const CollectionEntry& b) { return CompareNameKeys(&a, &b) < 0; });
  }
  // Cleared before and after the dialog, so texts cached for one run's rows do not carry over to
  // another run.
  ClearPlaceTextCache();
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kSetPlaceDialog;
  listDialog.listItem = kSetPlaceList;
  // One more than the places, for the map at row 0.
  listDialog.rowCount = scan.placeListCount + 1;
  listDialog.init = PlaceInit;
  listDialog.rowText = PlaceRowText;
  listDialog.drawRow = DrawPlaceRow;
  listDialog.hit = PlaceClick;
  listDialog.keepOK = 0;
  listDialog.outItem = &out;
  listDialog.data = &scan;
  ListDialog(listDialog);
  ClearPlaceTextCache();
  FreePlaceList(scan);
  return 0;
}
