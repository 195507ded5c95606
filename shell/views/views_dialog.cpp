/*
 * Runs one list dialog over the saved views in four variants told apart by the dialog number.
 * ViewsDialog fills and sorts the shared ViewList, then hands ListDialog the callbacks that set
 * up, refresh, draw and answer clicks, with a ViewsDialogData on its own stack as their state.
 * Rows of the list control and of ViewList share one index, so a sort, refill or delete must be
 * passed on to the control. Edited views and the entry view are saved only after OK, while the
 * sorting and sharing options go into the settings at once.
 */
#include "shell/views/views_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/proximity.h"
#include "render/boxes/box_frame.h"
#include "render/record_equality.h"
#include "render/set_view.h"
#include "render/view.h"
#include "resources/resource.h"
#include "shell/commands/menu_command.h"
#include "shell/shell_state.h"
#include "shell/window_classes.h"
#include "shell/views/go_to_view.h"
#include "shell/views/reference_view.h"
#include "shell/views/save_view_dialog.h"
#include "shell/views/view_files.h"
#include "shell/views/view_list.h"
#include "shell/views/view_thumbnail.h"
#include "store/cdmaps/drive_scan.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kViewsClickCaller = "VDClick()";

enum : i16 { kMapListCommand = kCmdMapList };

// One opening of a views list; it travels on the dialog window.
struct ViewsDialogData {
  i16 dialogID;
  ViewRecord entryCopy;  // the entry view being chosen, saved on OK
  i32 lastRow;           // the row the mini view last showed
  VListRec* list;        // null until the list is made
};

ViewsDialogData* DataOf(HWND dialog) { return (ViewsDialogData*)GetListDialogData(dialog); }

// Edit Views asks for more than the setting: it lists shared views only for a single user, an
// administrator or a user with edit permission, because its OK rewrites the file of every listed
// view.
i32 IncludeShared(i16 d) {
  return gSettings.IncludeSharedViews && (d != kEditViewsDialog || IsSingleUserOrAdmin() || gSettings.EditPermission);
}
i32 IncludeEntireMaps(i16 d) { return d == kGoToViewDialog || d == kEntryViewDialog; }

i32 FillViewList(i16 d) {
  if (NewViewList() != 0) return -1;
  return ForEachView(AddViewToList, nullptr, IncludeShared(d), IncludeEntireMaps(d));
}

// Skips the last comma and the spaces after it: "Reno, NV" gives "NV". A name without a comma
// comes back whole, and one ending in a comma gives an empty string. The result points into the
// argument.
const char* MapSuffix(const char* mapName) {
  const char* comma = strrchr(mapName, ',');
  if (!comma) return mapName;
  ++comma;
  while (*comma == ' ') ++comma;
  return comma;
}

int Collated(const char* a, const char* b) { return CompareCollated(a, b, -1, 0); }

int CompareViewsByName(const void* a, const void* b) {
  return CompareViews(*(const ViewRecord*)a, *(const ViewRecord*)b, gSettings.SortViewsByMap);
}

// Sorts the records in place, so a row number or a ViewInList pointer taken earlier may mean
// another view afterwards. qsort promises no order between views that compare equal.
void SortViewList() {
  if (CountViewsInList() > 1) qsort(ViewInList(0), (size_t)CountViewsInList(), sizeof(ViewRecord), CompareViewsByName);
}

// Gives -1 both for no selection and while the list is not made yet; ViewInList turns that into
// null, so callers can pass the result straight on.
i32 SelectedRow(const ViewsDialogData* data) {
  i32 row = -1;
  return data && data->list && VLGetSelect(&row, data->list) ? row : -1;
}

void InvalidateMiniView(HWND dialog) {
  HWND mini = GetDlgItem(dialog, kViewsMiniView);
  if (mini) InvalidateRect(mini, nullptr, TRUE);
}

void ShowSelection(HWND dialog) {
  VListRec* list = DataOf(dialog)->list;
  VLAutoScroll(list);
  VLUpdate(list);
  InvalidateMiniView(dialog);
}

