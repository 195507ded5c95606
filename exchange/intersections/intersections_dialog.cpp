/*
 * Runs two list dialogs: the objects that intersect a source object, and the address ranges of one
 * street. Each opening gathers its rows first, then hands ListDialog the callbacks that fill the
 * labels, enable the zoom item, draw rows and act on hits. The intersection callbacks read the
 * shared IntersectionList and the search's state, while the address callbacks read an
 * AddressDialogData carried by the window. Rows must be gathered before the setup is filled,
 * because it takes the row count from them.
 */
#include "exchange/intersections/intersections_dialog.h"

#include "exchange/search/collection_dialog.h"

#include <cstdio>
#include <vector>

#include "exchange/intersections/address_ranges.h"
#include "exchange/intersections/intersection_search.h"
#include "exchange/intersections/show_found.h"
#include "render/column_text.h"
#include "resources/resource.h"
#include "store/edits/object_find.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/records/place_text.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// One opening of the address list; it travels on the dialog window.
struct AddressDialogData {
  ObjectRef object;                  // the street whose ranges are listed
  std::vector<AddressRange> ranges;  // one per row
};

AddressDialogData* AddressDataOf(HWND dialog) { return static_cast<AddressDialogData*>(GetListDialogData(dialog)); }

// Null for a row outside the list, which callers must test. The pointer goes into the handle's
// block, so it must not be kept across a resize of the list, such as a new search makes.
const CollectionEntry* IntersectionRow(i32 row) {
  if (row < 0 || row >= CountIntersectedObjects()) return nullptr;
  return (const CollectionEntry*)*IntersectionList + row;
}

// The two dialogs share these helpers, and so their list's number.
static_assert(kIntersectionsList == kAddressList, "both dialogs list in one item");

// Column x of an item inside the list's rows.
i16 ColumnX(HWND dialog, i16 item) {
  // Columns follow the dialog's items: an item at 120 in a list that starts at 20 gives 100, which
  // callers add to the row's left edge.
  return (i16)(GetItemRect(dialog, item).left - GetItemRect(dialog, kIntersectionsList).left);
}

// An object file that cannot be opened leaves the name empty, and an unknown map leaves its field
// empty; only an unknown layer is reported, under the caller's name.
void PutObjectNames(HWND dialog, const ObjectRef& o, i16 nameItem, i16 layerItem, i16 mapItem, const char* caller) {
  char text[kObjectFullNameSize] = "";
  i32 mi, fi;
  if (AllocateSpaceForFile(o.mapID, o.layerID, kObjFileType, 1024, &mi, &fi) == 0)
    FSGetObjectFullName(CurrentObjFile(), o.position, text);
  SetDialogItemCString(dialog, nameItem, text);
  i32 li = LayerIDToIndex(o.layerID), m = MapIDToIndex(o.mapID);
  if (li < 0) ReportTechError(caller, "LayerIDToIndex()", -1);
  SetDialogItemCString(dialog, layerItem, li >= 0 ? LayerAt(li)->name : "");
  SetDialogItemCString(dialog, mapItem, m >= 0 ? MapAt(m)->name : "");
}

void ShowCount(HWND dialog) {
  i32 objects = 0, aliases = 0;
  CountIntersectionRows(&objects, &aliases);
  char text[300];
  IntersectionCountText(objects, aliases, text, sizeof text);
  SetDialogItemCString(dialog, kIntersectionsCount, text);
  ShowHideItem(dialog, kIntersectionsStoppedNote, IntersectionsIncomplete);
}

void INInit(HWND dialog, VListRec*) {
  PutObjectNames(dialog, IntersectionSource, kIntersectionsName, kIntersectionsLayer, kIntersectionsMap, "INInit()");
  ShowCount(dialog);
  SetItemValue(dialog, kIntersectionsAllLayers, IntersectAllLayers ? 1 : 0);
}

void INRowText(HWND, i32 row, char* text) {
  const CollectionEntry* e = IntersectionRow(row);
  text[0] = 0;
  if (!e) return;
  // The key may fill all four bytes with no terminator, so the loop stops at 4 and ends the text
  // after each character.
  for (i32 i = 0; i < 4 && e->nameKey[i]; ++i) text[i] = e->nameKey[i], text[i + 1] = 0;
}

