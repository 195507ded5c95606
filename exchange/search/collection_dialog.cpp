/*
 * Runs the list of collected objects as a loop around a modal list dialog. Each pass works in a
 * read-only file session, lets the callbacks fill, draw and enable the list, and ends the session
 * before a follow-up list of intersections or addresses may open. CollectionHit acts on a click,
 * and its return value decides whether the dialog ends; the choice reaches the follow-up list
 * through ChosenCollectedObject, and LastCollectionRow lets the next opening select the same row.
 * The follow-up dialogs and the visible-subset flag are installed from outside, and null stands
 * for none.
 */
#include "exchange/search/collection_dialog.h"
#include "toolbox/glue/hook_records.h"

#include <cstdio>
#include <cstring>

#include "exchange/search/collection_files.h"
#include "exchange/search/run_sort.h"
#include "exchange/search/search_state.h"
#include "exchange/search/show_on_map.h"
#include "render/column_text.h"
#include "render/hit_test/distance_selection.h"
#include "render/object_refs.h"
#include "render/view.h"
#include "store/edits/object_find.h"
#include "store/records/object_file.h"
#include "store/records/place_text.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/store_hooks.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// What the program installs once; written only by the Install functions below.
struct CollectionInstalls {
  // Read through the pointer each time the list is fitted, so the flag must outlive the dialog;
  // null counts as on.
  const i32* useVisibleSubset;
  CollectionObjectDialog intersections;
  CollectionObjectDialog addresses;
};
CollectionInstalls gInstalled = {nullptr, nullptr, nullptr};

// One opening of the dialog; it travels on the dialog window.
struct CollectionDialogData {
  VListRec* list;  // from the init on
};

CollectionDialogData* CollectionDialogOf(HWND dialog) { return static_cast<CollectionDialogData*>(GetListDialogData(dialog)); }

// Points into the collection's own storage, or is null for a row outside it, such as the -1 of an
// empty selection.
const CollectionEntry* CollectionRowAt(i32 row) {
  if (row < 0 || row >= CountCollectedObjects()) return nullptr;
  return (const CollectionEntry*)*SearchCollection + row;
}

// A row outside the collection gives the reference 0, 0, 0 rather than an error, so callers that
// need an object test the row first.
ObjectRef RefOfRow(i32 row) {
  ObjectRef ref = {0, 0, 0};
  const CollectionEntry* e = CollectionRowAt(row);
  if (e) MakeObjectRef(&ref, e->mapID, e->layerID, e->position);
  return ref;
}

i32 SelectedCollectionRow(HWND dialog) {
  VListRec* list = CollectionDialogOf(dialog)->list;
  i32 row = -1;
  // The list is null until InitCollectionList has stored it, and that counts as no selection.
  return list && VLGetSelect(&row, list) ? row : -1;
}

void ShowCount(HWND dialog) {
  char text[kResourceStringSize + 32];
  FormatCollectionCount(text, sizeof text);
  SetDialogItemCString(dialog, kSearchCollectionCount, text);
}

// Fits the list above the check box (when it shows) and to whole rows.
void FitList(HWND dialog, VListRec* list) {
  Rect box = GetItemRect(dialog, kSearchCollectionList);
  if (gInstalled.useVisibleSubset == nullptr || *gInstalled.useVisibleSubset) {
    Rect check = GetItemRect(dialog, kSearchCollectionHideOthers);
    if (box.bottom > check.top - 1) box.bottom = (i16)(check.top - 1);
  } else {
    HideDItem(dialog, kSearchCollectionHideOthers);
  }
  // Integer division drops a partial row: with rows 16 high, a box from 20 to 125 holds 6 of them
  // and ends at 116.
  box.bottom = (i16)(box.top + kVListRowHeight * ((box.bottom - box.top) / kVListRowHeight));
  SetItemRect(dialog, kSearchCollectionList, &box);
  Point topLeft = {box.top, box.left};
  Point bottomRight = {box.bottom, box.right};
  VLResize(list, topLeft, bottomRight);
}

