/*
 * A small window in the layer list dialog that shows the selected layer's graphics and opens the
 * GRAPHICS menu to change them. It stores no layer itself: painting and clicking both ask the
 * parent dialog for the selected row and its tables. A click leads from the row to a range of
 * layers, through the menu, to ApplyLayerGraphicsCommand, and then repaints the box and the list.
 * The window class must be registered before a box can be created. All boxes share one tick
 * routine and one popup flag.
 */
#include "shell/layers/layer_graphics_box.h"

#include <cstdio>

#include "render/boxes/legend.h"
#include "resources/resource.h"
#include "shell/layers/layer_groups.h"
#include "shell/layers/layer_index.h"
#include "shell/layers/layer_list_dialog.h"
#include "shell/menus/owner_drawn.h"
#include "store/records/object_types.h"
#include "store/tables/layer_lists.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/menu_choice.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/text/color_text.h"

namespace {

constexpr char kLayerGraphicsClass[] = "LayerGraphics";

struct LayerGraphicsBoxRec {
  // 1 only while the popup menu is being tracked.
  i32 popupOpen;
  void (*tick)(HWND dialog);
};

LayerGraphicsBoxRec gBox = {0, nullptr};

}  // namespace

// A const reference, so other code can watch the flag but not set it through this name.
const i32& LayerGraphicsPopupOpen = gBox.popupOpen;