i32 SelectedRowHook(HWND dialog, const EventRecord*, i16*, i16 zoomItem) {
  HWND list = GetItemWindow(dialog, kIntersectionsList);
  VListRec* rec = list ? VLFromWindow(list) : nullptr;
  i32 row = -1;
  EnableDialogItem(dialog, zoomItem, rec && VLGetSelect(&row, rec));
  return 0;
}
i32 INHook(HWND dialog, const EventRecord* e, i16* item) {
  return SelectedRowHook(dialog, e, item, kIntersectionsShowZoom);
}
i32 ADHook(HWND dialog, const EventRecord* e, i16* item) { return SelectedRowHook(dialog, e, item, kAddressShowZoom); }

// Draws nothing when the row, its layer or its object file is unavailable. Those exits come before
// the font is set, so they have no port state to put back.
void DrawINItem(HWND dialog, const Rect* row, i32 rowNumber) {
  const CollectionEntry* e = IntersectionRow(rowNumber);
  if (!e) return;
  i32 li = LayerIDToIndex(e->layerID);
  if (li < 0) {
    ReportTechError("DrawINItem()", "LayerIDToIndex()", -1);
    return;
  }
  i32 mi, fi;
  char name[kObjectFullNameSize] = "", layer[64], place[kPlaceTextBufferSize] = "";
  u8 type = 0;
  if (AllocateSpaceForFile(e->mapID, e->layerID, kObjFileType, 1024, &mi, &fi) != 0) return;
  if (FSGetObjectType(CurrentObjFile(), e->position, &type) != 0) return;
  FSGetObjectFullName(CurrentObjFile(), e->position, name);
  std::snprintf(layer, sizeof layer, "%s", LayerAt(li)->name);
  GetPlaceColumnText(e->mapID, e->layerID, CurrentObjFile(), e->position, place, rowNumber);
  QDTextFont(3);
  QDTextSize(9);
  i16 baseline = (i16)(row->bottom - 5);
  // Face 2 is QuickDraw's italic: it marks an alias's name, and the face goes back to plain before
  // the other columns are drawn.
  QDTextFace(type == kObjectAlias ? 2 : 0);
  FitTextToColumn(dialog, kIntersectionsNameColumn, kIntersectionsLayerColumn, name);
  QDMoveTo((i16)(row->left + ColumnX(dialog, kIntersectionsNameColumn)), baseline);
  QDDrawString(name);
  QDTextFace(0);
  FitTextToColumn(dialog, kIntersectionsLayerColumn, kIntersectionsPlaceColumn, layer);
  QDMoveTo((i16)(row->left + ColumnX(dialog, kIntersectionsLayerColumn)), baseline);
  QDDrawString(layer);
  QDMoveTo((i16)(row->left + ColumnX(dialog, kIntersectionsPlaceColumn)), baseline);
  QDDrawString(place);
  QDTextFont(0);
  QDTextSize(12);
}

// Showing an object and Cancel answer 1; a missing row, an alias that does not resolve and the
// all-layers switch answer 0.
i32 INHit(HWND dialog, VListRec* list, i16 item, i32* resultRow, i32 doubleClick) {
  if (item == kIntersectionsShow || item == kIntersectionsShowZoom || (item == kIntersectionsList && doubleClick)) {
    const CollectionEntry* e = IntersectionRow(*resultRow);
    if (!e) return 0;
    // The reference is built apart from the row, so ResolveAlias can turn it into the object
    // behind an alias without altering the list.
    ObjectRef other;
    MakeObjectRef(&other, e->mapID, e->layerID, e->position);
    if (ResolveAlias(&other, 1) != 0) return 0;
    SetWatchCursor();
    const ObjectRef& s = IntersectionSource;
    ShowIntersectionOnMap(s, other, item == kIntersectionsShowZoom);
    InitCursor();
    return 1;
  }
  if (item == kIntersectionsAllLayers) {
    // Flipping the flag makes the kept list unfit, so ISearch searches again. The count and the
    // row total are refreshed after it, because the list may have grown or shrunk.
    SetIntersectAllLayers(IntersectAllLayers ? 0 : 1);
    SetItemValue(dialog, kIntersectionsAllLayers, IntersectAllLayers);
    SetWatchCursor();
    ISearch();
    InitCursor();
    ShowCount(dialog);
    VLResetRows(list, CountIntersectedObjects());
    return 0;
  }
  return item == kIntersectionsCancel;
}

