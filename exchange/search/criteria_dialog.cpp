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
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The layers sorted by name, living while the dialog is open; each row's
// groupMark is its check in the layers list.
Handle gLayerCopy = nullptr;
i32 gLayerRows = 0;
std::vector<i32> gRowGroup;  // 1-based group of each sorted row
VListRec gLayersList;
VListRec gMapsList;
i32 gMapsInUse = 0;
i32 gMapsPassing = 0;

LayerRecord* CopyRow(i32 row) { return (LayerRecord*)*gLayerCopy + row; }

int CompareLayerNames(const void* a, const void* b) {
  return CompareCollated(((const LayerRecord*)a)->name, ((const LayerRecord*)b)->name, -1, 0);
}

// The index of the row-th map in use, or -1.
i32 MapInUseAt(i32 row) {
  for (i32 i = 0; row >= 0 && i < MapCount; ++i)
    if (MapAt(i)->inUse && row-- == 0) return i;
  return -1;
}

void CountMaps(HWND dialog) {
  i16 choice = GetPopupValue(dialog, kSearchCriteriaMapsChoice);
  gMapsInUse = gMapsPassing = 0;
  for (i32 i = 0; i < MapCount; ++i) {
    if (!MapAt(i)->inUse) continue;
    ++gMapsInUse;
    if (MapPassesChoice(i, choice)) ++gMapsPassing;
  }
}

i32 CountCheckedLayers() {
  i32 n = 0;
  for (i32 r = 0; r < gLayerRows; ++r)
    if (CopyRow(r)->groupMark) ++n;
  return n;
}

void GroupLayerRows() {
  gRowGroup.assign((size_t)gLayerRows, 0);
  i32 group = 0;
  const char* first = nullptr;
  for (i32 r = 0; r < gLayerRows; ++r) {
    if (!first || !EqualNamesIgnoringSuffix(first, CopyRow(r)->name)) {
      first = CopyRow(r)->name;
      ++group;
    }
    gRowGroup[(size_t)r] = group;
  }
}

void FillGroupPopup(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kSearchCriteriaLayerGroup);
  for (i32 r = 0; r < gLayerRows; ++r)
    if (r == 0 || gRowGroup[(size_t)r] != gRowGroup[(size_t)r - 1])
      SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)CopyRow(r)->name);
}

void UpdateStep(HWND dialog) {
  char name[256], distance[256];
  GetItemText(dialog, kSearchCriteriaName, name, kSearchNameTextMax);
  GetItemText(dialog, kSearchCriteriaDistance, distance, 255);
  CriteriaChoices c = {};
  c.criterion = GetPopupValue(dialog, kSearchCriteriaCriterion);
  c.nameText = name;
  c.distanceText = distance;
  c.layersChoice = GetPopupValue(dialog, kSearchCriteriaLayersChoice);
  c.checkedLayers = CountCheckedLayers();
  c.layerRows = gLayerRows;
  c.mapsChoice = GetPopupValue(dialog, kSearchCriteriaMapsChoice);
  c.mapsInUse = gMapsInUse;
  c.mapsPassing = gMapsPassing;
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
  if (row < 0) return;
  VLSetSelect(row, list);
  VLAutoScroll(list);
  VLSetSelect(-1, list);
}

void DisposeLists() {
  VLDispose(&gLayersList);
  VLDispose(&gMapsList);
}

void ToggleListRow(HWND dialog, VListRec* list, bool maps) {
  i32 row = -1;
  if (!VLGetSelect(&row, list)) return;
  if (maps) {
    i32 index = MapInUseAt(row);
    if (index >= 0) MapAt(index)->mark = (i16)!MapAt(index)->mark;
  } else if (row < gLayerRows) {
    CopyRow(row)->groupMark = (i16)!CopyRow(row)->groupMark;
  }
  VLSetSelect(-1, list);
  VLUpdate(list);
  if (maps) CountMaps(dialog);
}

