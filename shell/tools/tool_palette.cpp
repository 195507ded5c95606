/*
 * Draws the palette's buttons, finds the one under the mouse and turns a click into the current
 * tool. ForEachPaletteTool lays out the cells for both drawing and hit testing, so the two agree.
 * Its callbacks take no context; what they need besides the cell goes through gPalette, set just
 * before a walk. ToolWndProc passes the window messages on to PaintToolPalette, ShowToolHelp and
 * ClickToolPalette, and a click stays in ClickToolPalette until the button is released.
 */
#include "shell/tools/tool_palette.h"

#include "render/boxes/box_frame.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/commands/menu_command.h"
#include "shell/main_window.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/text/resource_strings.h"

// The editing tools have to stand after the separator, because the walk stops there while they are
// hidden. Tool 2 is in the enum but has no button.
const i16 PaletteOrder[kPaletteOrderSize] = {0, 1, 3, 4, 5, kPaletteSeparator, 6, 7, 8, 9, 10, 11, kPaletteEnd};

namespace {

struct ToolPaletteRec {
  i32 editToolsShown;
  i16 drawOnly;
  i32 buttonPressed;
  i16 helpShownTool;
  i16 lastClickedTool;
  i16 onlyTool;  // the tool HitThisTool looks for
  ToolOptionProc toolOptions;
};

ToolPaletteRec gPalette = {0, -1, 0, -1, -1, -1, nullptr};

}  // namespace

const i32& EditToolsShown = gPalette.editToolsShown;
const i16& PaletteDrawOnly = gPalette.drawOnly;
const i32& PaletteButtonPressed = gPalette.buttonPressed;
const i16& HelpShownTool = gPalette.helpShownTool;
const i16& LastClickedTool = gPalette.lastClickedTool;

namespace {

// The mouse in the palette's coordinates.
Point PaletteMouse() {
  GrafPtr saved = nullptr;
  QDGetPort(&saved);
  HWND palette = GetToolWindow();
  if (palette) QDSetPort(palette);
  Point p = {0, 0};
  TrackInputGetMouse(&p);
  if (palette) QDSetPort(saved);
  return p;
}

bool InToolCell(Point p, i16 x, i16 y) {
  // Both edges are excluded: the cell at y 5 takes rows 6 to 35 and the next one 37 to 66, so row
  // 36 hits neither.
  return p.h > x && p.h < x + kToolCellWidth && p.v > y && p.v < y + kToolCellHeight;
}

i16 HitThisTool(i16 tool, i16 x, i16 y) { return tool == gPalette.onlyTool ? HitToolButton(tool, x, y) : -1; }

bool MouseOnTool(i16 tool) {
  // HitThisTool turns a hit on another cell into -1, so the result is true just while the mouse is
  // on this button.
  gPalette.onlyTool = tool;
  return ForEachPaletteTool(HitThisTool) == tool;
}

// Has to agree with kToolOptions in tool_options.cpp: a tool listed only there would not open its
// dialog by double click.
bool HasOptionsDialog(i16 tool) {
  return tool == ToolArrow || tool == ToolZoomIn || tool == ToolRectangle || tool == ToolCircle;
}

}  // namespace

// toolOptions is left as it is, so an installed options dialog outlives a reset.
void ResetToolPalette() {
  gPalette.editToolsShown = 0;
  gPalette.drawOnly = -1;
  gPalette.buttonPressed = 0;
  gPalette.helpShownTool = -1;
  gPalette.lastClickedTool = -1;
}

void SetEditToolsShown(i32 shown) { gPalette.editToolsShown = shown ? 1 : 0; }

i16 ForEachPaletteTool(PaletteToolProc proc) {
  // The five viewing tools get cells at 5, 36, 67, 98 and 129; the separator then turns 160 into
  // 170 for the first editing tool.
  i16 y = kToolCellTop;
  for (i16 entry : PaletteOrder) {
    if (entry == kPaletteEnd) break;
    if (entry == kPaletteSeparator) {
      if (!gPalette.editToolsShown) break;
      y = (i16)(y + kToolSeparatorHeight);
      continue;
    }
    i16 result = proc(entry, kToolCellLeft, y);
    if (result != -1) return result;
    y = (i16)(y + kToolCellHeight);
  }
  return -1;
}

