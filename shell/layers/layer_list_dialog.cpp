/*
 * Shows the layer list and lets the user edit it on a private copy of the layer and group tables,
 * so that Cancel only has to drop the copy. LayerListDialog makes the copy, runs the dialog, and
 * on OK puts the copy in place and has CommitLayerList bring the layer files in line with it. In
 * between, the handlers find the copy through the dialog window, change it, set flags for the work
 * OK must do, and rebuild the rows of layer_index, whose entries are indexes into that same copy.
 * LayerListUpdate brings buttons, title, count and help text up to date after events and on a
 * tick. The sort order is the exception: it is a setting and changes at once.
 */
#include "shell/layers/layer_list_dialog.h"

#include <cstdio>
#include <cstring>

#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/boxes/box_commands.h"
#include "shell/commands/idle_step.h"
#include "shell/layers/layer_delete_rules.h"
#include "shell/layers/layer_graphics_box.h"
#include "shell/layers/layer_groups.h"
#include "shell/layers/layer_index.h"
#include "shell/layers/layer_list_commit.h"
#include "shell/layers/layer_metadata.h"
#include "shell/layers/layer_name_dialogs.h"
#include "shell/layers/scale_ranges.h"
#include "shell/painting/map_painting.h"
#include "shell/shell_state.h"
#include "shell/tools/tool_palette.h"
#include "store/cdmaps/drive_scan.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "store/tables/thematic_layers.h"
#include "store/tables/undo_list.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/dialogs/menu_choice.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"
#include "store/tables/layer_lock.h"
#include "store/tables/redraw_flags.h"

