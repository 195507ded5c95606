/*
 * Routes the messages of the main window to the layout, painting, tool, menu and timer code. What
 * has to last between messages sits in one flag record: while the frame is moved or sized, size
 * and paint messages only set pending flags, and the end of the drag replays them in the order
 * size, children, main window. Further flags keep partner messages and cursors away from an open
 * menu and stop a paint inside a paint. Clicks take their position from the message record the
 * loop registers.
 */
#include "shell/main_window.h"

#include "partners/shell_calls.h"
#include "partners/incoming_queue.h"
#include "partners/library_binding.h"
#include "render/shell_drawing_calls.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "render/invalidation.h"
#include "resources/resource.h"
#include "shell/resize_view.h"
#include "shell/shell_state.h"
#include "shell/shutdown.h"
#include "shell/commands/command_table.h"
#include "shell/commands/idle_step.h"
#include "shell/commands/menu_command.h"
#include "shell/menus/owner_drawn.h"
#include "shell/painting/map_painting.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/tools/tool_palette.h"
#include "shell/tools/map_click.h"
#include "shell/window_classes.h"
#include "shell/window_position.h"
#include "store/tables/settings_block.h"
#include "exchange/import/import_driver.h"
#include "partners/commands/search_command.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/glue/window_glue.h"

namespace {
MainWindowFlags gFlags = {};
}  // namespace

// A const reference to gFlags, so other files see each change at once but cannot assign to it.
const MainWindowFlags& gMainWindowFlags = gFlags;