i16 DrawToolButton(i16 tool, i16 x, i16 y) {
  if (gPalette.drawOnly != -1 && gPalette.drawOnly != tool) return -1;
  // Pressed takes precedence over current. The resource number is the chosen base plus the tool
  // number, so each set of bitmaps must be numbered like the Tool enum.
  i16 id = gPalette.buttonPressed ? kBitmapToolPressed
                                  : (tool == gSettings.CurrentTool ? kBitmapToolCurrent : kBitmapToolNormal);
  HDC dc = QDCurrentDC();
  HBITMAP bitmap = LoadBitmapA(ProgramInstance, MAKEINTRESOURCEA(id + tool));
  if (!dc || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    return -1;  // a missing button leaves its cell unpainted
  }
  HDC source = CreateCompatibleDC(dc);
  if (source) {
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC before it can be deleted below.
    SelectObject(source, old);
    DeleteDC(source);
  }
  DeleteObject(bitmap);
  return -1;
}

i16 HitToolButton(i16 tool, i16 x, i16 y) { return InToolCell(PaletteMouse(), x, y) ? tool : -1; }

void DrawPaletteButtons(i16 only, i32 pressed) {
  gPalette.drawOnly = only;
  gPalette.buttonPressed = pressed;
  ForEachPaletteTool(DrawToolButton);
  // Back to the defaults, so a later walk with DrawToolButton draws every shown button unpressed.
  gPalette.drawOnly = -1;
  gPalette.buttonPressed = 0;
}

namespace {

void DrawPalette(i16 tool, i32 pressed) {
  HWND palette = GetToolWindow();
  if (!palette) return;
  GrafPtr saved = nullptr;
  QDGetPort(&saved);
  QDSetPort(palette);
  if (tool == -1) {
    Rect r = GetToolPaletteRect();
    QDPenNormal();
    QDMoveTo((i16)(r.right - 1), r.top);
    QDLineTo((i16)(r.right - 1), r.bottom);
  }
  DrawPaletteButtons(tool, pressed);
  QDSetPort(saved);
}

}  // namespace

void DrawToolPalette(i16 tool) { DrawPalette(tool, 0); }

void RedrawToolPalette() { DrawToolPalette(-1); }

void UpdateEditToolsShown() {
  gPalette.editToolsShown = 0;
  for (i32 i = 0; i < LayerCount; ++i)
    if (LayerAt(i)->lockState == kLockOwnUnlocked) gPalette.editToolsShown = 1;
}

void RefreshToolPalette() {
  // Relies on an up-to-date EditToolsShown, so after a layer change UpdateEditToolsShown has to
  // come first.
  if (!EditToolsShown && gSettings.CurrentTool > kLastViewingTool) {
    EditSettings().CurrentTool = ToolArrow;
    SetUndoNothing();
  }
  if (GetToolWindow()) InvalidateRect(GetToolWindow(), nullptr, FALSE);
}

void ShowToolHelp(Point where) {
  Rect r = GetToolPaletteRect();
  bool inPalette = where.h >= r.left && where.h < r.right && where.v >= r.top && where.v < r.bottom;
  if (inPalette && !IsAppInactive()) {
    // The argument only decides whether the mouse is in the palette; the tool itself comes from
    // the mouse position that HitToolButton reads.
    i16 tool = ForEachPaletteTool(HitToolButton);
    // Between two cells, and on the tool already shown, the message stays as it is, so repeated
    // mouse messages do not set the same text again.
    if (tool != -1 && tool != gPalette.helpShownTool) {
      char help[kResourceStringSize + 1];
      SetMessageText("NEXTMESSAGETEMP");
      SetMessageText(GetMessageString((i16)(kToolHelpMessage + tool), help));
      gPalette.helpShownTool = tool;
    }
    return;
  }
  if (gPalette.helpShownTool != -1) {
    SetMessageText(nullptr);
    gPalette.helpShownTool = -1;
  }
}