void InitCollectionList(HWND dialog, VListRec* list) {
  CollectionDialogOf(dialog)->list = list;
  ShowCount(dialog);
  ShowHideItem(dialog, kSearchCollectionStoppedNote, SearchStopped ? 1 : 0);
  SetItemValue(dialog, kSearchCollectionHideOthers, HideUncollectedObjects ? 1 : 0);
  FitList(dialog, list);
  VLSetSelect(-1, list);
  // The old row is selected again only if it still holds the remembered object, since a load or a
  // sort may have put another one there.
  if (LastCollectionRow != -1 && LastCollectionRow < CountCollectedObjects() &&
      EqualObjectRefs(RefOfRow(LastCollectionRow), ChosenCollectedObject)) {
    VLSetSelect(LastCollectionRow, list);
    VLAutoScroll(list);
  }
}

// After every event: the buttons that need a row, a collection or a street.
i32 EnableCollectionItems(HWND dialog, const EventRecord*, i16*) {
  i32 row = SelectedCollectionRow(dialog);
  EnableDialogItem(dialog, kSearchCollectionShow, row >= 0);
  EnableDialogItem(dialog, kSearchCollectionShowZoom, row >= 0);
  i32 any = CountCollectedObjects() > 0;
  EnableDialogItem(dialog, kSearchCollectionSave, any);
  EnableDialogItem(dialog, kSearchCollectionShowAll, any);
  // The street test runs on what an alias stands for, so an alias row of a street enables both
  // buttons; a failed resolve leaves them off.
  i32 street = 0;
  if (row >= 0) {
    ObjectRef ref = RefOfRow(row);
    if (ResolveAlias(&ref, 0) == 0) street = IsSegmentedObject(ref.mapID, ref.layerID, ref.position) != 0;
  }
  EnableDialogItem(dialog, kSearchCollectionIntersections, street);
  EnableDialogItem(dialog, kSearchCollectionAddresses, street);
  return 0;
}

// Show on Map (zoom mode 5) or Show on Map & Zoom (4); 1 ends the dialog.
i32 ShowRow(i32 row, i16 zoomMode) {
  if (row < 0) return 0;
  SetWatchCursor();
  // The row's own reference is remembered, not the resolved one, so that the next opening finds it
  // equal to the row and selects it again.
  SetChosenCollectedObject(RefOfRow(row));
  ObjectRef object = ChosenCollectedObject;
  if (ResolveAlias(&object, 1) != 0) {
    InitCursor();
    return 0;
  }
  ShowRequest show;
  show.operation = kShowReplace;
  show.object = object;
  show.selectMode = kSelectReplace;
  show.zoomMode = zoomMode;
  ShowOnMap(show);
  InitCursor();
  NoteLastCollectionRow(row);
  return 1;
}

// Remembers the resolved object, because SearchCollectionDialog passes ChosenCollectedObject on to
// the list it opens next. With no row or a failed resolve it returns 0 and the dialog stays open.
i32 ChooseStreet(i32 row) {
  if (row < 0) return 0;
  ObjectRef object = RefOfRow(row);
  if (ResolveAlias(&object, 1) != 0) return 0;
  SetChosenCollectedObject(object);
  NoteLastCollectionRow(row);
  return 1;
}

i32 CollectionHit(HWND dialog, VListRec* list, i16 item, i32* resultRow, i32 doubleClick) {
  i32 row = *resultRow;
  if (item == kSearchCollectionList && doubleClick) item = kSearchCollectionShow;
  switch (item) {
    case kSearchCollectionShow: return ShowRow(row, kZoomShow);
    case kSearchCollectionShowZoom: return ShowRow(row, kZoomFit);
    case kSearchCollectionShowAll:
      // Works without a selection too: row -1 stores the zero reference and -1, which
      // InitCollectionList takes as nothing to select.
      SetChosenCollectedObject(RefOfRow(row));
      NoteLastCollectionRow(row >= 0 ? row : -1);
      SetWatchCursor();
      ShowAllCollected();
      return 1;
    case kSearchCollectionIntersections:
    case kSearchCollectionAddresses: return ChooseStreet(row);
    case kSearchCollectionSave:
      // The export begins and ends a read-only session of its own, so this one is ended first and
      // begun again afterwards for the rows still to be drawn.
      EndReadOnlyFiles(CloseBufferedFilesAtEnd);
      ExportSearchCollection(dialog);
      BeginReadOnlyFiles();
      return 0;
    case kSearchCollectionLoad:
      ImportSearchCollection(dialog);
      VLResetRows(list, CountCollectedObjects());
      ShowCount(dialog);
      return 0;
    case kSearchCollectionHideOthers:
      ToggleItemValue(dialog, kSearchCollectionHideOthers);
      SetHideUncollectedObjects(GetItemValue(dialog, kSearchCollectionHideOthers) ? 1 : 0);
      return 0;
    case kSearchCollectionClose: return 1;
    default: return 0;
  }
}

