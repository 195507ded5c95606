/*
 * Runs the search criteria dialog, then the search, then the collection dialog, and comes back to
 * the criteria when that one is cancelled. SCInit fills the controls from SearchCriteria and the
 * search flags of layers and maps; SCClick handles each click and lets UpdateStep rebuild the
 * view. The checks stay provisional, on a sorted copy of the layers and in the maps' marks, until
 * CommitCriteria turns them into the criteria and search flags that are set before RunSearch is
 * called. Both lists must be disposed on each way out of the dialog.
 */
#include "exchange/search/criteria_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "exchange/search/collection_dialog.h"
#include "exchange/search/criteria_rules.h"
#include "exchange/search/search_engine.h"
#include "exchange/search/search_state.h"
#include "geometry/great_circle.h"
#include "render/name_texts.h"
#include "store/cdmaps/drive_scan.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/store_hooks.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/glue/event_record.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kCriteriaClickCaller = "SCClick()";

// What one running dialog carries: the layers sorted by name, whose rows'
// groupMark are the checks of the layers list, and its two lists.
struct CriteriaDialogState {
  // A private copy of LayerList, so that sorting and checking leave the real table alone.
  // SearchCriteriaDialog makes and disposes it.
  Handle layerCopy;
  i32 layerRows;
  std::vector<i32> rowGroup;  // 1-based group of each sorted row
  VListRec layersList;
  VListRec mapsList;
  // Both counts are as CountMaps last left them.
  i32 mapsInUse;
  i32 mapsPassing;
};

CriteriaDialogState* CriteriaStateOf(HWND dialog) { return (CriteriaDialogState*)GetDialogData(dialog); }

// The pointer holds only while the handle's block stays put, and row must lie within 0 to
// layerRows - 1, as nothing is checked here.
LayerRecord* CriteriaLayerRow(const CriteriaDialogState* s, i32 row) { return (LayerRecord*)*s->layerCopy + row; }

int CompareLayerNames(const void* a, const void* b) {
  return CompareCollated(((const LayerRecord*)a)->name, ((const LayerRecord*)b)->name, -1, 0);
}

// The index of the row-th map in use, or -1.
i32 MapInUseAt(i32 row) {
  // The row number is lowered only at maps in use. With maps 0 and 2 in use and 1 not, row 1 drops
  // to 0 at map 0, skips map 1 and matches at map 2.
  for (i32 i = 0; row >= 0 && i < MapCount; ++i)
    if (MapAt(i)->inUse && row-- == 0) return i;
  return -1;
}

// UpdateStep passes these counts on without refreshing them, so this has to run before it whenever
// the maps choice or a map's mark has changed.
void CountMaps(HWND dialog) {
  CriteriaDialogState* s = CriteriaStateOf(dialog);
  i16 choice = GetPopupValue(dialog, kSearchCriteriaMapsChoice);
  s->mapsInUse = s->mapsPassing = 0;
  for (i32 i = 0; i < MapCount; ++i) {
    if (!MapAt(i)->inUse) continue;
    ++s->mapsInUse;
    if (MapPassesChoice(i, choice)) ++s->mapsPassing;
  }
}

i32 CountCheckedLayers(const CriteriaDialogState* s) {
  i32 n = 0;
  for (i32 r = 0; r < s->layerRows; ++r)
    if (CriteriaLayerRow(s, r)->groupMark) ++n;
  return n;
}

// Needs the rows sorted by name, because each name is compared only with the first name of the
// current group. Rows named alike but for the suffix, in the pattern A A B C C, get groups 1 1 2 3
// 3.
void GroupLayerRows(CriteriaDialogState* s) {
  s->rowGroup.assign((size_t)s->layerRows, 0);
  i32 group = 0;
  const char* first = nullptr;
  for (i32 r = 0; r < s->layerRows; ++r) {
    if (!first || !EqualNamesIgnoringSuffix(first, CriteriaLayerRow(s, r)->name)) {
      first = CriteriaLayerRow(s, r)->name;
      ++group;
    }
    s->rowGroup[(size_t)r] = group;
  }
}

// Adds one entry per group, under the name of its first row. The entries go in by group number,
// since CommitCriteria compares the popup's value with rowGroup directly.
void FillGroupPopup(HWND dialog) {
  const CriteriaDialogState* s = CriteriaStateOf(dialog);
  HWND combo = GetDlgItem(dialog, kSearchCriteriaLayerGroup);
  for (i32 r = 0; r < s->layerRows; ++r)
    if (r == 0 || s->rowGroup[(size_t)r] != s->rowGroup[(size_t)r - 1])
      SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)CriteriaLayerRow(s, r)->name);
}

