/*
 * Runs the dialog that sets a layer's four scale limits by moving bars along a vertical
 * logarithmic axis. The caller first stores a layer with SetScaleRangesLayer, then runs
 * ScaleRangesDialog; keys and drags write straight into that stored copy, and the bars and panel
 * are placed and painted from it. State of one run, such as the focused bar and the opening
 * values, travels as the dialog's data. The conversion functions at the end link scales, axis
 * positions and heights on the screen.
 */
#include "shell/layers/scale_ranges.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "render/boxes/box_frame.h"
#include "render/scale_text.h"
#include "render/view.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct ScaleRangesRec {
  LayerRecord layer;
};

// The layer being edited. Cancel does not restore its opening values, so the dialog's result must
// decide whether they are used.
ScaleRangesRec gRanges;

}  // namespace

// Refers to the edited layer itself, so outside readers see each change at once but cannot write
// through it.
const LayerRecord& ScaleRangesLayer = gRanges.layer;

void SetScaleRangesLayer(const LayerRecord& layer) { gRanges.layer = layer; }

namespace {

// The order counts: a bar's place here also picks its lastLabelY entry, its label message and its
// instruction message.
constexpr i16 kBars[4] = {kScaleRangesShowBar, kScaleRangesHideBar, kScaleRangesNamesBar, kScaleRangesDotsBar};
constexpr i32 kOutlineOverhang = 15, kOutlineStroke = 3;
constexpr char kBarClass[] = "DrawLIGraphics";
constexpr char kHollowClass[] = "DrawLIGraphicsB";

// Far enough from real heights that the first paint treats each label as moved.
constexpr i32 kNoLabelY = -1000;

// One run's state, carried as the dialog's data; its controls reach it
// through their dialog.
struct ScaleRangesRun {
  // The layer as it was when the dialog opened, compared on OK to see which limits changed.
  LayerRecord opening;
  // Nonzero when the dialog stands for several layers; the notes on OK are then left out.
  i32 several;
  // Keeps its value when the focus leaves; barFocused tells whether that bar has the focus now.
  i16 currentBar;
  i32 barFocused;
  i32 lastLabelY[4];  // where each bar's label was drawn, to clear it when it moves
};

ScaleRangesRun* RunOf(HWND dialog) { return static_cast<ScaleRangesRun*>(GetDialogData(dialog)); }

// Points into the edited layer, so writing through the result changes it. Items other than the
// four bars give null, and callers that use the result directly must pass a bar.
i32* BarValue(i16 bar) {
  switch (bar) {
    case kScaleRangesShowBar: return &gRanges.layer.highScale;
    case kScaleRangesHideBar: return &gRanges.layer.lowScale;
    case kScaleRangesNamesBar: return &gRanges.layer.nameScale;
    case kScaleRangesDotsBar: return &gRanges.layer.dotScale;
    default: return nullptr;
  }
}

i32 BarIndex(i16 bar) {
  for (i32 i = 0; i < 4; ++i)
    if (kBars[i] == bar) return i;
  return -1;
}

// A side marker counts as its bar.
i16 BarOfItem(i16 item) {
  // Each bar owns three item numbers in a row: itself and its two side markers. Other items give
  // 0, so comparing the result with the item tells a bar from its markers.
  for (i16 bar : kBars)
    if (item >= bar && item <= bar + 2) return bar;
  return 0;
}

// Comes back all zero when the item does not exist.
RECT ItemRectInDialog(HWND dialog, i16 item) {
  RECT r = {};
  HWND w = GetDlgItem(dialog, item);
  if (w) {
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, dialog, (POINT*)&r, 2);
  }
  return r;
}

// Position 0 lies at the bottom tick and kRangeAxisSteps at the top one. With the ticks at 250 and
// 50, half the steps gives 150.
i32 AxisY(HWND dialog, double position) {
  i32 y29 = ItemRectInDialog(dialog, kScaleRangesTopTick).top,
      y30 = ItemRectInDialog(dialog, kScaleRangesBottomTick).top;
  return (i32)(y30 - position / kRangeAxisSteps * (y30 - y29));
}