void DrawAddressRow(HWND dialog, const Rect* row, i32 rowNumber) {
  const std::vector<AddressRange>& ranges = AddressDataOf(dialog)->ranges;
  if (rowNumber < 0 || rowNumber >= (i32)ranges.size()) return;
  const AddressRange& r = ranges[(size_t)rowNumber];
  char text[64], lead[32];
  AddressRowText(r.low, r.high, text, sizeof text);
  AddressRowLead(r.low, lead, sizeof lead);
  QDTextFont(3);
  QDTextSize(9);
  // Taking the lead's width off the column makes a longer low number start further left, so 5 and
  // 1200 have their dashes in line. The width is measured after the font is set, because it
  // depends on it.
  QDMoveTo((i16)(row->left + ColumnX(dialog, kAddressDashColumn) - QDTextWidth(lead)), (i16)(row->bottom - 5));
  QDDrawString(text);
  QDTextFont(0);
  QDTextSize(12);
}

void ADInit(HWND dialog, VListRec*) {
  PutObjectNames(dialog, AddressDataOf(dialog)->object, kAddressName, kAddressLayer, kAddressMap, "ADInit()");
}

// A hit without a valid row, such as -1, answers 0 and shows nothing; otherwise showing and Cancel
// answer 1.
i32 ADHit(HWND dialog, VListRec*, i16 item, i32* resultRow, i32 doubleClick) {
  if (item == kAddressShow || item == kAddressShowZoom || (item == kAddressList && doubleClick)) {
    const AddressDialogData* data = AddressDataOf(dialog);
    if (*resultRow < 0 || *resultRow >= (i32)data->ranges.size()) return 0;
    const AddressRange& r = data->ranges[(size_t)*resultRow];
    const ObjectRef& o = data->object;
    ShowAddressOnMap(o, r, item == kAddressShowZoom);
    return 1;
  }
  return item == kAddressCancel;
}

}  // namespace

// Without aliases the note stays empty, so 12 objects give just 12. One alias has its own wording,
// and more go through a format that takes their number.
void IntersectionCountText(i32 objects, i32 aliases, char* out, i32 size) {
  char note[kResourceStringSize] = "";
  if (aliases == 1) {
    GetMessageString(kPlusOneAliasMessage, note);
  } else if (aliases > 1) {
    char format[kResourceStringSize];
    GetMessageString(kPlusAliasesMessage, format);
    std::snprintf(note, sizeof note, format, (long)aliases);
  }
  std::snprintf(out, (size_t)size, "%ld%s", (long)objects, note);
}

void AddressRowText(i32 low, i32 high, char* out, i32 size) {
  std::snprintf(out, (size_t)size, "%ld   -   %ld", (long)low, (long)high);
}

// Has one blank fewer before the dash than AddressRowText. The difference is the same in each row,
// so the dashes still line up, only a blank further right.
void AddressRowLead(i32 low, char* out, i32 size) { std::snprintf(out, (size_t)size, "%ld  -", (long)low); }

// The source must be set before ISearch. The search's status is not passed on: a failed or stopped
// search still opens the list, with the stopped note shown. Returns the item stored in out, or -1
// if none was stored.
i32 IntersectionsDialog(i32 mapID, i32 layerID, i32 position) {
  ObjectRef source;
  MakeObjectRef(&source, mapID, layerID, position);
  SetIntersectionSource(source);
  SetWatchCursor();
  ISearch();
  InitCursor();
  SetUseAlertBox(1);
  ClearPlaceTextCache();
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kIntersectionsDialog;
  listDialog.listItem = kIntersectionsList;
  listDialog.rowCount = CountIntersectedObjects();
  listDialog.init = INInit;
  listDialog.rowText = INRowText;
  listDialog.hook = INHook;
  listDialog.drawRow = DrawINItem;
  listDialog.hit = INHit;
  listDialog.keepOK = 0;
  listDialog.outItem = &out;
  ListDialog(listDialog);
  ClearPlaceTextCache();
  return out;
}

// A failed read answers 3 and opens nothing, while a street without addresses opens an empty list.
i32 AddressDialog(i32 mapID, i32 layerID, i32 position) {
  AddressDialogData data;
  MakeObjectRef(&data.object, mapID, layerID, position);
  SetWatchCursor();
  i32 status = ReadAddressRanges(mapID, layerID, position, &data.ranges);
  InitCursor();
  if (status != 0) return 3;
  SetUseAlertBox(1);
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kAddressDialog;
  listDialog.listItem = kAddressList;
  listDialog.rowCount = (i32)data.ranges.size();
  listDialog.init = ADInit;
  listDialog.hook = ADHook;
  listDialog.drawRow = DrawAddressRow;
  listDialog.hit = ADHit;
  listDialog.keepOK = 0;
  listDialog.outItem = &out;
  // The data lives in this stack frame, so the dialog may use it only until this function returns.
  listDialog.data = &data;
  ListDialog(listDialog);
  return out;
}