void DrawMarker(const Rect* row, i16 baseline) {
  HBITMAP marker = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kViewMarkerBitmap));
  if (!marker) {
    MessageBeep(0);
    return;
  }
  HDC dc = QDCurrentDC();
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, marker);
  BitBlt(dc, row->left, baseline - 12, 12, 14, source, 0, 0, SRCCOPY);
  // The bitmap must be out of the device context before DeleteObject, which fails on a bitmap that
  // is still selected.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(marker);
}

void DrawViewRow(HWND dialog, const Rect* row, i32 rowNumber) {
  const ViewRecord* view = ViewInList(rowNumber);
  if (!view) return;
  // The name column's left edge becomes an offset from the list's, since the row drawing adds it
  // to the row's own left: a column at 30 in a list at 12 gives 18.
  i16 textLeft = (i16)(GetItemRect(dialog, kViewsNameColumn).left - GetItemRect(dialog, kViewsList).left);
  DrawViewRowContent(*view, row, textLeft, EqualViews(*view, DataOf(dialog)->entryCopy, 1) != 0);
}

void VDInit(HWND dialog, VListRec* list) {
  ViewsDialogData* data = DataOf(dialog);
  data->list = list;
  if (data->dialogID == kGoToViewDialog) SetItemValue(dialog, kGoToViewResize, gSettings.ResizeMapWindowToView ? 1 : 0);
  if (data->dialogID == kSetReferenceViewDialog)
    SetItemValue(dialog, kSetReferenceViewAnyView, gSettings.AllowAnyReferenceView ? 1 : 0);
  // For the entry view, bitmapMarker also carries the kind of choice: 0 is the last view,
  // kNoViewScale is none, and a value above 0 is a chosen view.
  if (data->dialogID == kEntryViewDialog)
    SetItemValue(dialog, kEntryViewLast, data->entryCopy.bitmapMarker == 0 ? 1 : 0);
  SetItemValue(dialog, kViewsByName, gSettings.SortViewsByMap ? 0 : 1);
  SetItemValue(dialog, kViewsByMap, gSettings.SortViewsByMap ? 1 : 0);
  SetItemValue(dialog, kViewsShared, gSettings.IncludeSharedViews ? 1 : 0);
  if (IsSingleUserOrAdmin() || data->dialogID == kEditViewsDialog) EnableDialogItem(dialog, kViewsShared, 0);
  data->lastRow = 0;
  if (gSettings.RefViewShown) {
    ViewRecord reference = ViewFromSettings(gSettings.ReferenceView);
    // Starts on the current reference view if it is listed. Setting lastRow along with the
    // selection keeps the first VDUpdate from taking it for a change and repainting the mini view.
    for (i32 row = 0; row < CountViewsInList(); ++row) {
      if (EqualViews(*ViewInList(row), reference, 1)) {
        VLSetSelect(row, list);
        VLAutoScroll(list);
        data->lastRow = row;
        break;
      }
    }
  }
}

// The view is widened by one screen pixel's worth of world units on each side, so a current view
// that overshoots it by no more than rounding still counts as inside.
bool CurrentViewFitsIn(const ViewRecord& view) {
  WRect r = view.rect;
  i32 pixel = PixelsToWorldUnits(1);
  OutsetWRect(&r, pixel, pixel);
  return WRectInWRect(CurrentView, r) != 0;
}