void MoveItemTo(HWND dialog, i16 item, i32 y) {
  HWND w = GetDlgItem(dialog, item);
  if (!w) return;
  RECT r = ItemRectInDialog(dialog, item);
  SetWindowPos(w, nullptr, r.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(w, nullptr, TRUE);
}

void PlaceAt(HWND dialog, i16 item, i32 scale, i32 offset) {
  MoveItemTo(dialog, item, AxisY(dialog, RangeScaleToPosition(scale)) - 2 + offset);
}

// Moves the bar with both side markers to its scale. The hide and dots markers sit 10 and 14
// higher than their bar, and the panel is repainted because the label follows the scale.
void PlaceRangeBar(HWND dialog, i16 bar) {
  i32 scale = *BarValue(bar);
  PlaceAt(dialog, bar, scale, 0);
  i32 markerOffset = bar == kScaleRangesHideBar ? -10 : bar == kScaleRangesDotsBar ? -14 : 0;
  PlaceAt(dialog, (i16)(bar + 1), scale, markerOffset);
  PlaceAt(dialog, (i16)(bar + 2), scale, markerOffset);
  InvalidateRect(GetDlgItem(dialog, kScaleRangesPanel), nullptr, TRUE);
}

// The bitmap of a control other than the panel: 912 the current-scale
// arrow, 913 its line, 914-925 items 17-28; 0 for none.
i16 RangeBitmapOfItem(i16 item) {
  if (item == kScaleRangesCurrentArrow) return kScaleRangesArrowBitmap;
  if (item == kScaleRangesCurrentLine) return kScaleRangesLineBitmap;
  // Bitmaps and items are numbered in the same order, so the distance from the first item is the
  // distance from the first bitmap: item 20 gives 917.
  if (item >= kScaleRangesShowBar && item <= kScaleRangesDotsBarRight)
    return (i16)(kScaleRangesShowBarBitmap + (item - kScaleRangesShowBar));
  return 0;
}

// Draws the bitmap resource at (h, v) with AND, so its white shows what lies
// beneath; centred on h when asked. 0, or -1 when it cannot be loaded.
i32 DrawAndBitmap(i16 number, i32 h, i32 v, i32 centred) {
  HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(number));
  if (!bitmap) return -1;
  BITMAP info = {};
  GetObject(bitmap, sizeof info, &info);
  if (centred) h -= info.bmWidth / 2;
  QDDrawBitmap(bitmap, (i16)h, (i16)v, SRCAND);
  DeleteObject(bitmap);
  return 0;
}

// The pointer's height, read once (the pointers are drawn at y minus half of it).
i32 PointerHeight() {
  static i32 height = 0;
  // A failed load leaves 0, so the next call tries again.
  if (!height) {
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kScaleRangesPointerBitmap));
    BITMAP info = {};
    if (bitmap && GetObject(bitmap, sizeof info, &info)) height = info.bmHeight;
    if (bitmap) DeleteObject(bitmap);
  }
  return height;
}