namespace {

// Pairs of menu command and move mode. PopMoveMenu goes through them twice, first to gray the
// items and then to turn the chosen command into a mode.
constexpr i32 kMoveCommands[6][2] = {{kCmdMoveTop, kMoveToTop},           {kCmdMoveUp, kMoveUp},
                                     {kCmdMoveDown, kMoveDown},           {kCmdMoveBottom, kMoveToBottom},
                                     {kCmdMoveIntoGroup, kMoveIntoGroup}, {kCmdMoveOutOfGroup, kMoveOutOfGroup}};

// One opening of the layer list; it travels on the dialog window.
struct LayerListData {
  LayerTables tables;   // the copy every edit changes; OK puts it in place
  VListRec* list;       // null until the list is made
  i32 graphicsChanged;  // an edit changes how the map looks
  // Once set it stays set for this opening, so a layer locked and then unlocked again still makes
  // OK call SaveAllState.
  i32 lockTightened;    // a layer was locked: OK saves at once
};

// ListOf and TablesOf use this pointer without a test, so they are only for handlers that run
// while the dialog has its data. The functions outside the namespace test for null themselves.
LayerListData* DataOf(HWND dialog) { return static_cast<LayerListData*>(GetListDialogData(dialog)); }
VListRec* ListOf(HWND dialog) { return DataOf(dialog)->list; }
LayerTables* TablesOf(HWND dialog) { return &DataOf(dialog)->tables; }
// The index is a table index, as in LayerIndexEntry::index, and not a list row; the same goes for
// RowGroup.
LayerRecord* RowLayer(HWND dialog, i32 index) { return EditTablesLayerAt(*TablesOf(dialog), index); }
GroupRecord* RowGroup(HWND dialog, i32 index) { return EditTablesGroupAt(*TablesOf(dialog), index); }

// Callers take a negative result as no selection and test for it before calling LayerIndexAt,
// which does no check.
i32 SelectedRow(HWND dialog) { return VLSelectedRowBelow(ListOf(dialog), LayerIndexCount); }

// Needed after any change of names, order, membership or collapsed state, because the entries hold
// table indexes that such a change makes stale. With keepRemembered the caller first remembers the
// row it wants selected; without it the selection is left to the caller.
void RebuildRows(HWND dialog, i32 keepRemembered) {
  CreateLayerIndexOf(TablesOf(dialog));
  VListRec* list = ListOf(dialog);
  if (!list) return;
  VLSetRowCount(list, LayerIndexCount);
  if (keepRemembered) {
    // This redraws the list itself, so VLUpdate is needed only in the other branch.
    ReselectLayerListRow(list);
  } else {
    VLUpdate(list);
  }
}

// The maps that hold a layer file of the layer, and their objects.
void CountLayer(i32 layerID, i32* objects, i32* maps) {
  *objects = 0;
  *maps = 0;
  CountLayerObjects(layerID, 0, objects, maps);
}

// A layer shows objects and maps, for example 120 objects on one map as "120 on 1 map" and on
// three as "120 on 3 maps". A group shows only the sum of objects, since adding up its members'
// map counts would count a shared map several times. A negative row empties the text.
void ShowCountText(HWND dialog, i32 row) {
  char text[256] = "";
  if (row >= 0) {
    const LayerIndexEntry e = *LayerIndexAt(row);
    i32 objects = 0, maps = 0;
    if (e.isGroup) {
      i32 first, last;
      GroupLayerRangeIn(*TablesOf(dialog), e.index, &first, &last, -1, nullptr);
      // A negative first keeps the loop from starting, so the total stays 0.
      for (i32 i = first; first >= 0 && i <= last; ++i) {
        i32 o, m;
        CountLayer(RowLayer(dialog, i)->layerID, &o, &m);
        objects += o;
      }
      snprintf(text, sizeof text, "%ld", (long)objects);
    } else {
      CountLayer(RowLayer(dialog, e.index)->layerID, &objects, &maps);
      if (objects)
        snprintf(text, sizeof text, "%ld on %ld map%s", (long)objects, (long)maps, maps == 1 ? "" : "s");
      else
        snprintf(text, sizeof text, "0");
    }
  }
  SetItemTextIfChanged(dialog, kLayerListCount, text);
}

// The header button under the mouse (its area reaching up to the dialog's top), or 0.
i16 HeaderButtonUnderMouse(HWND dialog) {
  POINT pt;
  if (!GetCursorPos(&pt)) return 0;
  ScreenToClient(dialog, &pt);
  for (i16 item = kLayerListAllNames; item <= kLayerListDefaults; ++item) {
    // The defaults button is numbered apart from the other header buttons; the items between them
    // are no header buttons and are passed over.
    if (item > kLayerListAllIndividual && item != kLayerListDefaults) continue;
    HWND w = GetItemWindow(dialog, item);
    // LayerListInit hides the defaults button when there are no default settings, and a hidden
    // button must not bring up help.
    if (!w || !IsWindowVisible(w)) continue;
    RECT r;
    GetWindowRect(w, &r);
    // Two points, because the rectangle's corners are both converted from screen to dialog
    // coordinates.
    MapWindowPoints(nullptr, dialog, (POINT*)&r, 2);
    if (pt.x >= r.left && pt.x < r.right && pt.y >= 0 && pt.y < r.bottom) return item;
  }
  return 0;
}

// The help text and the two sort buttons take turns: one is shown exactly when the other is
// hidden. The messages run parallel to the header items, so the button two after
// kLayerListAllNames takes message kMsgHeaderTexts + 2; renumbering either side needs the other to
// follow.
void ShowHeaderHelp(HWND dialog) {
  if (LayerGraphicsPopupOpen || IsAppInactive()) return;
  i16 item = HeaderButtonUnderMouse(dialog);
  char text[256] = "";
  if (item)
    GetMessageString((i16)(item == kLayerListDefaults ? kMsgRestoreDefaultsHelp : kMsgHeaderTexts + item - kLayerListAllNames), text);
  SetItemTextIfChanged(dialog, kLayerListInstructions, text);
  ShowHideItem(dialog, kLayerListInstructions, text[0] != 0);
  ShowHideItem(dialog, kLayerListAlphabetical, text[0] == 0);
  ShowHideItem(dialog, kLayerListDrawOrder, text[0] == 0);
}

// Returns the number of the message that explains the refusal, or 0 when the layer may be renamed.
// Only locked maps that hold a file of the layer count.
i32 LayerRenameRefusal(const LayerRecord& layer) {
  i32 layerID = layer.layerID;
  i32 locked = 0;
  for (i32 m = 0; m < MapCount; ++m) {
    if (!MapAt(m)->locked || LayerIDToFileIndex(m, layerID) < 0) continue;
    if (IsIndexedMap(m)) return kMsgRenameOnIndexedMap;
    // Only noted and not returned yet, because a later map may be an indexed one, and that reason
    // takes precedence.
    locked = 1;
  }
  return locked ? kMsgRenameOnLockedMap : 0;
}

// The message text itself is the format and name its only argument, so a message used here may
// hold one %s and no other conversion.
void AlertWithLayerName(i16 message, const char* name) {
  char format[256], text[256];
  GetMessageString(message, format);
  snprintf(text, sizeof text, format, name);
  SetUseAlertBox(1);
  StopAlert(text);
}

// A confirmation whose default button is Cancel: 1 when OK was chosen.
i32 Confirm(i16 templateNumber, const char* p0, const char* p1, const char* p2) {
  ParamText(p0, p1, p2, "");
  return ShowAlert(templateNumber, nullptr);
}

void RunMove(HWND dialog, i32 mode) {
  i32 row = SelectedRow(dialog);
  // The control keys come here without passing the grayed menu, so the test has to be made here
  // too.
  if (row < 0 || !CanMoveLayerListRow(mode, row)) return;
  MoveLayerListRow(mode, row, ListOf(dialog), 1);
}

void PopMoveMenu(HWND dialog) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), "MOVES");
  if (!menu) return;
  HMENU sub = GetSubMenu(menu, 0);
  i32 row = SelectedRow(dialog);
  for (const auto& command : kMoveCommands)
    EnableMenuItem(sub, (UINT)command[0],
                   MF_BYCOMMAND | (CanMoveLayerListRow(command[1], row) ? MF_ENABLED : MF_GRAYED));
  RECT r;
  GetWindowRect(GetItemWindow(dialog, kLayerListMove), &r);
  i32 chosen = TrackMenuChoice(sub, POINT{r.left, r.bottom}, dialog);
  // The menu can go before the move runs, since chosen already holds the command number.
  DestroyMenu(menu);
  for (const auto& command : kMoveCommands) {
    if (chosen == command[0] && CanMoveLayerListRow(command[1], row)) RunMove(dialog, command[1]);
  }
}