// Lets Enter mean Find Next while the user types in the find field, and hands the default back to
// OK (item 1) afterwards. It leaves things alone when the focus is not on a direct child of the
// dialog, and sends DM_SETDEFID only when the default really has to change.
void KeepFindNextDefault(HWND dialog, bool findHasText) {
  HWND focus = GetFocus();
  if (!focus || GetParent(focus) != dialog) return;
  LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  i16 defaultItem = HIWORD(def) == DC_HASDEFID ? (i16)LOWORD(def) : 0;
  if (GetDlgCtrlID(focus) == kViewsFindText && findHasText) {
    if (defaultItem != kViewsFindNext) SendMessageA(dialog, DM_SETDEFID, kViewsFindNext, 0);
  } else if (defaultItem == kViewsFindNext && !(SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
    SendMessageA(dialog, DM_SETDEFID, 1, 0);
  }
}

// Brings the buttons into line with the selection, the settings and the find text. It works from
// the present state alone, so the click code need not enable or disable these buttons itself.
i32 VDUpdate(HWND dialog, const EventRecord*, i16*) {
  ViewsDialogData* data = DataOf(dialog);
  i32 row = SelectedRow(data);
  const ViewRecord* view = ViewInList(row);
  if (data->dialogID == kEditViewsDialog) {
    EnableDialogItem(dialog, kEditViewsRename, view != nullptr);
    EnableDialogItem(dialog, kEditViewsDelete, view != nullptr);
  }
  if (data->dialogID == kSetReferenceViewDialog)
    EnableDialogItem(dialog, kViewsOK, view && (gSettings.AllowAnyReferenceView || CurrentViewFitsIn(*view)));
  if (data->dialogID == kEntryViewDialog) {
    EnableDialogItem(dialog, kEntryViewSet, view && !EqualViews(*view, data->entryCopy, 1));
    EnableDialogItem(dialog, kEntryViewNone, data->entryCopy.bitmapMarker > 0);
  }
  char find[100] = "";
  GetItemText(dialog, kViewsFindText, find, 99);
  EnableDialogItem(dialog, kViewsFindNext, find[0] != 0);
  // Comparing with the last row shown limits mini view repaints, each of which reads a file, to
  // real changes of row. A changed list under the same row number is not noticed here, so such
  // code calls InvalidateMiniView itself.
  if (row != data->lastRow) {
    InvalidateMiniView(dialog);
    data->lastRow = row;
  }
  KeepFindNextDefault(dialog, find[0] != 0);
  return 0;
}

// The selection does not follow its view through the sort: it goes to the first row, or to none
// when the list is empty.
void Resort(HWND dialog) {
  VListRec* list = DataOf(dialog)->list;
  SortViewList();
  VLResetRows(list, CountViewsInList());
  VLSetSelect(CountViewsInList() > 0 ? 0 : -1, list);
  ShowSelection(dialog);
}

void RebuildList(HWND dialog) {
  ViewsDialogData* data = DataOf(dialog);
  // Only a list that could not be made is reported here; when the walk's step fails to grow an
  // existing list, AddViewToList has already reported it.
  if (FillViewList(data->dialogID) != 0 && !ViewList) ReportTechError(kViewsClickCaller, "MyNewHandle()", 0);
  VLResetRows(data->list, CountViewsInList());
  Resort(dialog);
}

i32 EditViewsClick(HWND dialog, i16 item, i32 row) {
  if (item == kViewsOK) return 1;
  VListRec* list = DataOf(dialog)->list;
  ViewRecord* view = ViewInList(row);
  if (item == kEditViewsRename && view) {
    char name[32], map[42];
    snprintf(name, sizeof name, "%s", view->viewName);
    snprintf(map, sizeof map, "%s", view->mapName);
    if (RenameViewDialog(name, map, view->inUserFolder, dialog, view->rect, row)) {
      // The record is looked up again because a dialog ran in between, and a pointer into a
      // handle's block should not be kept across that. The renamed view stays in its row until the
      // next sort.
      view = ViewInList(row);
      snprintf(view->viewName, sizeof view->viewName, "%s", name);
      snprintf(view->mapName, sizeof view->mapName, "%s", map);
      VLUpdate(list);
    }
  }
  if (item == kEditViewsDelete && view) {
    // The record goes first, and the control's row only if that worked; otherwise the two would
    // stop matching row for row.
    if (DeleteViewFromList(row) != 0) return 0;
    VLDelRow(row, list);
    VLAutoScroll(list);
    VLUpdate(list);
    InvalidateMiniView(dialog);
  }
  return 0;
}

// Answers a click; 1 ends the dialog and 0 keeps it open. The items shared by the four dialogs are
// dealt with first, then those of the running dialog.
i32 VDClick(HWND dialog, VListRec*, i16 item, i32* resultRow, i32 doubleClick) {
  ViewsDialogData* data = DataOf(dialog);
  i32 row = *resultRow;
  // A double-click counts as OK only in the two dialogs that pick a view, only while OK is
  // enabled, and not with Ctrl held (GetKeyState is negative for a key that is down).
  if (item == kViewsList && doubleClick && GetKeyState(VK_CONTROL) >= 0 &&
      (data->dialogID == kGoToViewDialog || data->dialogID == kSetReferenceViewDialog) &&
      IsDialogItemEnabled(dialog, kViewsOK))
    item = kViewsOK;
  if (item == kViewsCancel) return 1;
  if (item == kViewsFindNext) {
    char find[100] = "";
    GetItemText(dialog, kViewsFindText, find, 99);
    i32 found = FindNextViewRow(row, find);
    // The search comes back to the selected row last, so finding that row means there is no other
    // match, and it beeps just as for no match.
    if (found < 0 || found == row) {
      MessageBeep(0);
    } else {
      VLSetSelect(found, data->list);
      ShowSelection(dialog);
    }
    return 0;
  }
  if (item == kViewsByName && gSettings.SortViewsByMap) {
    EditSettings().SortViewsByMap = 0;
    SetItemValue(dialog, kViewsByName, 1);
    SetItemValue(dialog, kViewsByMap, 0);
    Resort(dialog);
    return 0;
  }
  if (item == kViewsByMap && !gSettings.SortViewsByMap) {
    EditSettings().SortViewsByMap = 1;
    SetItemValue(dialog, kViewsByName, 0);
    SetItemValue(dialog, kViewsByMap, 1);
    Resort(dialog);
    return 0;
  }
  if (item == kViewsShared) {
    EditSettings().IncludeSharedViews = gSettings.IncludeSharedViews ? 0 : 1;
    SetItemValue(dialog, kViewsShared, gSettings.IncludeSharedViews ? 1 : 0);
    RebuildList(dialog);
    return 0;
  }
  const ViewRecord* view = ViewInList(row);
  switch (data->dialogID) {
    case kEditViewsDialog: return EditViewsClick(dialog, item, row);
    case kGoToViewDialog:
      if (item == kViewsOK && view) {
        GoToView(*view, 1);
        return 1;
      }
      if (item == kGoToViewMapList) return 1;
      if (item == kGoToViewResize) {
        EditSettings().ResizeMapWindowToView = gSettings.ResizeMapWindowToView ? 0 : 1;
        SetItemValue(dialog, kGoToViewResize, gSettings.ResizeMapWindowToView ? 1 : 0);
      }
      return 0;
    case kSetReferenceViewDialog:
      if (item == kViewsOK && view) {
        Rect map = GetMapRect();
        if (MainWindow) {
          RECT r = {map.left, map.top, map.right, map.bottom};
          // This only marks the map area for a later paint, so it can stand before the new
          // reference view is chosen.
          InvalidateRect(MainWindow, &r, FALSE);
        }
        ChooseReferenceView(*view);
        if (ChildWindows[kRefViewBoxId]) InvalidateRect(ChildWindows[kRefViewBoxId], nullptr, TRUE);
        if (ChildWindows[kInfoBarId]) InvalidateRect(ChildWindows[kInfoBarId], nullptr, TRUE);
        return 1;
      }
      if (item == kSetReferenceViewAnyView) {
        EditSettings().AllowAnyReferenceView = gSettings.AllowAnyReferenceView ? 0 : 1;
        SetItemValue(dialog, kSetReferenceViewAnyView, gSettings.AllowAnyReferenceView ? 1 : 0);
      }
      return 0;
    case kEntryViewDialog:
      if (item == kViewsOK) return 1;
      if (item == kEntryViewSet && view) {
        data->entryCopy = *view;
        SetItemValue(dialog, kEntryViewLast, 0);
      } else if (item == kEntryViewNone) {
        data->entryCopy.bitmapMarker = kNoViewScale;
        SetItemValue(dialog, kEntryViewLast, 0);
      } else if (item == kEntryViewLast) {
        // Ticking sets 0 for the last view. Unticking leaves no entry view at all; a view chosen
        // before the tick does not come back.
        data->entryCopy.bitmapMarker = data->entryCopy.bitmapMarker == 0 ? kNoViewScale : 0;
        SetItemValue(dialog, kEntryViewLast, data->entryCopy.bitmapMarker == 0 ? 1 : 0);
      } else {
        return 0;
      }
      // The rows are redrawn because the entry marker depends on entryCopy, which has just
      // changed.
      ShowSelection(dialog);
      return 0;
    default: return 0;
  }
}

}  // namespace