// Paints in two passes: the first draws the labels and stores their heights in lastLabelY, the
// second places the pointers at those stored heights.
void DrawRangesPanel(HWND panel) {
  HWND dialog = GetParent(panel);
  ScaleRangesRun* run = RunOf(dialog);
  if (!run) return;
  RECT client;
  GetClientRect(panel, &client);
  QDTextFont(1);
  QDTextSize(12);
  for (i16 bar : kBars) {
    i32 y = AxisY(dialog, RangeScaleToPosition(*BarValue(bar)));
    // AxisY answers in the dialog's coordinates, while drawing here uses the panel's.
    POINT pt = {0, y};
    MapWindowPoints(dialog, panel, &pt, 1);
    y = pt.y;
    i32& last = run->lastLabelY[BarIndex(bar)];
    if (y != last) {
      // The label moved: its old place is cleared before anything is drawn.
      Rect old = {(i16)(last - 10), (i16)client.left, (i16)(last + 10), (i16)(client.right - 18)};
      FillBoxBackground(old);
      last = y;
    }
    char label[256], scale[64], text[80];
    GetMessageString((i16)(kMsgLabels + BarIndex(bar)), label);
    QDMoveTo((i16)(client.left + 20), (i16)(y + 4));
    QDDrawString(label);
    FormatScaleText(scale, gSettings.ScaleDisplayMode, *BarValue(bar));
    snprintf(text, sizeof text, "@   %s", scale);
    QDMoveTo((i16)(client.left + 125), (i16)(y + 4));
    QDDrawString(text);
    if (bar == run->currentBar && run->barFocused) {
      Rect frame = {(i16)(y - 10), (i16)(client.left + 10), (i16)(y + 9), (i16)(client.right - 20)};
      QDFrameRect(&frame);
    }
  }
  // The pointers last, so no label's clearing takes part of one away.
  for (i16 bar : kBars) {
    i32 y = run->lastLabelY[BarIndex(bar)];
    i16 pointer =
        bar == run->currentBar && run->barFocused ? kScaleRangesFocusPointerBitmap : kScaleRangesPointerBitmap;
    if (DrawAndBitmap(pointer, client.left, y - PointerHeight() / 2, 0) != 0) SysBeep(1);
  }
  QDTextFont(0);
  QDTextSize(12);
}

void PaintControl(HWND control) {
  PAINTSTRUCT ps;
  GrafPtr old = nullptr;
  QDGetPort(&old);
  QDBeginUpdate(control, &ps);
  RECT client;
  GetClientRect(control, &client);
  Rect all = {(i16)client.top, (i16)client.left, (i16)client.bottom, (i16)client.right};
  FillBoxBackground(all);
  DrawRangeControl(control);
  QDEndUpdate(old, &ps);
  i16 item = (i16)GetDlgCtrlID(control);
  // A bar that has just painted its background may cover the current scale line, so the line is
  // queued to be painted again.
  if (BarOfItem(item) == item) InvalidateRect(GetDlgItem(GetParent(control), kScaleRangesCurrentLine), nullptr, FALSE);
}

// On losing the focus the current bar is kept and only the instruction text is emptied; the panel
// is repainted to add or remove the frame and the focus pointer.
void FocusBar(HWND dialog, i16 bar, i32 focused) {
  ScaleRangesRun* run = RunOf(dialog);
  if (!run) return;
  run->barFocused = focused;
  if (focused) run->currentBar = bar;
  char text[256] = "";
  if (focused) GetMessageString((i16)(kMsgInstructions + BarIndex(bar)), text);
  SetDialogItemCString(dialog, kScaleRangesInstruction, text);
  InvalidateRect(GetDlgItem(dialog, kScaleRangesPanel), nullptr, TRUE);
}

void DragRangeBar(HWND dialog, i16 bar, i32 startY);

}  // namespace