i32 RunListDialog() {
  // Lives on this stack frame, which is enough because ListDialog returns only when the dialog has
  // ended.
  CollectionDialogData data = {nullptr};
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kSearchCollectionDialog;
  listDialog.listItem = kSearchCollectionList;
  listDialog.rowCount = CountCollectedObjects();
  listDialog.init = InitCollectionList;
  listDialog.rowText = SNRowText;
  listDialog.hook = EnableCollectionItems;
  listDialog.drawRow = DrawSNItem;
  listDialog.hit = CollectionHit;
  listDialog.keepOK = 1;
  listDialog.outItem = &out;
  listDialog.data = &data;
  ListDialog(listDialog);
  if (out == kSearchCollectionList) out = kSearchCollectionShow;  // a double click on a row
  return out;
}

}  // namespace

i16 ObjectTypeBitmap(i32 type) {
  static const i16 kBitmaps[8] = {0,
                                  kSearchRectBitmap,
                                  kSearchCircleBitmap,
                                  kSearchPointBitmap,
                                  kSearchPolylineBitmap,
                                  kSearchPolygonBitmap,
                                  kSearchTextBitmap,
                                  kSearchPictureBitmap};
  return type >= 1 && type <= 7 ? kBitmaps[type] : 0;
}

void FormatCollectionCount(char* out, i32 size) {
  i32 n = CountCollectedObjects(), aliases = 0;
  // Alias rows are taken out of the number and told of in the note: 5 rows with 2 aliases give 3
  // and a note formatted with 2; with no alias the note stays empty.
  for (i32 i = 0; i < n; ++i)
    if (CollectionRowAt(i)->flags & kCollectedAliasRow) ++aliases;
  char note[kResourceStringSize] = "";
  if (aliases == 1) {
    GetMessageString(kPlusOneAliasMessage, note);
  } else if (aliases > 1) {
    char format[kResourceStringSize];
    std::snprintf(note, sizeof note, GetMessageString(kPlusAliasesMessage, format), (long)aliases);
  }
  std::snprintf(out, (size_t)size, "%ld%s", (long)(n - aliases), note);
}

void SNRowText(HWND, i32 row, char* text) {
  text[0] = 0;
  const CollectionEntry* e = CollectionRowAt(row);
  if (!e) return;
  std::memcpy(text, e->nameKey, 4);  // the key is not terminated
  text[4] = 0;
}