// Shared text settings of the port are changed for the row and put back to font 0, size 12 at the
// end.
void DrawViewRowContent(const ViewRecord& view, const Rect* row, i16 textLeft, bool entryView) {
  QDTextFont(3);
  QDTextSize(9);
  i16 baseline = (i16)(row->bottom - 5);
  if (entryView) DrawMarker(row, baseline);
  QDMoveTo((i16)(row->left + textLeft), baseline);
  char text[160];
  // With Shift held the row begins with the bitmapMarker value in brackets; the names follow from
  // where that text ended, as there is no QDMoveTo between.
  if (GetKeyState(VK_SHIFT) < 0) {
    snprintf(text, sizeof text, "(%ld) ", (long)view.bitmapMarker);
    QDDrawString(text);
  }
  if (gSettings.SortViewsByMap)
    snprintf(text, sizeof text, "%s%s%s", view.mapName, view.mapName[0] ? ": " : "", view.viewName);
  else
    snprintf(text, sizeof text, "%s%s%s", view.viewName, view.mapName[0] ? ", " : "", view.mapName);
  QDDrawString(text);
  QDTextFont(0);
  QDTextSize(12);
}

// Comparing the suffix before the whole map name groups maps by what follows the comma: by map,
// "Zion, UT" comes before "Aspen, WY" because UT sorts before WY.
int CompareViews(const ViewRecord& a, const ViewRecord& b, i32 byMap) {
  int c;
  if (byMap) {
    if ((c = Collated(MapSuffix(a.mapName), MapSuffix(b.mapName))) != 0) return c;
    if ((c = Collated(a.mapName, b.mapName)) != 0) return c;
    return Collated(a.viewName, b.viewName);
  }
  if ((c = Collated(a.viewName, b.viewName)) != 0) return c;
  if ((c = Collated(MapSuffix(a.mapName), MapSuffix(b.mapName))) != 0) return c;
  return Collated(a.mapName, b.mapName);
}