// Changes only the copy of the tables. A group goes after a confirmation; a layer must first pass
// the refusal check, and its confirmation names the objects and maps that will be lost.
void DeleteRow(HWND dialog, i32 row) {
  const LayerIndexEntry e = *LayerIndexAt(row);
  LayerTables* tables = TablesOf(dialog);
  if (e.isGroup) {
    if (!Confirm(kDeleteGroupAlert, RowGroup(dialog, e.index)->name, "", "")) return;
    DeleteGroupIn(tables, e.index);
  } else {
    if (e.index < 0 || e.index >= tables->layerCount) return;
    char name[32];
    snprintf(name, sizeof name, "%s", RowLayer(dialog, e.index)->name);
    i32 refusal = LayerRecordDeleteRefusal(*RowLayer(dialog, e.index));
    // LayerListUpdate disables Delete for this refusal, so there is no message to show.
    if (refusal == kLayerDeleteDisabled) return;
    if (refusal) {
      char text[256];
      FormatLayerDeleteRefusal(refusal, name, text);
      SetUseAlertBox(1);
      StopAlert(text);
      return;
    }
    i32 objects, maps;
    CountLayer(RowLayer(dialog, e.index)->layerID, &objects, &maps);
    char objectText[16], mapText[16];
    snprintf(objectText, sizeof objectText, "%ld", (long)objects);
    snprintf(mapText, sizeof mapText, "%ld", (long)maps);
    if (!Confirm(kDeleteLayerAlert, name, objectText, mapText)) return;
    // The layer leaves its group before its record is deleted, while e.index and the group's range
    // still describe the table with the layer in it.
    i32 group = FindLayerGroupIn(*tables, e.index);
    if (group >= 0) {
      i32 first, last;
      GroupLayerRangeIn(*tables, group, &first, &last, -1, nullptr);
      TakeLayerOutOfGroupIn(tables, e.index, group, first, last);
    }
    // The count follows the table: a refused delete keeps the layer, and
    // DeleteLayer has told the user why. The layer's files go at OK.
    if (DeleteLayer(tables->layers, e.index, -1, 0) == 0) tables->layerCount -= 1;
  }
  NoteLayerListChanged();
  MarkLayerGraphicsChanged(dialog);
  // The row just deleted cannot be selected again, so nothing remembered is asked for and the
  // first row is selected below, or none (-1) when the list is empty.
  RebuildRows(dialog, 0);
  if (ListOf(dialog)) VLSetSelect(LayerIndexCount > 0 ? 0 : -1, ListOf(dialog));
}