namespace {

// Borrowed, not owned: the record must stay alive while it is registered. HandleClick writes to
// it, and builds a record of its own while this is null.
MSG* gLoopMessage = nullptr;

void ShowFocusPoint() { BlinkFocusPoint(1); }

// Taking the capture first moves it away from whichever window of the thread held it; the release
// then leaves it with none.
void CaptureAndRelease(HWND window) {
  SetCapture(window);
  ReleaseCapture();
}

LRESULT HandleResize(HWND window, WPARAM wParam, LPARAM lParam) {
  if (wParam == SIZE_MINIMIZED) return 0;
  ShowFocusPoint();
  // The replayed message of WM_EXITSIZEMOVE has lParam 0 and so carries no size; without the first
  // test it would pass for a client area of 0 by 0.
  if (lParam != 0 && (LOWORD(lParam) < 100 || HIWORD(lParam) < 100)) {
    RECT outer;
    GetWindowRect(window, &outer);
    int w = outer.right - outer.left, h = outer.bottom - outer.top;
    // The limit is tested on the client area but applied to the outer frame: a frame 150 wide and
    // 400 high becomes 200 by 400. If that changes the size, the move brings a WM_SIZE of its own.
    MoveWindow(window, outer.left, outer.top, w < 200 ? 200 : w, h < 200 ? 200 : h, TRUE);
    return 0;
  }
  // The steps of a drag leave lastMapRect alone, so the view is resized once, from the map
  // rectangle before the drag to the one after it.
  if (gFlags.inSizeMove) {
    gFlags.sizePending = 1;
    return 0;
  }
  LayoutChildWindows();
  Rect newMap = GetMapRect();
  // Until the first layout lastMapRect is all zero. Its width of 0 makes the new rectangle serve
  // as the old one too, so the view is never scaled from an empty rectangle.
  Rect oldMap = (gFlags.lastMapRect.right - gFlags.lastMapRect.left != 0) ? gFlags.lastMapRect : newMap;
  WRect view;
  // No refit: fitting to the ground aspect recentres the view and moves its
  // west edge, which must stay.
  if (ResizedView(CurrentView, oldMap, newMap, &view) == 0) SetViewWRect(view, 1, 0, 0);
  gFlags.lastMapRect = GetMapRect();
  InvalidateMapWindow();
  ShellInvalidateMapImage();
  return 0;
}

void HandlePaint(HWND window) {
  if (IsIconic(window) || gFlags.inPaint) return;
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint validate the window without drawing; otherwise Windows would go on
  // sending WM_PAINT.
  if (BatchMode) {
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
    return;
  }
  if (gFlags.inSizeMove) {
    HDC dc = BeginPaint(window, &ps);
    PaintFromOffscreen(dc);
    EndPaint(window, &ps);
    gFlags.paintPending = 1;
    return;
  }
  gFlags.inPaint = 1;
  PaintMainWindow();
  gFlags.inPaint = 0;
}

LRESULT HandleSetCursor(HWND window, WPARAM wParam, LPARAM lParam) {
  if (LOWORD(lParam) != HTCLIENT || gFlags.inMenuLoop || GetActiveWindow() != window)
    return DefWindowProcA(window, WM_SETCURSOR, wParam, lParam);
  if (GetDrawSuspendCount() != 0) return 0;
  i16 tool = gSettings.CurrentTool;
  if (tool == ToolArrow) {
    SetArrowCursor();
    return 0;
  }
  // Control swaps the two zoom cursors only; CurrentTool keeps its value.
  if (ControlKeyDown() && (tool == ToolZoomIn || tool == ToolZoomOut))
    tool = tool == ToolZoomIn ? ToolZoomOut : ToolZoomIn;
  SetResourceCursor((i16)(kCursorTool + tool));
  return 0;
}

void HandleTimer(HWND window) {
  if (IsQuitting()) return;
  bool active = GetActiveWindow() == window;
  // Stands before the iconic test, so a minimized window still drains partner messages. In the
  // foreground the main window must be the active one; in the background that is not asked.
  if (!gFlags.inMenuLoop && (IsAppInactive() || active) && !IsProgramDialogOpen()) ProcessIACQueue();
  if (IsIconic(window)) return;
  if (!IsAppInactive() && !gFlags.inMenuLoop && active) {
    POINT p;
    GetCursorPos(&p);
    if (ChildWindows[kToolPaletteId]) ScreenToClient(ChildWindows[kToolPaletteId], &p);
    ShowToolHelp(Point{(i16)p.y, (i16)p.x});
    // A held button may belong to a drag that needs the capture, so it is dropped only with both
    // buttons up.
    if (!Button() && !SecondaryButtonDown()) CaptureAndRelease(window);
    RunIdleTasks();
    if (!gFlags.altKeyDown || !IsNotWin32s()) BlinkFocusPoint(0);
  }
}

void HandleClick(HWND window) {
  if (IsIconic(window)) return;
  ShowFocusPoint();
  SetCapture(window);
  GrafPtr saved;
  QDGetPort(&saved);
  QDSetPort((GrafPtr)window);
  // The position is the one the loop fetched, not lParam's.
  MSG fallback = {};
  MSG* m = gLoopMessage;
  if (!m) {
    DWORD pos = GetMessagePos();
    fallback.hwnd = window;
    fallback.message = WM_LBUTTONDOWN;
    // The casts keep the sign: on a monitor left of the primary one, x = -100 would otherwise
    // become 65,436.
    fallback.pt = POINT{(short)LOWORD(pos), (short)HIWORD(pos)};
    m = &fallback;
  }
  // Converts the point inside the record itself, so after a click the loop's own record holds
  // client coordinates.
  ScreenToClient(window, &m->pt);
  HandleMapClick((EventRecord*)m);
  QDSetPort(saved);
}

}  // namespace

void SetLoopMessageRecord(MSG* message) { gLoopMessage = message; }

void DeferMainWindowPaint() { gFlags.paintDeferred = 1; }

void NoteSkippedChildPaint() {
  if (gFlags.inSizeMove) gFlags.childPaintPending = 1;
}

i32 IsProgramDialogOpen() {
  if (CallbackStackDepth() > 0 || IsProgressDialogOpen()) return 1;
  // A modal dialog disables its owner, so a disabled main window counts as an open dialog. With no
  // main window the answer is 0.
  return MainWindow && !IsWindowEnabled(MainWindow);
}