bool ViewMatchesFindText(const ViewRecord& view, const char* text) {
  return ContainsNoCase(view.viewName, text) || ContainsNoCase(view.mapName, text);
}

i32 FindNextViewRow(i32 from, const char* text) {
  i32 count = CountViewsInList();
  if (count == 0 || !text[0]) return -1;
  for (i32 step = 1; step <= count; ++step) {
    // With 5 rows and from 3, the steps visit 4, 0, 1, 2 and then 3 itself. With no selection,
    // from counts as -1 and the search starts at row 0.
    i32 row = ((from < 0 ? -1 : from) + step) % count;
    if (ViewMatchesFindText(*ViewInList(row), text)) return row;
  }
  return -1;
}

void DrawViewsMiniView(HWND dialog, i16 item) {
  QDPenNormal();
  Rect r = GetItemRect(dialog, item);
  QDInsetRect(&r, -1, -1);
  FillBoxBackground(r);
  const ViewsDialogData* data = DataOf(dialog);
  // A paint can come before VDInit has stored the list, so a null list draws the empty background
  // only.
  const ViewRecord* view = data && data->list ? ViewInList(SelectedRow(data)) : nullptr;
  if (view) {
    QDInsetRect(&r, 2, 2);
    Rect f = DrawViewThumbnail(*view, r);
    // DrawViewThumbnail returns a rectangle even when it could draw no bitmap, so a view with a
    // file name gets its frame either way.
    if (view->fileName[0]) {
      QDInsetRect(&f, -2, -2);
      f.bottom--;
      f.right--;
      QDFrameRect(&f);
    }
  }
  QDTextFont(0);
  QDTextSize(12);
}