void RenameRow(HWND dialog, i32 row) {
  const LayerIndexEntry e = *LayerIndexAt(row);
  char name[32];
  // A copy of the old name, because RenameLayerInGroupsIn needs it after the record has taken the
  // new one.
  snprintf(name, sizeof name, "%s", LayerIndexRowName(row));
  LayerTables* tables = TablesOf(dialog);
  if (!e.isGroup) {
    // Groups skip this check and the confirmation: the files on the maps belong to layers, and a
    // group's new name changes none of them.
    i16 refusal = (i16)LayerRenameRefusal(*RowLayer(dialog, e.index));
    if (refusal) {
      AlertWithLayerName(refusal, name);
      return;
    }
    if (!Confirm(kRenameLayerAlert, name, "", "")) return;
  }
  char newName[32];
  snprintf(newName, sizeof newName, "%s", name);
  if (!RenameLayerOrGroupDialog(*tables, e.isGroup, e.index, newName)) return;
  if (e.isGroup) {
    GroupRecord* group = RowGroup(dialog, e.index);
    snprintf(group->name, sizeof group->name, "%s", newName);
    // Sorting can give the group another index, so e.index must not be used for it after this.
    SortGroupsIn(tables);
  } else {
    LayerRecord* layer = RowLayer(dialog, e.index);
    snprintf(layer->name, sizeof layer->name, "%s", newName);
    RenameLayerInGroupsIn(tables, name, newName);
  }
  // Remembered by name and not by row, because in the alphabetical list the new name can put the
  // row elsewhere.
  RememberLayerListName(e.isGroup, newName);
  NoteLayerListChanged();
  MarkLayerGraphicsChanged(dialog);
  RebuildRows(dialog, 1);
}

// Compares the same four scales that EditScaleRanges copies to a group's members; a scale added to
// one belongs in the other.
bool SameThresholds(const LayerRecord& a, const LayerRecord& b) {
  return a.lowScale == b.lowScale && a.highScale == b.highScale && a.nameScale == b.nameScale &&
         a.dotScale == b.dotScale;
}

// The values pass through the shared record ScaleRangesLayer: it is loaded from the first layer,
// edited by the dialog, and copied back to the whole range only when the dialog returns 1. A layer
// row is a range of one.
void EditScaleRanges(HWND dialog, i32 row) {
  const LayerIndexEntry e = *LayerIndexAt(row);
  i32 first = e.index, last = e.index;
  if (e.isGroup) {
    // A group without members has no ranges to edit.
    if (GroupLayerRangeIn(*TablesOf(dialog), e.index, &first, &last, -1, nullptr) <= 0) return;
    bool same = true;
    for (i32 i = first + 1; i <= last; ++i)
      same = same && SameThresholds(*RowLayer(dialog, i), *RowLayer(dialog, first));
    // The dialog starts from the first member's scales and OK gives the result to all members, so
    // the user is asked first when they differ. With members 5 to 7, layers 6 and 7 are compared
    // with layer 5.
    if (!same && !Confirm(kGroupScaleAlert, RowGroup(dialog, e.index)->name, "", "")) return;
  }
  SetScaleRangesLayer(*RowLayer(dialog, first));
  if (ScaleRangesDialog(e.isGroup) != 1) return;
  for (i32 i = first; i <= last; ++i) {
    LayerRecord* layer = RowLayer(dialog, i);
    // Members get only the four scales, since copying the whole record would give them all the
    // first member's ID and name.
    if (e.isGroup) {
      layer->lowScale = ScaleRangesLayer.lowScale;
      layer->highScale = ScaleRangesLayer.highScale;
      layer->nameScale = ScaleRangesLayer.nameScale;
      layer->dotScale = ScaleRangesLayer.dotScale;
    } else {
      *layer = ScaleRangesLayer;
    }
  }
  MarkLayerGraphicsChanged(dialog);
}