LRESULT CALLBACK RangeGraphicsProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(control);
  i16 item = (i16)GetDlgCtrlID(control);
  i16 bar = BarOfItem(item);
  switch (message) {
    case WM_PAINT: PaintControl(control); return 0;
    // Without this answer the dialog manager would use the arrow keys to move the focus, and they
    // would never reach WM_KEYDOWN.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
      if (bar == item && bar) FocusBar(dialog, bar, 1);
      return 0;
    case WM_KILLFOCUS:
      if (bar == item && bar) FocusBar(dialog, bar, 0);
      return 0;
    case WM_KEYDOWN: {
      if (bar != item || !bar) break;
      i32* value = BarValue(bar);
      i32 next = RangeScaleAfterKey(*value, (UINT)wParam);
      // A key that changes nothing goes on to the default procedure. Home and End count as handled
      // even when the bar is already at that end.
      if (next == *value && wParam != VK_HOME && wParam != VK_END) break;
      *value = next;
      PlaceRangeBar(dialog, bar);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (!item) {
        SysBeep(1);
        return 0;
      }
      if (item == kScaleRangesPanel) {
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        MapWindowPoints(control, dialog, &pt, 1);
        i16 picked = 0;
        for (i16 b : kBars) {
          // A click less than 10 from a bar's height picks it. Where several bars lie close
          // together the last match wins, unless the current bar is met, which ends the search at
          // once.
          if (std::abs(AxisY(dialog, RangeScaleToPosition(*BarValue(b))) - pt.y) >= 10) continue;
          picked = b;
          if (RunOf(dialog) && b == RunOf(dialog)->currentBar) break;
        }
        if (picked) SetFocus(GetDlgItem(dialog, picked));
        return 0;
      }
      // Pressing a side marker works as pressing its bar: the bar gets the focus and is the one
      // dragged.
      if (bar) {
        SetFocus(GetDlgItem(dialog, bar));
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        MapWindowPoints(control, dialog, &pt, 1);
        DragRangeBar(dialog, bar, pt.y);
        SetFocus(GetDlgItem(dialog, bar));
      }
      return 0;
    }
    default: break;
  }
  return DefWindowProcA(control, message, wParam, lParam);
}

namespace {

// Drags the bar with the mouse (read through the tracking seam, in the
// dialog's coordinates) between the axis ends, shown as an XOR outline
// while the panel follows; the bar itself moves on release.
void DragRangeBar(HWND dialog, i16 bar, i32 startY) {
  i32 y29 = ItemRectInDialog(dialog, kScaleRangesTopTick).top,
      y30 = ItemRectInDialog(dialog, kScaleRangesBottomTick).top;
  i32 shownY = AxisY(dialog, RangeScaleToPosition(*BarValue(bar)));
  // The distance between the press and the bar's height is kept throughout, so the bar does not
  // jump to the pointer: pressed at 103 on a bar at 100, a move to 110 puts it at 107.
  i32 grab = startY - shownY;
  SetCapture(GetDlgItem(dialog, bar));
  GrafPtr old = nullptr;
  QDGetPort(&old);
  QDSetPort(dialog);
  i32 before = *BarValue(bar);
  DrawRangeDragOutline(dialog, bar, shownY);
  while (TrackInputButton()) {
    Point pt;
    TrackInputGetMouse(&pt);
    i32 y = pt.v - grab;
    if (y < y29) y = y29;
    if (y > y30) y = y30;
    // The scale is recomputed only when the height changes. A press without a move therefore
    // leaves it exact, where converting back from a whole pixel would round it.
    if (y != shownY) {
      // Drawing the outline a second time at the same height removes it; this must come before the
      // panel repaints beneath it.
      DrawRangeDragOutline(dialog, bar, shownY);
      *BarValue(bar) = RangePositionToScale(RangeAxisPosition(y, y29, y30));
      HWND panel = GetDlgItem(dialog, kScaleRangesPanel);
      InvalidateRect(panel, nullptr, FALSE);
      // Paints the panel at once, since the dialog's message loop does not run during the drag.
      UpdateWindow(panel);
      // Painting the panel uses a port of its own, so the dialog's port is chosen again for the
      // outline.
      QDSetPort(dialog);
      DrawRangeDragOutline(dialog, bar, y);
      shownY = y;
    }
    Sleep(10);
  }
  // Takes the last outline away, so that each one drawn has been drawn twice.
  DrawRangeDragOutline(dialog, bar, shownY);
  QDSetPort(old);
  if (GetCapture() == GetDlgItem(dialog, bar)) ReleaseCapture();
  if (*BarValue(bar) != before) PlaceRangeBar(dialog, bar);
}

// The bars are placed before the focus is set. Setting it reaches FocusBar, which fills in the
// instruction text that was emptied just before.
i16 SRInit(HWND dialog, void* data) {
  ScaleRangesRun& run = *static_cast<ScaleRangesRun*>(data);
  SetDialogItemCString(dialog, kScaleRangesName, ScaleRangesLayer.name);
  char scale[64], text[300];
  FormatScaleText(scale, gSettings.ScaleDisplayMode, GetMapScale());
  snprintf(text, sizeof text, "%s%s", GetMessageString(kMsgCurrentScale, nullptr), scale);
  SetDialogItemCString(dialog, kScaleRangesCurrentScale, text);
  PlaceAt(dialog, kScaleRangesCurrentScale, GetMapScale(), -15);
  PlaceAt(dialog, kScaleRangesCurrentArrow, GetMapScale(), -8);
  PlaceAt(dialog, kScaleRangesCurrentLine, GetMapScale(), 0);
  for (i16 bar : kBars) PlaceRangeBar(dialog, bar);
  run.currentBar = kScaleRangesNamesBar;
  SetDialogItemCString(dialog, kScaleRangesInstruction, "");
  SetFocus(GetDlgItem(dialog, kScaleRangesNamesBar));
  return 0;
}

void Note(i16 message) {
  SetUseAlertBox(1);
  CautionAlert(GetMessageString(message, nullptr));
}

// OK may bring up notes, but they do not hold the dialog open. They tell of a changed limit that
// the layer's show mode does not match: the range outside mode 1, the names outside modes 1 and 2,
// the dots in mode 0. With mode 3, changing both a range limit and the name scale shows two notes
// in turn.
i16 SRClick(HWND dialog, i32 itemWord, i32, void* data) {
  const ScaleRangesRun& run = *static_cast<const ScaleRangesRun*>(data);
  i16 item = (i16)LOWORD(itemWord);
  if (HIWORD(itemWord) != 0 && HIWORD(itemWord) != BN_CLICKED) return 0;
  if (item == kScaleRangesCancel) return kScaleRangesCancel;
  if (item == kScaleRangesKey) {
    ShowAlert(kScaleRangesKeyDialog, nullptr);
    return 0;
  }
  if (item != kScaleRangesOK) return 0;
  if (!run.several) {
    i32 mode = ScaleRangesLayer.showMode;
    if ((ScaleRangesLayer.lowScale != run.opening.lowScale || ScaleRangesLayer.highScale != run.opening.highScale) &&
        mode != 1)
      Note(kMsgRangeNote);
    if (ScaleRangesLayer.nameScale != run.opening.nameScale && mode != 1 && mode != 2) Note(kMsgNamesNote);
    if (ScaleRangesLayer.dotScale != run.opening.dotScale && mode == 0) Note(kMsgDotsNote);
  }
  (void)dialog;
  return kScaleRangesOK;
}

}  // namespace