// Owns ViewList for the whole run: each return after the list is made has to dispose of it first.
i16 ViewsDialog(i16 d, i16 atStart) {
  ShrinkBufferedFiles(0);
  CheckForCDChange();
  SetWatchCursor();
  if (NewViewList() != 0) {
    ReportTechError("ViewsDialog()", "MyNewHandle()", 0);
    return -1;
  }
  i32 status = ForEachView(AddViewToList, nullptr, IncludeShared(d), IncludeEntireMaps(d));
  if (status != 0) {
    DisposeViewList();
    return (i16)status;
  }
  // At start-up with no maps and no views there is nothing to choose from, so the world is shown
  // and 1 is returned as if OK had been pressed.
  if (d == kGoToViewDialog && atStart && MapCount == 0 && CountViewsInList() == 0) {
    DisposeViewList();
    SetFocusPoint(WPoint{-1, FocusPoint.y});
    SetViewWRect(WorldWRect, 1, 1, 0);
    return 1;
  }
  SortViewList();
  ViewsDialogData data = {d, ViewFromSettings(gSettings.EntryView), 0, nullptr};
  i16 ended = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = d;
  listDialog.listItem = kViewsList;
  listDialog.rowCount = CountViewsInList();
  listDialog.init = VDInit;
  listDialog.hook = VDUpdate;
  listDialog.drawRow = DrawViewRow;
  listDialog.hit = VDClick;
  listDialog.keepOK = d == kGoToViewDialog ? 0 : 1;
  listDialog.outItem = &ended;
  listDialog.data = &data;
  ListDialog(listDialog);
  if (d == kEditViewsDialog && ended == kViewsOK) {
    if (SaveViewListChanges(IncludeShared(kEditViewsDialog)) != 0) {
      DisposeViewList();
      return -1;
    }
    SetUndoNothing();
  }
  if (d == kEntryViewDialog && ended == kViewsOK) ViewToSettings(data.entryCopy, &EditSettings().EntryView);
  // The list goes before the Map List command below, which may lead to a second run of this
  // routine that makes its own.
  DisposeViewList();
  if (d == kGoToViewDialog && ended == kGoToViewMapList) {
    WRect before = CurrentView;
    HandleMenuCommand(MainWindow, WM_COMMAND, kMapListCommand, 0);
    // If the map list left the current view as it was, the user has gone nowhere yet and the
    // dialog opens again; otherwise its item number tells the caller why it ended.
    if (EqualWRects(before, CurrentView)) return ViewsDialog(d, atStart);
    return kGoToViewMapList;
  }
  return ended;
}

// Cancel gives 0 just like OK; only a failure gives -1.
i32 EditViewsDialog() { return ViewsDialog(kEditViewsDialog, 0) == -1 ? -1 : 0; }

// A stored entry view that GoToView cannot reach is not the end: the dialog then opens so that the
// user can choose.
i16 GoToViewDialog(i16 atStart) {
  if (atStart && gSettings.EntryView.bitmapMarker != kNoViewScale &&
      GoToView(ViewFromSettings(gSettings.EntryView), 0) == 0)
    return 1;
  return ViewsDialog(kGoToViewDialog, atStart);
}

i16 SetReferenceViewDialog() { return ViewsDialog(kSetReferenceViewDialog, 0); }

i16 EntryViewDialog() { return ViewsDialog(kEntryViewDialog, 0); }