// Works the view out afresh from the controls and counts, not from what was clicked, so each
// handler can simply end with it. The rules themselves are in ApplyCriteriaUpdateStep; here the
// inputs are gathered and the result is shown.
void UpdateStep(HWND dialog) {
  const CriteriaDialogState* s = CriteriaStateOf(dialog);
  char name[256], distance[256];
  GetItemText(dialog, kSearchCriteriaName, name, kSearchNameTextMax);
  GetItemText(dialog, kSearchCriteriaDistance, distance, 255);
  CriteriaChoices c = {};
  c.criterion = GetPopupValue(dialog, kSearchCriteriaCriterion);
  // The choices only point at the two local buffers, which must therefore outlive the
  // ApplyCriteriaUpdateStep call.
  c.nameText = name;
  c.distanceText = distance;
  c.layersChoice = GetPopupValue(dialog, kSearchCriteriaLayersChoice);
  c.checkedLayers = CountCheckedLayers(s);
  c.layerRows = s->layerRows;
  c.mapsChoice = GetPopupValue(dialog, kSearchCriteriaMapsChoice);
  c.mapsInUse = s->mapsInUse;
  c.mapsPassing = s->mapsPassing;
  CriteriaView v;
  ApplyCriteriaUpdateStep(c, &v);
  ShowHideItem(dialog, kSearchCriteriaName, v.showName);
  ShowHideItem(dialog, kSearchCriteriaDistance, v.showDistance);
  ShowHideItem(dialog, kSearchCriteriaUnits, v.showDistance);
  ShowHideItem(dialog, kSearchCriteriaOf, v.showDistance);
  ShowHideItem(dialog, kSearchCriteriaReference, v.showReference);
  ShowHideItem(dialog, kSearchCriteriaLayersCount, v.showLayerList);
  ShowHideItem(dialog, kSearchCriteriaAllLayers, v.showLayerList);
  ShowHideItem(dialog, kSearchCriteriaLayersList, v.showLayerList);
  ShowHideItem(dialog, kSearchCriteriaLayerGroup, v.showLayerGroups);
  ShowHideItem(dialog, kSearchCriteriaMapsCount, v.showMapList);
  ShowHideItem(dialog, kSearchCriteriaAllMaps, v.showMapList);
  ShowHideItem(dialog, kSearchCriteriaMapsList, v.showMapList);
  // A distance that is no number is cleaned (with a beep) as it is typed.
  if (v.showDistance && distance[0]) ValidateNumberItem(dialog, kSearchCriteriaDistance, 1);
  if (v.showLayerList) {
    SetItemValue(dialog, kSearchCriteriaAllLayers, v.allLayersChecked ? 1 : 0);
    SetItemTextIfChanged(dialog, kSearchCriteriaLayersCount, v.layersText);
  }
  if (v.showMapList) {
    SetItemValue(dialog, kSearchCriteriaAllMaps, v.allMapsChecked ? 1 : 0);
    SetItemTextIfChanged(dialog, kSearchCriteriaMapsCount, v.mapsText);
  }
  EnableDialogItem(dialog, kSearchCriteriaSearch, v.searchEnabled ? 1 : 0);
}

// Shows the row and then leaves no row selected.
void ScrollToRow(VListRec* list, i32 row) {
  // SCInit passes -1 when no row was searched last time; the list then stays where it is.
  if (row < 0) return;
  VLSetSelect(row, list);
  VLAutoScroll(list);
  VLSetSelect(-1, list);
}

void DisposeLists(CriteriaDialogState* s) {
  VLDispose(&s->layersList);
  VLDispose(&s->mapsList);
}

// The selection serves only to learn which row was clicked. It is cleared afterwards, so that the
// check mark alone shows the row's state.
void ToggleListRow(HWND dialog, VListRec* list, bool maps) {
  const CriteriaDialogState* s = CriteriaStateOf(dialog);
  i32 row = -1;
  if (!VLGetSelect(&row, list)) return;
  if (maps) {
    i32 index = MapInUseAt(row);
    // This mark lives in the map table and outlasts a Cancel, but SCInit sets it again from
    // searchFlag at the next opening.
    if (index >= 0) EditMapAt(index)->mark = (i16)!MapAt(index)->mark;
  } else if (row < s->layerRows) {
    CriteriaLayerRow(s, row)->groupMark = (i16)!CriteriaLayerRow(s, row)->groupMark;
  }
  VLSetSelect(-1, list);
  VLUpdate(list);
  if (maps) CountMaps(dialog);
}