// Search: refuses an unusable reference, else stores the criteria and the
// layers' and maps' search flags. 1 ends the dialog with Search, 3 as Cancel.
i16 CommitCriteria(HWND dialog) {
  i16 criterion = GetPopupValue(dialog, kSearchCriteriaCriterion);
  i16 reference = GetPopupValue(dialog, kSearchCriteriaReference);
  i32 refusal = CriteriaReferenceRefusal(criterion, reference);
  if (refusal) {
    char text[kResourceStringSize];
    StopAlert(GetMessageString((i16)refusal, text));
    SetUseAlertBox(1);
    return 0;
  }
  SearchCriteria.criterion = criterion;
  SearchCriteria.units = GetPopupValue(dialog, kSearchCriteriaUnits);
  SearchCriteria.reference = reference;
  SearchCriteria.mode = GetPopupValue(dialog, kSearchCriteriaMode);
  char text[256];
  GetItemText(dialog, kSearchCriteriaName, text, kSearchNameTextMax);
  std::snprintf(SearchCriteria.nameText, sizeof SearchCriteria.nameText, "%s", text);
  GetItemText(dialog, kSearchCriteriaDistance, text, kSearchDistanceTextMax);
  std::snprintf(SearchCriteria.distanceText, sizeof SearchCriteria.distanceText, "%s", text);
  SearchCriteria.mapsChoice = GetPopupValue(dialog, kSearchCriteriaMapsChoice);
  for (i32 i = 0; i < MapCount; ++i)
    MapAt(i)->searchFlag = MapAt(i)->inUse && MapPassesChoice(i, SearchCriteria.mapsChoice) ? 1 : 0;
  SearchCriteria.layersChoice = GetPopupValue(dialog, kSearchCriteriaLayersChoice);
  i16 group = GetPopupValue(dialog, kSearchCriteriaLayerGroup);
  for (i32 r = 0; r < gLayerRows; ++r) {
    i32 index = LayerIDToIndex(CopyRow(r)->layerID);
    if (index < 0) {
      ReportTechError("SCClick()", "LayerIDToIndex()", -1);
      DisposeLists();
      return kSearchCriteriaCancel;
    }
    i32 on = SearchCriteria.layersChoice == kLayersAll        ? 1
             : SearchCriteria.layersChoice == kLayersMultiple ? CopyRow(r)->groupMark != 0
                                                              : gRowGroup[(size_t)r] == group;
    LayerAt(index)->searchFlag = on;
  }
  DisposeLists();
  return kSearchCriteriaSearch;
}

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
  if (!gLayerCopy || rowNumber < 0 || rowNumber >= gLayerRows) return;
  const LayerRecord* layer = CopyRow(rowNumber);
  DrawCheckedRow(dialog, row, layer->groupMark != 0, kSearchCriteriaLayerCheckColumn, kSearchCriteriaLayerNameColumn,
                 layer->name);
}

void DrawSCMapRow(HWND dialog, const Rect* row, i32 rowNumber) {
  i32 index = MapInUseAt(rowNumber);
  if (index < 0) return;
  DrawCheckedRow(dialog, row, MapAt(index)->mark != 0, kSearchCriteriaMapCheckColumn, kSearchCriteriaMapNameColumn,
                 MapAt(index)->name);
}

i16 SCInit(HWND dialog, void*) {
  SetPopupTable(SearchCriteriaPopups, 7);
  InitPopups(kSearchCriteriaDialog, dialog);
  gLayerRows = gLayerCopy ? (i32)(GetHandleSize(gLayerCopy) / (i32)sizeof(LayerRecord)) : 0;
  if (gLayerRows > 1) qsort(*gLayerCopy, (size_t)gLayerRows, sizeof(LayerRecord), &CompareLayerNames);
  i32 firstSearchedLayer = -1;
  for (i32 r = 0; r < gLayerRows; ++r) {
    CopyRow(r)->groupMark = (i16)(CopyRow(r)->searchFlag != 0);
    if (CopyRow(r)->groupMark && firstSearchedLayer < 0) firstSearchedLayer = r;
  }
  if (MapCount == 1) MapAt(0)->searchFlag = 1;
  i32 firstSearchedMap = -1, mapRows = 0;
  for (i32 i = 0; i < MapCount; ++i) {
    MapAt(i)->mark = (i16)(MapAt(i)->searchFlag != 0);
    if (!MapAt(i)->inUse) continue;
    if (MapAt(i)->searchFlag && firstSearchedMap < 0) firstSearchedMap = mapRows;
    ++mapRows;
  }
  GroupLayerRows();
  FillGroupPopup(dialog);
  SetPopupValue(dialog, kSearchCriteriaCriterion, SearchCriteria.criterion);
  SetPopupValue(dialog, kSearchCriteriaLayersChoice, SearchCriteria.layersChoice);
  SetPopupValue(dialog, kSearchCriteriaMapsChoice, SearchCriteria.mapsChoice);
  SetPopupValue(dialog, kSearchCriteriaUnits, SearchCriteria.units);
  SetPopupValue(dialog, kSearchCriteriaReference, SearchCriteria.reference);
  SearchCriteria.mode = kSearchReplace;
  SetPopupValue(dialog, kSearchCriteriaMode, kSearchReplace);
  if (gLayerRows > 0)
    SetPopupValue(dialog, kSearchCriteriaLayerGroup,
                  (i16)(firstSearchedLayer >= 0 ? gRowGroup[(size_t)firstSearchedLayer] : 1));
  QDTextFont(3);
  QDTextSize(9);
  i32 status = VLNew(dialog, kSearchCriteriaLayersList, nullptr, gLayerRows, DrawSCLayerRow, &gLayersList);
  if (status == 0) status = VLNew(dialog, kSearchCriteriaMapsList, nullptr, mapRows, DrawSCMapRow, &gMapsList);
  QDTextFont(0);
  QDTextSize(12);
  if (status != 0) {
    ReportTechError("SCInit()", "VLNew()", status);
    DisposeLists();
    return (i16)status;
  }
  ScrollToRow(&gLayersList, firstSearchedLayer);
  ScrollToRow(&gMapsList, firstSearchedMap);
  SetDialogItemCString(dialog, kSearchCriteriaName, SearchCriteria.nameText);
  SetDialogItemCString(dialog, kSearchCriteriaDistance, SearchCriteria.distanceText);
  if (SearchCriteria.criterion == kCriterionStartsWith || SearchCriteria.criterion == kCriterionContains)
    SelIText(dialog, kSearchCriteriaName, 0, 32767);
  else if (SearchCriteria.criterion >= kCriterionWithin)
    SelIText(dialog, kSearchCriteriaDistance, 0, 32767);
  CountMaps(dialog);
  UpdateStep(dialog);
  return 0;
}