void NewRow(HWND dialog) {
  i32 isGroup = 0;
  char name[32];
  if (!NewLayerOrGroupDialog(TablesOf(dialog), &isGroup, name)) return;
  // The new entry's row is not known until the rebuild, so it is found again by its name and group
  // flag.
  RememberLayerListName(isGroup, name);
  NoteLayerListChanged();
  MarkLayerGraphicsChanged(dialog);
  RebuildRows(dialog, 1);
}

// The member range a click on an expanded group's columns applies to.
void ForEachRowLayer(const LayerTables& tables, const LayerIndexEntry& e, i32* first, i32* last) {
  // Only works out the range; the caller does the loop. A layer row gives its own index as both
  // ends, and a collapsed or memberless group gives -1 for both, which ClickInRow takes as nothing
  // to change.
  if (!e.isGroup) {
    *first = *last = e.index;
    return;
  }
  if (TablesGroupAt(tables, e.index)->collapsed || GroupLayerRangeIn(tables, e.index, first, last, -1, nullptr) <= 0)
    *first = *last = -1;
}

// The column under the mouse decides what happens: the lock column cycles a layer's lock or opens
// and closes a group, and the graphics columns set the show mode or the common graphics of the
// layer or of an expanded group's members. Clicks elsewhere change nothing.
void ClickInRow(HWND dialog, i32 row) {
  const EventRecord* event = GetCurrentEvent();
  POINT pt = {(short)LOWORD(event->lParam), (short)HIWORD(event->lParam)};
  // Only these two messages carry a mouse position in lParam; for others the point above means
  // nothing.
  if (event->message != WM_LBUTTONDOWN && event->message != WM_LBUTTONDBLCLK) return;
  LayerListData* data = DataOf(dialog);
  // The event's point is in dialog coordinates, while the column limits are compared in those of
  // the list window.
  MapWindowPoints(dialog, data->list->list, &pt, 1);
  i16 x = (i16)pt.x;
  const LayerIndexEntry e = *LayerIndexAt(row);
  auto col = [&](i16 item) { return LayerListColumn(dialog, item); };
  if (x >= col(kLayerListLockColumn) && x < col(kLayerListNameColumn)) {
    if (e.isGroup) {
      GroupRecord* group = RowGroup(dialog, e.index);
      group->collapsed = group->collapsed ? 0 : 1;
      // Collapsing or expanding changes which rows follow, so the clicked group is remembered to
      // stay selected.
      RememberLayerListRow(row);
      RebuildRows(dialog, 1);
      return;
    }
    LayerRecord* layer = RowLayer(dialog, e.index);
    static const i32 kNextLock[4] = {kLockOwnLocked, kLockOwnUnlocked, kLockPartnerLocked, kLockPartnerUnlocked};
    // The mask keeps the table index within 0 to 3 whatever the field holds.
    layer->lockState = kNextLock[layer->lockState & 3];
    if (IsLockClosed(layer->lockState)) data->lockTightened = 1;
    NoteLayerListChanged();
    VLUpdate(data->list);
    // The layer is already unlocked in the copy at this point; the alert informs and does not take
    // it back.
    if (layer->lockState == kLockOwnUnlocked && !gSettings.EditPermission) ShowAlert(kUnlockingLayerAlert, nullptr);
    return;
  }
  if (x < col(kLayerListNamesColumn) || x >= col(kLayerListGraphicsEnd)) return;
  i32 first, last;
  ForEachRowLayer(*TablesOf(dialog), e, &first, &last);
  if (first < 0) return;
  bool changed = false;
  for (i32 i = first; i <= last; ++i) {
    LayerRecord* layer = RowLayer(dialog, i);
    if (x < col(kLayerListHideEnd)) {
      // The columns run from mode 3 on the left to mode 0 on the right: a click from
      // kLayerListShowColumn up to kLayerListRangeColumn gives 2. SetColumnForAll uses the same
      // values.
      u8 mode = x < col(kLayerListShowColumn)    ? 3
                : x < col(kLayerListRangeColumn) ? 2
                : x < col(kLayerListHideColumn)  ? 1
                                                 : 0;
      changed |= layer->showMode != mode;
      layer->showMode = mode;
    } else if (x >= col(kLayerListDefaultColumn) && !IsLayerThematic(layer->layerID, nullptr) &&
               layer->commonGraphics >= 0) {
      // A negative commonGraphics never gets here, so it survives clicks on these columns, and
      // thematic layers are left alone too.
      i16 common = x < col(kLayerListIndividualColumn) ? 1 : 0;
      changed |= layer->commonGraphics != common;
      layer->commonGraphics = common;
    }
  }
  // A click on the value already set causes no redraw, neither of the list nor, after OK, of the
  // map.
  if (!changed) return;
  data->graphicsChanged = 1;
  VLUpdate(data->list);
}