// Search: refuses an unusable reference, else stores the criteria and the
// layers' and maps' search flags. 1 ends the dialog with Search, 3 as Cancel.
i16 CommitCriteria(HWND dialog) {
  CriteriaDialogState* s = CriteriaStateOf(dialog);
  i16 criterion = GetPopupValue(dialog, kSearchCriteriaCriterion);
  i16 reference = GetPopupValue(dialog, kSearchCriteriaReference);
  i32 refusal = CriteriaReferenceRefusal(criterion, reference);
  // The refusal is a message number. Returning 0 keeps the dialog open with its lists intact, so
  // another reference can be chosen.
  if (refusal) {
    char text[kResourceStringSize];
    StopAlert(GetMessageString((i16)refusal, text));
    SetUseAlertBox(1);
    return 0;
  }
  // Starting from the current record keeps the value of any field that the dialog does not set.
  SearchCriteriaRecord chosen = SearchCriteria;
  chosen.criterion = criterion;
  chosen.units = GetPopupValue(dialog, kSearchCriteriaUnits);
  chosen.reference = reference;
  chosen.mode = GetPopupValue(dialog, kSearchCriteriaMode);
  char text[256];
  GetItemText(dialog, kSearchCriteriaName, text, kSearchNameTextMax);
  // A text longer than the field is cut to fit and still ends in a null.
  std::snprintf(chosen.nameText, sizeof chosen.nameText, "%s", text);
  GetItemText(dialog, kSearchCriteriaDistance, text, kSearchDistanceTextMax);
  std::snprintf(chosen.distanceText, sizeof chosen.distanceText, "%s", text);
  chosen.mapsChoice = GetPopupValue(dialog, kSearchCriteriaMapsChoice);
  chosen.layersChoice = GetPopupValue(dialog, kSearchCriteriaLayersChoice);
  // Must come before the loops below, which read mapsChoice and layersChoice from SearchCriteria.
  SetSearchCriteria(chosen);
  // Each map is written, also those not in use, so no flag from an earlier search survives.
  for (i32 i = 0; i < MapCount; ++i)
    EditMapAt(i)->searchFlag = MapAt(i)->inUse && MapPassesChoice(i, SearchCriteria.mapsChoice) ? 1 : 0;
  i16 group = GetPopupValue(dialog, kSearchCriteriaLayerGroup);
  for (i32 r = 0; r < s->layerRows; ++r) {
    // The copy is in name order, so a row number says nothing about the place in the layer table;
    // the layer is found by its ID.
    i32 index = LayerIDToIndex(CriteriaLayerRow(s, r)->layerID);
    if (index < 0) {
      ReportTechError(kCriteriaClickCaller, "LayerIDToIndex()", -1);
      DisposeLists(s);
      // Ending as Cancel keeps SearchCriteriaDialog from running a search with only part of the
      // layers flagged.
      return kSearchCriteriaCancel;
    }
    // All layers, the checked ones, or else the rows of the chosen group: with groups 1 1 2 3 3
    // and the popup at 3, the last two rows are flagged.
    i32 on = SearchCriteria.layersChoice == kLayersAll        ? 1
             : SearchCriteria.layersChoice == kLayersMultiple ? CriteriaLayerRow(s, r)->groupMark != 0
                                                              : s->rowGroup[(size_t)r] == group;
    EditLayerAt(index)->searchFlag = on;
  }
  DisposeLists(s);
  return kSearchCriteriaSearch;
}

// The two columns are dialog items of which only the left edge is used. The check mark is drawn in
// font 0 at size 12 and the name in font 3 at size 9; font 0 at size 12 is left set for whatever
// draws next.
void DrawCheckedRow(HWND dialog, const Rect* row, bool checked, i16 checkColumn, i16 nameColumn, const char* name) {
  QDTextFont(3);
  QDTextSize(9);
  i16 baseline = (i16)(row->bottom - 5);
  if (checked) {
    QDTextFont(0);
    QDTextSize(12);
    QDMoveTo(GetItemRect(dialog, checkColumn).left, baseline);
    QDDrawChar((char)kCheckMark);
    QDTextFont(3);
    QDTextSize(9);
  }
  QDMoveTo(GetItemRect(dialog, nameColumn).left, baseline);
  QDDrawString(name);
  QDTextFont(0);
  QDTextSize(12);
}

}  // namespace

void DrawSCLayerRow(HWND dialog, const Rect* row, i32 rowNumber) {
  const CriteriaDialogState* s = CriteriaStateOf(dialog);
  if (!s) return;
  if (!s->layerCopy || rowNumber < 0 || rowNumber >= s->layerRows) return;
  const LayerRecord* layer = CriteriaLayerRow(s, rowNumber);
  DrawCheckedRow(dialog, row, layer->groupMark != 0, kSearchCriteriaLayerCheckColumn, kSearchCriteriaLayerNameColumn,
                 layer->name);
}