namespace {

// The layer list's selected row, through the box's dialog.
i32 DialogSelectedRow(HWND box) {
  return VLSelectedRowBelow(VLFromWindow(GetDlgItem(GetParent(box), kLayerListList)), LayerIndexCount);
}

void CheckCurrentEntries(HMENU menu, const LayerRecord& layer) {
  const ObjectGraphics& g = layer.defaultGraphics;
  // Colour 17 means the layer's own RGB in its colour field, so it is not looked up by
  // ColorNumToIndex. Indexes count from 1: index 1 checks kCmdColorFirst itself.
  i16 colourIndex = g.v[kGraphicsColor] == 17 ? 17 : ColorNumToIndex(g.v[kGraphicsColor]);
  CheckMenuItem(menu, (UINT)(kCmdColorFirst - 1 + colourIndex), MF_BYCOMMAND | MF_CHECKED);
  // Value 3 holds a pen type: the entry is the line style that pen and width make.
  CheckMenuItem(menu, (UINT)(kCmdLineStyleSolid - 1 + PenToLineStyle(g.v[kGraphicsLineStyle], g.v[kGraphicsSize])),
                MF_BYCOMMAND | MF_CHECKED);
  CheckMenuItem(menu, (UINT)(kCmdFillPatternFirst - 1 + g.v[kGraphicsFill]), MF_BYCOMMAND | MF_CHECKED);
  // Symbol numbers are added without the minus one of the other groups, so symbol 1 checks the
  // entry after kCmdSymbolFirst.
  CheckMenuItem(menu, (UINT)(kCmdSymbolFirst + g.v[kGraphicsSymbol]), MF_BYCOMMAND | MF_CHECKED);
}

void MakeOwnerDrawn(HMENU menu) {
  for (i32 i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    // An entry that opens a submenu is not marked itself; only the entries inside it are.
    if (sub) {
      MakeOwnerDrawn(sub);
      continue;
    }
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    // The present type is read first so that adding the owner-draw flag keeps its other flags,
    // such as a separator's.
    GetMenuItemInfoA(menu, (UINT)i, TRUE, &info);
    info.fType |= MFT_OWNERDRAW;
    SetMenuItemInfoA(menu, (UINT)i, TRUE, &info);
  }
}

void PaintBox(HWND box) {
  PAINTSTRUCT ps;
  GrafPtr old = nullptr;
  QDGetPort(&old);
  QDBeginUpdate(box, &ps);
  HDC dc = QDCurrentDC();
  RECT client;
  GetClientRect(box, &client);
  FrameRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
  RECT inner = {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  FrameRect(dc, &inner, (HBRUSH)GetStockObject(BLACK_BRUSH));
  // The two black frames leave a ring one pixel wide between them, which turns gray while the box
  // has the focus.
  if (GetFocus() == box) {
    RECT mid = {client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    FrameRect(dc, &mid, (HBRUSH)GetStockObject(GRAY_BRUSH));
  }
  i32 row = DialogSelectedRow(box);
  const LayerTables* tables = LayerListTables(GetParent(box));
  // With no selection or a group selected, only the frames are drawn.
  if (tables && row >= 0 && !LayerIndexAt(row)->isGroup) {
    const LayerRecord layer = *TablesLayerAt(*tables, LayerIndexAt(row)->index);
    i16 number = layer.defaultGraphics.v[kGraphicsColor];
    u32 rgb =
        number == 17 ? RGB(layer.colour[0], layer.colour[1], layer.colour[2]) : ColorTable[ColorNumToIndex(number)];
    // White would vanish on the white background, so it is shown as dark gray.
    if (rgb == RGB(255, 255, 255)) rgb = RGB(64, 64, 64);
    QDRGBForeColor(&rgb);
    i16 symbol = layer.defaultGraphics.v[kGraphicsSymbol];
    i16 cy = (i16)((client.top + client.bottom) / 2);
    // Symbols 33 and 34 get no square mark. The sample is a line for 33 and a polygon for the
    // rest, 34 included.
    if (symbol != 33 && symbol != 34) {
      Rect mark = {(i16)(cy - 6), (i16)(client.left + 8), (i16)(cy + 6), (i16)(client.left + 20)};
      QDPaintRect(&mark);
    }
    Rect sample = {(i16)(cy - 10), (i16)(client.left + 28), (i16)(cy + 10), (i16)(client.left + 58)};
    if (symbol == 33)
      DrawSamplePolyline(sample, &layer.defaultGraphics, 1);
    else
      DrawSamplePolygon(sample, &layer.defaultGraphics, 1);
    // The port's colour is set to black again so that the layer's colour does not carry over into
    // later drawing.
    u32 black = RGB(0, 0, 0);
    QDRGBForeColor(&black);
  }
  QDEndUpdate(old, &ps);
}

}  // namespace

LRESULT CALLBACK LayerGraphicsProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: SetTimer(box, 1, 250, nullptr); return 0;
    case WM_DESTROY: KillTimer(box, 1); return 0;
    case WM_TIMER:
      // The timer set at creation fires every 250 milliseconds and passes the dialog, not the box,
      // to the installed routine.
      if (gBox.tick) gBox.tick(GetParent(box));
      return 0;
    case WM_SETFOCUS:
    // The gray ring depends on the focus, so gaining or losing it needs a repaint.
    case WM_KILLFOCUS: InvalidateRect(box, nullptr, TRUE); return 0;
    case WM_PAINT: PaintBox(box); return 0;
    case WM_LBUTTONDOWN: ClickLayerGraphicsBox(box); return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F4) {
        ClickLayerGraphicsBox(box);
        return 0;
      }
      // Keys other than F4 go to the OK button, and the dialog-code query below is answered by it
      // too, so the keyboard treats the box like that button.
      return SendMessageA(GetDlgItem(GetParent(box), kLayerListOK), message, wParam, lParam);
    case WM_GETDLGCODE: return SendMessageA(GetDlgItem(GetParent(box), kLayerListOK), message, wParam, lParam);
    // The popup is tracked with the box as its window, so the measure and draw requests of its
    // owner-drawn entries arrive here.
    case WM_MEASUREITEM: return MeasureOwnerDrawnItem(wParam, lParam);
    case WM_DRAWITEM: return DrawOwnerDrawnItem(wParam, lParam);
    default: return DefWindowProcA(box, message, wParam, lParam);
  }
}

i32 RegisterLayerGraphicsClass() {
  static bool done = false;
  // Later calls return at once, so the class is registered a single time per run of the program.
  if (done) return 1;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = LayerGraphicsProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = kLayerGraphicsClass;
  RegisterClassA(&wc);
  done = true;
  return 1;
}

void InstallLayerGraphicsTick(void (*tick)(HWND dialog)) { gBox.tick = tick; }