// Goes through the table and not the rows, so members of collapsed groups change too.
void SetColumnForAll(HWND dialog, i16 item) {
  for (i32 i = 0; i < TablesOf(dialog)->layerCount; ++i) {
    LayerRecord* layer = RowLayer(dialog, i);
    if (item <= kLayerListAllHide)
      layer->showMode = (u8)(3 - (item - kLayerListAllNames));
    else if (layer->commonGraphics >= 0)
      layer->commonGraphics = item == kLayerListAllDefault ? 1 : 0;
  }
  MarkLayerGraphicsChanged(dialog);
  VLUpdate(ListOf(dialog));
}

void LayerListInit(HWND dialog, VListRec* list) {
  // Until this is set LayerListUpdate returns at once, and RebuildRows would rebuild the index
  // without touching a list.
  DataOf(dialog)->list = list;
  SetItemTextIfChanged(dialog, kLayerListInstructions, (char*)"");
  SetItemTextIfChanged(dialog, kLayerListTitle, (char*)"");
  SetItemTextIfChanged(dialog, kLayerListCount, (char*)"");
  SetItemValue(dialog, kLayerListAlphabetical, gSettings.layerListAlphabetical ? 1 : 0);
  SetItemValue(dialog, kLayerListDrawOrder, gSettings.layerListAlphabetical ? 0 : 1);
  ShowHideItem(dialog, kLayerListDefaults, HaveDefaultLayerSettings());
  CreateLayerIndexOf(TablesOf(dialog));
  VLSetRowCount(list, LayerIndexCount);
  // ReselectLayerListRow would fall back to row 0; here a remembered row that is gone gives -1,
  // and the dialog opens with nothing selected.
  i32 row = RememberedLayerListRow();
  VLSetSelect(row, list);
  if (row >= 0) VLAutoScroll(list);
}

// The list's text buffer has to hold at least 256 bytes.
void LayerListRowText(HWND, i32 row, char* text) { snprintf(text, 256, "%s", LayerIndexRowName(row)); }

// WM_CHAR delivers Ctrl with a letter as the letter's place in the alphabet, so 0x14 (20) is
// Ctrl+T, and U, D, B and O follow the same way. 0 means no move key.
i32 ControlKeyMode(const EventRecord* event) {
  if (event->message != WM_CHAR) return 0;
  switch (event->wParam) {
    case 0x14: return kMoveToTop;
    case 0x15: return kMoveUp;
    case 0x04: return kMoveDown;
    case 0x02: return kMoveToBottom;
    case 0x0F: return kMoveOutOfGroup;
    case 0x09: return GetKeyState(VK_CONTROL) < 0 ? kMoveIntoGroup : 0;
    default: return 0;
  }
}

// Returns 1 for a move key while a row is selected, even when RunMove finds the move impossible.
// Every other event is passed on with 0, after the controls have been updated.
i32 LayerListEvent(HWND dialog, const EventRecord* event, i16*) {
  i32 mode = ControlKeyMode(event);
  if (mode && SelectedRow(dialog) >= 0) {
    RunMove(dialog, mode);
    LayerListUpdate(dialog);
    return 1;
  }
  LayerListUpdate(dialog);
  return 0;
}