i16 SCClick(HWND dialog, i32 itemWord, i32, void*) {
  i16 item = (i16)LOWORD(itemWord);
  i32 chosen = 0;
  switch (item) {
    case kSearchCriteriaSearch: return CommitCriteria(dialog);
    case kSearchCriteriaCancel: DisposeLists(); return kSearchCriteriaCancel;
    case kSearchCriteriaCriterion:
    case kSearchCriteriaUnits:
    case kSearchCriteriaReference:
    case kSearchCriteriaLayersChoice:
    case kSearchCriteriaMode:
    case kSearchCriteriaLayerGroup: ReadPopup(dialog, item, &chosen); break;
    case kSearchCriteriaMapsChoice:
      ReadPopup(dialog, item, &chosen);
      CountMaps(dialog);
      break;
    case kSearchCriteriaAllLayers: {
      i16 mark = GetItemValue(dialog, kSearchCriteriaAllLayers) ? 0 : 1;
      for (i32 r = 0; r < gLayerRows; ++r) CopyRow(r)->groupMark = mark;
      VLUpdate(&gLayersList);
      break;
    }
    case kSearchCriteriaAllMaps: {
      i16 mark = GetItemValue(dialog, kSearchCriteriaAllMaps) ? 0 : 1;
      for (i32 i = 0; i < MapCount; ++i) MapAt(i)->mark = mark;
      VLUpdate(&gMapsList);
      CountMaps(dialog);
      break;
    }
    case kSearchCriteriaLayersList: ToggleListRow(dialog, &gLayersList, false); break;
    case kSearchCriteriaMapsList: ToggleListRow(dialog, &gMapsList, true); break;
    default: break;
  }
  UpdateStep(dialog);
  return 0;
}

i32 SearchCriteriaDialog() {
  for (;;) {
    CheckForCDChange();
    if (SearchCriteria.units == -1) SearchCriteria.units = CurrentDistanceUnit();
    gLayerCopy = LayerList;
    i32 status = LayerList ? HandToHand(&gLayerCopy) : 0;
    if (status != 0 || !gLayerCopy) {
      gLayerCopy = nullptr;
      ReportTechError("SearchCriteriaDialog()", "MyNewHandle()", status ? status : -108);
      return status ? status : -108;
    }
    RegisterToolboxClasses();  // the template's lists
    i16 ended = RunModalDialog(kSearchCriteriaDialog, GetMainWindow(), nullptr, SCInit, SCClick);
    DisposeHandle(gLayerCopy);
    gLayerCopy = nullptr;
    gLayerRows = 0;
    if (ended != kSearchCriteriaSearch) return ended == -1 ? -1 : 0;
    StoreSetWatchCursor();
    BeginReadOnlyFiles();
    RunSearch();
    EndReadOnlyFiles(CloseBufferedFilesAtEnd);
    StoreInitCursor();
    i32 shown = SearchCollectionDialog(1);
    if (shown != kSearchCriteriaCancel) return shown == -1 ? -1 : 0;
  }
}