void DrawSNItem(HWND dialog, const Rect* row, i32 rowNumber) {
  if (!GetUseAlertBox()) return;  // an alert shown meanwhile: no more file reads
  // Runs before the entry is fetched, so the row is drawn from what the collection holds after the
  // call.
  CompleteLocalSCSort(dialog, rowNumber);
  const CollectionEntry* e = CollectionRowAt(rowNumber);
  if (!e) return;
  // Copied because the calls below read files while the row's fields are still needed.
  CollectionEntry entry = *e;
  i32 layerIndex = LayerIDToIndex(entry.layerID);
  if (layerIndex < 0) {
    ReportTechError("DrawSNItem()", "LayerIDToIndex()", -1);
    return;
  }
  i32 mapIndex = -1, fileIndex = -1;
  // The calls below on CurrentObjFile() depend on this one having brought in the row's object
  // file.
  if (AllocateSpaceForFile(entry.mapID, entry.layerID, kObjFileType, 1024, &mapIndex, &fileIndex) != 0) return;
  u8 type = 0;
  char name[256] = "";
  if (FSGetObjectType(CurrentObjFile(), entry.position, &type) != 0) return;
  FSGetObjectFullName(CurrentObjFile(), entry.position, name);
  // From here each way out must put back font 0 and size 12, as the missing-bitmap branch does
  // too.
  QDTextFont(3);
  QDTextSize(9);
  i16 baseline = (i16)(row->bottom - 5);
  QDMoveTo((i16)(row->left + 2), baseline);
  i16 bitmap = ObjectTypeBitmap(type);
  if (bitmap) {
    HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmap));
    if (!picture) {
      SysBeep(1);
      QDTextFont(0);
      QDTextSize(12);
      return;
    }
    Point pen;
    QDGetPen(&pen);
    // SRCAND leaves the background as it is under the white parts of the icon.
    QDDrawBitmap(picture, pen.h, (i16)(pen.v - kSNIconRise), SRCAND);
    DeleteObject(picture);
  }
  bool alias = type == kObjectAlias;
  if (alias) QDTextFace(2);
  FitTextToColumn(dialog, kSearchCollectionNameColumn, kSearchCollectionLayerColumn, name);
  QDMoveTo(GetItemRect(dialog, kSearchCollectionNameColumn).left, baseline);
  QDDrawString(name);
  if (alias) QDTextFace(0);
  char layer[64];
  std::snprintf(layer, sizeof layer, "%s", LayerAt(layerIndex)->name);
  FitTextToColumn(dialog, kSearchCollectionLayerColumn, kSearchCollectionPlaceColumn, layer);
  QDMoveTo(GetItemRect(dialog, kSearchCollectionLayerColumn).left, baseline);
  QDDrawString(layer);
  char place[kPlaceTextBufferSize] = "";
  GetPlaceColumnText(entry.mapID, entry.layerID, CurrentObjFile(), entry.position, place, rowNumber);
  QDMoveTo(GetItemRect(dialog, kSearchCollectionPlaceColumn).left, baseline);
  QDDrawString(place);
  QDTextFont(0);
  QDTextSize(12);
}

i32 SearchCollectionDialog(i32 fresh) {
  for (;;) {
    // Taken before a fresh opening clears the flag, so the redraw test below sees the state this
    // pass began with.
    i16 wasHidden = HideUncollectedObjects;
    SetUseAlertBox(1);
    if (fresh) SetHideUncollectedObjects(0);
    ClearPlaceTextCache();
    BeginReadOnlyFiles();
    i32 ended = RunListDialog();
    // Ended before a follow-up list runs, so that list does not work inside this dialog's
    // read-only session.
    EndReadOnlyFiles(CloseBufferedFilesAtEnd);
    ClearPlaceTextCache();
    CollectionObjectDialog next = ended == kSearchCollectionIntersections ? gInstalled.intersections
                                  : ended == kSearchCollectionAddresses   ? gInstalled.addresses
                                                                          : nullptr;
    if (next && next(&ChosenCollectedObject) == kSearchCollectionClose) {
      fresh = 0;  // Cancel there brings the collection back
      continue;
    }
    // Redraws when objects were hidden at the start of the pass or are hidden now; with neither,
    // no redraw is asked for.
    if (HideUncollectedObjects || wasHidden) StoreInvalMapAndBoxes(kRedrawMapOnly);
    return ended;
  }
}

// Sets both slots at once, so a caller that changes one must pass the other's present value along.
void InstallCollectionObjectDialogs(CollectionObjectDialog intersections, CollectionObjectDialog addresses) {
  gInstalled.intersections = intersections;
  gInstalled.addresses = addresses;
}

void InstallUseVisibleSubsetFlag(const i32* flag) { gInstalled.useVisibleSubset = flag; }
CollectionObjectDialog InstalledIntersectionsDialog() { return gInstalled.intersections; }
HOOK_SLOT_ENTRY(IntersectionsDialog, InstalledIntersectionsDialog(), (InstallCollectionObjectDialogs(nullptr, InstalledAddressesDialog())))
CollectionObjectDialog InstalledAddressesDialog() { return gInstalled.addresses; }
HOOK_SLOT_ENTRY(AddressesDialog, InstalledAddressesDialog(), (InstallCollectionObjectDialogs(InstalledIntersectionsDialog(), nullptr)))