void DrawSCMapRow(HWND dialog, const Rect* row, i32 rowNumber) {
  // List rows count only the maps in use, so the row has to be turned into a map index first.
  i32 index = MapInUseAt(rowNumber);
  if (index < 0) return;
  DrawCheckedRow(dialog, row, MapAt(index)->mark != 0, kSearchCriteriaMapCheckColumn, kSearchCriteriaMapNameColumn,
                 MapAt(index)->name);
}

i16 SCInit(HWND dialog, void* data) {
  CriteriaDialogState* s = (CriteriaDialogState*)data;
  SetPopupTable(EditPopupTables().searchCriteria);
  InitPopups(kSearchCriteriaDialog, dialog);
  s->layerRows = s->layerCopy ? (i32)(GetHandleSize(s->layerCopy) / (i32)sizeof(LayerRecord)) : 0;
  // The sort comes before everything else that uses row numbers: the checks, rowGroup, the popup's
  // entries and the list all index the sorted copy.
  if (s->layerRows > 1) qsort(*s->layerCopy, (size_t)s->layerRows, sizeof(LayerRecord), &CompareLayerNames);
  i32 firstSearchedLayer = -1;
  for (i32 r = 0; r < s->layerRows; ++r) {
    CriteriaLayerRow(s, r)->groupMark = (i16)(CriteriaLayerRow(s, r)->searchFlag != 0);
    if (CriteriaLayerRow(s, r)->groupMark && firstSearchedLayer < 0) firstSearchedLayer = r;
  }
  // A single map is searched whatever its flag was, so it opens checked.
  if (MapCount == 1) EditMapAt(0)->searchFlag = 1;
  i32 firstSearchedMap = -1, mapRows = 0;
  for (i32 i = 0; i < MapCount; ++i) {
    EditMapAt(i)->mark = (i16)(MapAt(i)->searchFlag != 0);
    if (!MapAt(i)->inUse) continue;
    // Holds a list row, not a map index: with map 1 not in use and map 2 the first one searched,
    // it becomes 1.
    if (MapAt(i)->searchFlag && firstSearchedMap < 0) firstSearchedMap = mapRows;
    ++mapRows;
  }
  GroupLayerRows(s);
  FillGroupPopup(dialog);
  SetPopupValue(dialog, kSearchCriteriaCriterion, SearchCriteria.criterion);
  SetPopupValue(dialog, kSearchCriteriaLayersChoice, SearchCriteria.layersChoice);
  SetPopupValue(dialog, kSearchCriteriaMapsChoice, SearchCriteria.mapsChoice);
  SetPopupValue(dialog, kSearchCriteriaUnits, SearchCriteria.units);
  SetPopupValue(dialog, kSearchCriteriaReference, SearchCriteria.reference);
  // The mode is not carried over: each opening starts at replace, and any other mode has to be
  // chosen again.
  SetSearchMode(kSearchReplace);
  SetPopupValue(dialog, kSearchCriteriaMode, kSearchReplace);
  // Without layers the popup has no entries to select. Otherwise it opens at the group of the
  // first searched layer, or at group 1.
  if (s->layerRows > 0)
    SetPopupValue(dialog, kSearchCriteriaLayerGroup,
                  (i16)(firstSearchedLayer >= 0 ? s->rowGroup[(size_t)firstSearchedLayer] : 1));
  // Both lists are created with the font of their names current; the usual font is put back before
  // the status is looked at, so a failure leaves it restored too.
  QDTextFont(3);
  QDTextSize(9);
  i32 status = VLNew(dialog, kSearchCriteriaLayersList, nullptr, s->layerRows, DrawSCLayerRow, &s->layersList);
  if (status == 0) status = VLNew(dialog, kSearchCriteriaMapsList, nullptr, mapRows, DrawSCMapRow, &s->mapsList);
  QDTextFont(0);
  QDTextSize(12);
  if (status != 0) {
    ReportTechError("SCInit()", "VLNew()", status);
    DisposeLists(s);
    return (i16)status;
  }
  ScrollToRow(&s->layersList, firstSearchedLayer);
  ScrollToRow(&s->mapsList, firstSearchedMap);
  SetDialogItemCString(dialog, kSearchCriteriaName, SearchCriteria.nameText);
  SetDialogItemCString(dialog, kSearchCriteriaDistance, SearchCriteria.distanceText);
  // Selects the whole text that the criterion uses, so typing replaces it. Criteria numbered from
  // kCriterionWithin up are taken as the ones with a distance.
  if (SearchCriteria.criterion == kCriterionStartsWith || SearchCriteria.criterion == kCriterionContains)
    SelIText(dialog, kSearchCriteriaName, 0, 32767);
  else if (SearchCriteria.criterion >= kCriterionWithin)
    SelIText(dialog, kSearchCriteriaDistance, 0, 32767);
  CountMaps(dialog);
  UpdateStep(dialog);
  return 0;
}