// Returns 1 to end the dialog and 0 to go on. OK does no work here: LayerListDialog applies the
// tables once the dialog has closed.
i32 LayerListItemHit(HWND dialog, VListRec*, i16 item, i32*, i32) {
  i32 row = SelectedRow(dialog);
  switch (item) {
    case kLayerListOK: return 1;
    case kLayerListCancel: return 1;
    case kLayerListKey: ShowAlert(kLayerListKeyDialog, nullptr); break;
    case kLayerListNew: NewRow(dialog); break;
    case kLayerListDelete:
      // LayerListUpdate decides when Delete and Rename are allowed by enabling the items; asking
      // for that state here keeps the rule in one place.
      if (row >= 0 && IsDialogItemEnabled(dialog, kLayerListDelete)) DeleteRow(dialog, row);
      break;
    case kLayerListScaleRanges:
      if (row >= 0) EditScaleRanges(dialog, row);
      break;
    case kLayerListMove:
      if (row >= 0) PopMoveMenu(dialog);
      break;
    case kLayerListList:
      if (row >= 0) ClickInRow(dialog, row);
      break;
    case kLayerListRename:
      if (row >= 0 && IsDialogItemEnabled(dialog, kLayerListRename)) RenameRow(dialog, row);
      break;
    case kLayerListMetadata:
      if (row >= 0 && !LayerIndexAt(row)->isGroup)
        ShowLayerMetadata(RowLayer(dialog, LayerIndexAt(row)->index)->layerID);
      break;
    case kLayerListSetGraphics:
      if (row >= 0) ClickLayerGraphicsBox(GetItemWindow(dialog, kLayerListGraphics));
      break;
    case kLayerListAlphabetical:
    case kLayerListDrawOrder:
      // Written to the settings straight away, so the chosen order remains after Cancel.
      EditSettings().layerListAlphabetical = item == kLayerListAlphabetical ? 1 : 0;
      SetItemValue(dialog, kLayerListAlphabetical, gSettings.layerListAlphabetical);
      SetItemValue(dialog, kLayerListDrawOrder, !gSettings.layerListAlphabetical);
      if (row >= 0) RememberLayerListRow(row);
      RebuildRows(dialog, 1);
      break;
    case kLayerListDefaults:
      ApplyDefaultLayerSettingsIn(TablesOf(dialog)->layers, TablesOf(dialog)->layerCount);
      MarkLayerGraphicsChanged(dialog);
      VLUpdate(ListOf(dialog));
      InvalidateRect(GetItemWindow(dialog, kLayerListGraphics), nullptr, TRUE);
      break;
    default:
      if (item >= kLayerListAllNames && item <= kLayerListAllIndividual) SetColumnForAll(dialog, item);
      break;
  }
  return 0;
}

}  // namespace

void LayerListUpdate(HWND dialog) {
  const LayerListData* data = DataOf(dialog);
  // The tick that calls this is installed before ListDialog makes the list, so both can still be
  // null.
  if (!data || !data->list) return;
  i32 row = SelectedRow(dialog);
  bool selected = row >= 0;
  EnableDialogItem(dialog, kLayerListScaleRanges, selected);
  EnableDialogItem(dialog, kLayerListMove, selected);
  EnableDialogItem(dialog, kLayerListSetGraphics, selected);
  for (i16 item = kLayerListAllNames; item <= kLayerListAllIndividual; ++item)
    EnableDialogItem(dialog, item, TablesOf(dialog)->layerCount > 0);
  bool rename = false, remove = false;
  char title[64] = "";
  if (selected) {
    const LayerIndexEntry e = *LayerIndexAt(row);
    if (e.isGroup) {
      rename = remove = true;
    } else {
      const LayerRecord* layer = RowLayer(dialog, e.index);
      // Stricter than Delete: a layer's name can be changed only while its lock state is
      // kLockOwnUnlocked and its record is not protected.
      rename = layer->lockState == kLockOwnUnlocked && !IsProtectedLayerRecord(*layer, 1);
      // Delete stays offered for refusals it can explain (locked or indexed maps).
      remove = LayerRecordDeleteRefusal(*layer) != kLayerDeleteDisabled;
    }
    snprintf(title, sizeof title, "%s", LayerIndexRowName(row));
  }
  EnableDialogItem(dialog, kLayerListRename, rename);
  EnableDialogItem(dialog, kLayerListDelete, remove);
  ShowHideItem(
      dialog, kLayerListMetadata,
      selected && !LayerIndexAt(row)->isGroup && LayerHasMetadata(RowLayer(dialog, LayerIndexAt(row)->index)->layerID));
  // The graphics box is redrawn only when the title changes, which spares it a repaint on every
  // event and tick.
  if (SetItemTextIfChanged(dialog, kLayerListTitle, title))
    InvalidateRect(GetItemWindow(dialog, kLayerListGraphics), nullptr, TRUE);
  ShowCountText(dialog, row);
  ShowHeaderHelp(dialog);
}