// The panel draws its labels and pointers; other controls draw one bitmap, centred across their
// width. An item without a bitmap, or one that fails to load, beeps and gives -1.
i32 DrawRangeControl(HWND control) {
  i16 item = (i16)GetDlgCtrlID(control);
  if (item == kScaleRangesPanel) {
    DrawRangesPanel(control);
    return 0;
  }
  RECT client;
  GetClientRect(control, &client);
  i16 number = RangeBitmapOfItem(item);
  if (!number || DrawAndBitmap(number, (client.left + client.right) / 2, client.top, 1) != 0) {
    SysBeep(1);
    return -1;
  }
  return 0;
}

// Must be called in pairs with the same height, the second call removing what the first drew. The
// bar must not be moved in between, since the width is measured from the axis and the bar. The pen
// state is put back at the end.
void DrawRangeDragOutline(HWND dialog, i16 bar, i32 y) {
  RECT axis = ItemRectInDialog(dialog, kScaleRangesAxis), shape = ItemRectInDialog(dialog, bar);
  i32 left = (axis.left < shape.left ? axis.left : shape.left) - kOutlineOverhang;
  i32 right = (axis.right > shape.right ? axis.right : shape.right) + kOutlineOverhang;
  PenState saved;
  QDGetPenState(&saved);
  QDPenNormal();
  QDSetPenMode(R2_NOTXORPEN);
  QDMoveTo((i16)left, (i16)y);
  // A line stops short of its end point, hence right + 1; likewise the stroke from y - 3 to y
  // leaves y itself alone.
  QDLineTo((i16)(right + 1), (i16)y);
  // The end strokes leave out the line's own pixel, which XOR would clear.
  for (i32 x : {left, right}) {
    QDMoveTo((i16)x, (i16)(y - kOutlineStroke));
    QDLineTo((i16)x, (i16)y);
    QDMoveTo((i16)x, (i16)(y + 1));
    QDLineTo((i16)x, (i16)(y + kOutlineStroke + 1));
  }
  QDSetPenState(&saved);
}