// Returning 0 keeps the dialog open; Search and Cancel return from their own cases, past the
// UpdateStep at the end. Other items, typing in a text field included, fall through to it so that
// the view follows them.
i16 SCClick(HWND dialog, i32 itemWord, i32, void* data) {
  CriteriaDialogState* s = (CriteriaDialogState*)data;
  i16 item = (i16)LOWORD(itemWord);
  i32 chosen = 0;
  switch (item) {
    case kSearchCriteriaSearch: return CommitCriteria(dialog);
    case kSearchCriteriaCancel: DisposeLists(s); return kSearchCriteriaCancel;
    case kSearchCriteriaCriterion:
    case kSearchCriteriaUnits:
    case kSearchCriteriaReference:
    case kSearchCriteriaLayersChoice:
    case kSearchCriteriaMode:
    // The value read is not used here, as UpdateStep and CommitCriteria fetch the popup values
    // themselves.
    case kSearchCriteriaLayerGroup: ReadPopup(dialog, item, &chosen); break;
    case kSearchCriteriaMapsChoice:
      ReadPopup(dialog, item, &chosen);
      CountMaps(dialog);
      break;
    case kSearchCriteriaAllLayers: {
      // The new mark is the opposite of what the box shows. The box is not set here: UpdateStep
      // does that from the number of checked rows.
      i16 mark = GetItemValue(dialog, kSearchCriteriaAllLayers) ? 0 : 1;
      for (i32 r = 0; r < s->layerRows; ++r) CriteriaLayerRow(s, r)->groupMark = mark;
      VLUpdate(&s->layersList);
      break;
    }
    case kSearchCriteriaAllMaps: {
      i16 mark = GetItemValue(dialog, kSearchCriteriaAllMaps) ? 0 : 1;
      // Maps not in use are marked too, which changes nothing: CountMaps and CommitCriteria both
      // test inUse.
      for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->mark = mark;
      VLUpdate(&s->mapsList);
      CountMaps(dialog);
      break;
    }
    case kSearchCriteriaLayersList: ToggleListRow(dialog, &s->layersList, false); break;
    case kSearchCriteriaMapsList: ToggleListRow(dialog, &s->mapsList, true); break;
    default: break;
  }
  UpdateStep(dialog);
  return 0;
}

i32 SearchCriteriaDialog() {
  for (;;) {
    CheckForCDChange();
    // Units of -1 stand for none chosen yet, and the current distance unit is taken.
    if (SearchCriteria.units == -1) SetSearchUnits(CurrentDistanceUnit());
    CriteriaDialogState state = {};
    state.layerCopy = LayerList;
    // HandToHand replaces the handle it is given with a copy, which is why layerCopy starts as
    // LayerList itself. After a failure it may still be LayerList, so it must not be disposed on
    // that path.
    i32 status = LayerList ? HandToHand(&state.layerCopy) : 0;
    if (status != 0 || !state.layerCopy) {
      ReportTechError("SearchCriteriaDialog()", "MyNewHandle()", status ? status : memFullErr);
      return status ? status : memFullErr;
    }
    RegisterToolboxClasses();  // the template's lists
    i16 ended = RunModalDialog(kSearchCriteriaDialog, GetMainWindow(), &state, SCInit, SCClick);
    // The lists are gone by now, disposed by SCInit on failure or by SCClick at the end; only the
    // copy is left to free.
    DisposeHandle(state.layerCopy);
    if (ended != kSearchCriteriaSearch) return ended == -1 ? -1 : 0;
    SetWatchCursor();
    BeginReadOnlyFiles();
    RunSearch();
    EndReadOnlyFiles(CloseBufferedFilesAtEnd);
    InitCursor();
    // Opens whatever RunSearch found, as its outcome is not tested here.
    i32 shown = SearchCollectionDialog(1);
    // Cancel goes round again with a new layer copy, and SCInit then shows the criteria and flags
    // just stored.
    if (shown != kSearchCriteriaCancel) return shown == -1 ? -1 : 0;
  }
}