void MarkLayerGraphicsChanged(HWND dialog) {
  LayerListData* data = DataOf(dialog);
  if (data) data->graphicsChanged = 1;
}

// The tables live in LayerListDialog's own frame, so the pointer must not be kept beyond the
// dialog.
LayerTables* LayerListTables(HWND dialog) {
  LayerListData* data = DataOf(dialog);
  return data ? &data->tables : nullptr;
}

// Returns 0 after OK or Cancel, and -1 when the tables could not be copied or put in place or the
// dialog ended without either button. A failure in CommitLayerList is not passed on, as it has
// been reported there.
i32 LayerListDialog() {
  CheckForCDChange();
  LayerListData data = {{}, nullptr, 0, 0};
  if (CopyLayerTables(&data.tables, "LayerListDialog()") != 0) return -1;
  RegisterLayerGraphicsClass();
  ClearLayerListChanged();
  InstallLayerGraphicsTick(LayerListUpdate);
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kLayerListDialog;
  listDialog.listItem = kLayerListList;
  listDialog.rowCount = 0;
  listDialog.init = LayerListInit;
  listDialog.rowText = LayerListRowText;
  listDialog.hook = LayerListEvent;
  listDialog.drawRow = DrawLayerListRow;
  listDialog.hit = LayerListItemHit;
  listDialog.keepOK = 1;
  listDialog.outItem = &out;
  listDialog.data = &data;
  ListDialog(listDialog);
  InstallLayerGraphicsTick(nullptr);
  ForgetCheckedObject();
  // The rows read the copy, so they go before the copy is handed over or disposed.
  DisposeLayerIndex();
  if (out == kLayerListOK) {
    // The files follow the tables now in place, compared with the ones replaced.
    LayerTables before;
    // On success the live tables own the copy's handles and before owns the old ones, so only
    // before is disposed from here on. On failure the copy is still ours to dispose.
    if (PutLayerTablesInPlace(&data.tables, &before) != 0) {
      DisposeLayerTablesCopy(&data.tables);
      return -1;
    }
    i32 filesChanged = 0;
    // Needs the new tables already live: it looks up each old layer by ID in them, and one not
    // found is deleted while one with another name is renamed.
    CommitLayerList(before.layers, before.layerCount, before.groups, before.groupCount, &filesChanged);
    DisposeLayerTablesCopy(&before);
    if (data.lockTightened || filesChanged) SaveAllState();
    // Deleted, added and moved layers shift the table indexes, so the lookup by ID is renewed
    // before the tools and boxes are refreshed.
    RebuildLayerIDCache();
    UpdateEditToolsShown();
    RefreshToolPalette();
    if (data.graphicsChanged) {
      InvalMapAndBoxes(kRedrawMapAndLegend);
      UpdateBoxMenus();
    }
    SetUndoNothing();
    return 0;
  }
  DisposeLayerTablesCopy(&data.tables);
  // out keeps its initial -1 when the dialog never reported an item, which counts as a failure.
  return out == kLayerListCancel ? 0 : -1;
}