// The highlight colours and the registered loop record keep their values.
void ResetMainWindowState() {
  gFlags.inMenuLoop = gFlags.altKeyDown = gFlags.inSizeMove = gFlags.sizePending = 0;
  gFlags.paintPending = gFlags.inPaint = gFlags.paintDeferred = 0;
  gFlags.childPaintPending = 0;
  gFlags.lastMapRect = Rect{0, 0, 0, 0};
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      gFlags.highlightTextColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
      gFlags.highlightColor = GetSysColor(COLOR_HIGHLIGHT);
      return 0;
    case WM_DESTROY:
      LoadSaveWindowPosition(0, 0);
      CloseProgramHelp();
      if (MainTimer) {
        KillTimer(window, MainTimer);
        SetMainTimer(0);
      }
      PostQuitMessage(0);
      SetQuitting();
      QDDisposeCachedPorts();
      return 0;
    case WM_SIZE: return HandleResize(window, wParam, lParam);
    case WM_SETFOCUS:
      if (gFlags.paintDeferred) {
        InvalidateMapWindow();
        gFlags.paintDeferred = 0;
      }
      return 0;
    case WM_KILLFOCUS: ShowFocusPoint(); return 0;
    case WM_PAINT: HandlePaint(window); return 0;
    case WM_CLOSE:
      // The message never reaches DefWindowProc, which would destroy the window, so any answer but
      // 1 leaves it open.
      if (ShowAlert(kExitAlert, nullptr) == 1) RunQuitPath();
      return 0;
    case kIACWakeupMessage: HandleIACMessage(wParam, lParam); return 0;
    case WM_ACTIVATEAPP:
      EditSettings().InBackground = wParam == 0;
      if (wParam) RunPendingExternalSearch();
      return 0;
    case WM_MOUSEACTIVATE:
      // The click that brings the program to the front is eaten, so it does not also act on the
      // map.
      if (IsAppInactive() && LOWORD(lParam) == HTCLIENT) return MA_ACTIVATEANDEAT;
      break;
    case WM_SETCURSOR: return HandleSetCursor(window, wParam, lParam);
    case WM_MEASUREITEM: return MeasureOwnerDrawnItem(wParam, lParam);
    case WM_DRAWITEM: return DrawOwnerDrawnItem(wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      CaptureAndRelease(window);
      ShowFocusPoint();
      if (wParam == VK_MENU) gFlags.altKeyDown = 1;
      // A window key that has a command ends the message here. A Control command does not: it goes
      // on to DefWindowProc, as do keys without a command, which the system needs for Alt and the
      // menu.
      if (i32 own = CommandForWindowKey(wParam); own != -1) {
        HandleMenuCommand(window, WM_COMMAND, (WPARAM)own, 0);
        return 0;
      }
      if (ControlKeyDown()) {
        i32 command = CommandForKey((i32)wParam);
        if (command != -1) HandleMenuCommand(window, WM_COMMAND, (WPARAM)command, 0);
      }
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      CaptureAndRelease(window);
      if (wParam == VK_MENU) gFlags.altKeyDown = 0;
      break;
    case WM_COMMAND:
      ShowFocusPoint();
      HandleMenuCommand(window, message, wParam, lParam);
      return 0;
    case WM_SYSCOMMAND: ShowFocusPoint(); break;
    case WM_TIMER: HandleTimer(window); return 0;
    case WM_MOUSEMOVE: return 0;
    case WM_LBUTTONDOWN: HandleClick(window); return 0;
    case WM_LBUTTONUP: ReleaseCapture(); return 0;
    case WM_ENTERMENULOOP:
      ShowFocusPoint();
      gFlags.inMenuLoop = 1;
      return 0;
    case WM_EXITMENULOOP: gFlags.inMenuLoop = 0; return 0;
    case WM_ENTERSIZEMOVE:
      if (!IsIconic(window)) {
        gFlags.inSizeMove = 1;
        gFlags.sizePending = 0;
        gFlags.paintPending = 0;
        gFlags.childPaintPending = 0;
      }
      break;
    case WM_EXITSIZEMOVE:
      // The flag falls first, or the messages replayed below would be put off again.
      gFlags.inSizeMove = 0;
      if (gFlags.sizePending) {
        gFlags.sizePending = 0;
        SendMessageA(window, WM_SIZE, SIZE_RESTORED, 0);
      }
      if (gFlags.childPaintPending) {
        gFlags.childPaintPending = 0;
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
      if (gFlags.paintPending) {
        gFlags.paintPending = 0;
        // Paints during the drag validated the window, so it must be invalidated again before the
        // full paint.
        InvalidateRect(window, nullptr, FALSE);
        SendMessageA(window, WM_PAINT, 0, 0);
      }
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