// Zero and negative scales also end up at the smallest one.
i32 ClampRangeScale(i32 scale) {
  if (scale > kLargestRangeScale - 1) return kLargestRangeScale;
  if (scale < kSmallestRangeScale) return kSmallestRangeScale;
  return scale;
}

// Each step on the axis doubles the scale: 500 lies at 0, 1000 at 1, 2000 at 2 and 4000 at 3.
double RangeScaleToPosition(i32 scale) { return std::log2(ClampRangeScale(scale) / 1000.0) + 1.0; }

// The inverse of RangeScaleToPosition, with the fraction cut off: position 0.1 is about 535.9 and
// gives 535.
i32 RangePositionToScale(double position) {
  if (position < 0) position = 0;
  if (position > kRangeAxisSteps) position = kRangeAxisSteps;
  return (i32)(std::pow(2.0, position - 1.0) * 1000.0);
}

i32 RangeScaleAfterKey(i32 scale, UINT key) {
  // A key steps from where the scale really is: a bar above the top end
  // goes one step below its own scale, and only the result is clamped.
  // A scale of no size has no logarithm and counts as the zoomed-in end.
  double p = scale > 0 ? std::log2(scale / 1000.0) + 1.0 : 0.0;
  // Page Up and Page Down double or halve the scale, and the arrows move a tenth of a step. From
  // 1000, position 1, Page Up gives 2000 and Up gives 1071. Home and End set the difference so
  // that the sum lands on the end itself.
  double delta;
  switch (key) {
    case VK_PRIOR: delta = 1; break;
    case VK_NEXT: delta = -1; break;
    case VK_HOME: delta = kRangeAxisSteps - p; break;
    case VK_END: delta = -p; break;
    case VK_UP: delta = 0.1; break;
    case VK_DOWN: delta = -0.1; break;
    default: return scale;
  }
  return RangePositionToScale(p + delta);
}

// The inverse of AxisY, held within the axis: with ticks at 50 and 250, a height of 150 gives half
// the steps.
double RangeAxisPosition(i32 y, i32 y29, i32 y30) {
  if (y30 == y29) return 0;  // the ticks coincide: no axis to measure along
  double p = (double)(y30 - y) / (double)(y30 - y29) * kRangeAxisSteps;
  return p < 0 ? 0 : (p > kRangeAxisSteps ? kRangeAxisSteps : p);
}

// Both classes share one procedure, which tells its controls apart by item number. Windows must
// know the classes before it can create a dialog whose template names them, so this runs ahead of
// the dialog; later calls return at once.
i32 RegisterRangeGraphicsClasses() {
  static bool done = false;
  if (done) return 1;
  for (const char* name : {kBarClass, kHollowClass}) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RangeGraphicsProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
  }
  done = true;
  return 1;
}

i32 ScaleRangesDialog(i32 severalLayers) {
  RegisterRangeGraphicsClasses();
  // Copies the stored layer as the opening state, so SetScaleRangesLayer has to be called before
  // this.
  ScaleRangesRun run = {
      ScaleRangesLayer, severalLayers, kScaleRangesNamesBar, 0, {kNoLabelY, kNoLabelY, kNoLabelY, kNoLabelY}};
  BracketNestedDialog(0);
  i16 out = RunModalDialog(kScaleRangesDialog, GetActiveWindow(), &run, SRInit, SRClick);
  BracketNestedDialog(1);
  return out;
}