i32 ClickToolPalette(Point where, i32 doubleClick) {
  i16 tool = ForEachPaletteTool(HitToolButton);
  if (tool == -1) return 0;
  CancelPendingMenuHits();
  ShowToolHelp(where);
  DrawPalette(tool, 1);
  bool inside = true;
  while (TrackInputButton()) {
    bool now = MouseOnTool(tool);
    if (now == inside) continue;
    inside = now;
    DrawPalette(tool, inside ? 1 : 0);
  }
  // The mouse is read once more after the release, since it may have moved after the loop's last
  // pass. A release off the button changes neither the tool nor lastClickedTool, but still counts
  // as handled.
  if (!MouseOnTool(tool)) {
    if (inside) DrawToolPalette(tool);  // the pressed button comes back up
    return 1;
  }
  if (tool != gSettings.CurrentTool) {
    i16 previous = gSettings.CurrentTool;
    EditSettings().CurrentTool = tool;
    // Drawn after CurrentTool has changed, so the former tool gets its normal bitmap.
    DrawToolPalette(previous);
  }
  DrawToolPalette(tool);
  // The previous click must have been on the same button, so two quick clicks on different buttons
  // open nothing.
  if (doubleClick && tool == gPalette.lastClickedTool && HasOptionsDialog(tool) && gPalette.toolOptions)
    gPalette.toolOptions(tool);
  gPalette.lastClickedTool = tool;
  return 1;
}

void InstallToolOptionDialog(ToolOptionProc proc) { gPalette.toolOptions = proc; }

Rect GetToolPaletteRect() {
  // Without a window the rect stays empty, and ShowToolHelp then finds no point inside it.
  Rect r = {0, 0, 0, 0};
  RECT client;
  if (GetToolWindow() && GetClientRect(GetToolWindow(), &client))
    QDSetRect(&r, (i16)client.left, (i16)client.top, (i16)client.right, (i16)client.bottom);
  return r;
}

HWND GetToolWindow() { return ChildWindows[kToolPaletteId]; }

namespace {

Point MessagePointInPalette(HWND window, POINT screen) {
  ScreenToClient(window, &screen);
  // Point takes the vertical coordinate first.
  return Point{(i16)screen.y, (i16)screen.x};
}

void PaintToolPalette(HWND window) {
  if (gMainWindowFlags.inSizeMove) {
    // Without this call Windows would keep sending WM_PAINT for the skipped area.
    ValidateRect(window, nullptr);  // painted again once the move ends
    NoteSkippedChildPaint();
    return;
  }
  GrafPtr saved = nullptr;
  QDGetPort(&saved);
  PAINTSTRUCT paint;
  QDBeginUpdate(window, &paint);
  FillBoxBackground(GetToolPaletteRect());
  DrawToolPalette(-1);
  QDEndUpdate(saved, &paint);
}

}  // namespace

LRESULT CALLBACK ToolWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintToolPalette(window); return 0;
    case WM_SETCURSOR: {
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      DWORD pos = GetMessagePos();
      // The casts to short keep the sign: screen coordinates are negative on a monitor left of or
      // above the primary one.
      POINT screen = {(short)LOWORD(pos), (short)HIWORD(pos)};
      if (MainWindow && GetActiveWindow() == MainWindow) ShowToolHelp(MessagePointInPalette(window, screen));
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    // Windows sends the double click in place of the second press, so it has to be tracked like a
    // press too.
    case WM_LBUTTONDBLCLK: {
      CancelPendingMenuHits();
      POINT client = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
      ClickToolPalette(Point{(i16)client.y, (i16)client.x}, message == WM_LBUTTONDBLCLK);
      return 0;
    }
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