// Gives the menu command to each layer from first to last, both included. Returns 1 when it was
// applied, and 0 for an empty range, a cancelled colour dialog or a command of no known group.
i32 ApplyLayerGraphicsCommand(const LayerTables& tables, i32 command, i32 first, i32 last, HWND owner) {
  if (first < 0 || last < first) return 0;
  COLORREF picked = 0;
  if (command == kCmdColorOther) {
    // One colour dialog for the whole run: its first layer's colour to start from.
    const LayerRecord* layer = TablesLayerAt(tables, first);
    // Asked before the loop, so cancelling leaves all layers as they were.
    if (!PickColor(RGB(layer->colour[0], layer->colour[1], layer->colour[2]), owner, &picked)) return 0;
  }
  for (i32 i = first; i <= last; ++i) {
    LayerRecord* layer = EditTablesLayerAt(tables, i);
    ObjectGraphics& g = layer->defaultGraphics;
    if (command >= kCmdColorFirst && command <= kCmdColorLast) {
      // The inverse of the check mark's sum: kCmdColorFirst + 2 is index 3, which is then turned
      // into the stored colour number.
      g.v[kGraphicsColor] = ColorIndexToNum((i16)(command - kCmdColorFirst + 1));
    } else if (command == kCmdColorOther) {
      g.v[kGraphicsColor] = 17;
      layer->colour[0] = GetRValue(picked);
      layer->colour[1] = GetGValue(picked);
      layer->colour[2] = GetBValue(picked);
    } else if (command >= kCmdLineStyleSolid && command <= kCmdLineStyleRailroad) {
      // The layer keeps the pen, as objects do: the drawing reads a pen type there.
      LineStyleToPen(command - kCmdLineStyleSolid + 1, &g.v[kGraphicsLineStyle], &g.v[kGraphicsSize]);
    } else if (command >= kCmdFillPatternFirst && command <= kCmdFillPatternLast) {
      g.v[kGraphicsFill] = (i16)(command - kCmdFillPatternFirst + 1);
    } else if (command >= kCmdSymbolFirst && command <= kCmdSymbolLast) {
      // The first two symbol entries both store 1; from there on the offset is the number, so
      // kCmdSymbolFirst + 5 stores 5.
      g.v[kGraphicsSymbol] = command == kCmdSymbolFirst ? 1 : (i16)(command - kCmdSymbolFirst);
    } else {
      // The command is the same for the whole run, so an unknown one ends here on the first layer,
      // before anything was written or marked as changed.
      return 0;
    }
  }
  MarkLayerGraphicsChanged(owner);
  return 1;
}

void ClickLayerGraphicsBox(HWND box) {
  if (!box) return;
  i32 row = DialogSelectedRow(box);
  const LayerTables* tables = LayerListTables(GetParent(box));
  if (row < 0 || !tables) return;
  // The entry is copied, so the row and range used after the menu are those that were selected at
  // the click.
  const LayerIndexEntry e = *LayerIndexAt(row);
  i32 first = e.index, last = e.index;
  // A single layer is a range of one. A group's range is looked up here, and a group without
  // layers opens no menu.
  if (e.isGroup && GroupLayerRangeIn(*tables, e.index, &first, &last, -1, nullptr) <= 0) return;
  SetFocus(box);
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), "GRAPHICS");
  if (!menu) return;
  HMENU sub = GetSubMenu(menu, 0);
  MakeOwnerDrawn(sub);
  // A group has no single set of values, so its menu opens without check marks.
  if (!e.isGroup) CheckCurrentEntries(sub, *TablesLayerAt(*tables, e.index));
  RECT r;
  GetWindowRect(box, &r);
  gBox.popupOpen = 1;
  i32 chosen = TrackMenuChoice(sub, POINT{r.left, r.top}, box);
  gBox.popupOpen = 0;
  // Destroying the loaded menu takes its submenu along; chosen is a plain number and outlives
  // both.
  DestroyMenu(menu);
  if (!chosen) return;
  // A choice for a group changes all layers of its range, so an alert with the group's name comes
  // first, and a zero answer stops before any change.
  if (e.isGroup) {
    ParamText(TablesGroupAt(*tables, e.index)->name, "", "", "");
    if (!ShowAlert(kGroupGraphicsAlert, nullptr)) return;
  }
  if (!ApplyLayerGraphicsCommand(*tables, chosen, first, last, GetParent(box))) return;
  InvalidateRect(box, nullptr, TRUE);
  // The list is brought up to date only after a change was applied; the returns above leave it
  // alone.
  VListRec* list = VLFromWindow(GetDlgItem(GetParent(box), kLayerListList));
  if (list) {
    VLAutoScroll(list);
    VLUpdate(list);
  }
}
