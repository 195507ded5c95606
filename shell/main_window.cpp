#include "shell/main_window.h"

#include "partners/shell_calls.h"
#include "partners/incoming_queue.h"
#include "render/shell_drawing_calls.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "render/invalidation.h"
#include "resources/resource.h"
#include "shell/resize_view.h"
#include "shell/shell_state.h"
#include "shell/shutdown.h"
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
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/glue/window_glue.h"

i32 InMenuLoop = 0;
i32 AltKeyDown = 0;
i32 InSizeMove = 0;
i32 SizePending = 0;
i32 PaintPending = 0;
i32 InPaint = 0;
i32 PaintDeferred = 0;
i32 ChildPaintPending = 0;
Rect LastMapRect = {0, 0, 0, 0};
COLORREF HighlightTextColor = 0;
COLORREF HighlightColor = 0;

namespace {

MSG* gLoopMessage = nullptr;

void ShowFocusPoint() { BlinkFocusPoint(1); }

void CaptureAndRelease(HWND window) {
  SetCapture(window);
  ReleaseCapture();
}

LRESULT HandleResize(HWND window, WPARAM wParam, LPARAM lParam) {
  if (wParam == SIZE_MINIMIZED) return 0;
  ShowFocusPoint();
  if (lParam != 0 && (LOWORD(lParam) < 100 || HIWORD(lParam) < 100)) {
    RECT outer;
    GetWindowRect(window, &outer);
    int w = outer.right - outer.left, h = outer.bottom - outer.top;
    MoveWindow(window, outer.left, outer.top, w < 200 ? 200 : w, h < 200 ? 200 : h, TRUE);
    return 0;
  }
  if (InSizeMove) {
    SizePending = 1;
    return 0;
  }
  LayoutChildWindows();
  Rect newMap = GetMapRect();
  Rect oldMap = (LastMapRect.right - LastMapRect.left != 0) ? LastMapRect : newMap;
  WRect view;
  // No refit: fitting to the ground aspect recentres the view and moves its
  // west edge, which must stay.
  if (ResizedView(CurrentView, oldMap, newMap, &view) == 0) SetViewWRect(view, 1, 0, 0);
  LastMapRect = GetMapRect();
  InvalidateMapWindow();
  ShellInvalidateMapImage();
  return 0;
}

void HandlePaint(HWND window) {
  if (IsIconic(window) || InPaint) return;
  PAINTSTRUCT ps;
  if (BatchMode) {
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
    return;
  }
  if (InSizeMove) {
    HDC dc = BeginPaint(window, &ps);
    PaintFromOffscreen(dc);
    EndPaint(window, &ps);
    PaintPending = 1;
    return;
  }
  InPaint = 1;
  PaintMainWindow();
  InPaint = 0;
}

LRESULT HandleSetCursor(HWND window, WPARAM wParam, LPARAM lParam) {
  if (LOWORD(lParam) != HTCLIENT || InMenuLoop || GetActiveWindow() != window)
    return DefWindowProcA(window, WM_SETCURSOR, wParam, lParam);
  if (GetDrawSuspendCount() != 0) return 0;
  i16 tool = gSettings.CurrentTool;
  if (tool == ToolArrow) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return 0;
  }
  if (ControlKeyDown() && (tool == ToolZoomIn || tool == ToolZoomOut))
    tool = tool == ToolZoomIn ? ToolZoomOut : ToolZoomIn;
  SetResourceCursor((i16)(kCursorTool + tool));
  return 0;
}

void HandleTimer(HWND window) {
  if (IsQuitting()) return;
  bool active = GetActiveWindow() == window;
  if (!InMenuLoop && (IsAppInactive() || active) && !IsProgramDialogOpen()) ProcessIACQueue();
  if (IsIconic(window)) return;
  if (!IsAppInactive() && !InMenuLoop && active) {
    POINT p;
    GetCursorPos(&p);
    if (ChildWindows[kToolPaletteId]) ScreenToClient(ChildWindows[kToolPaletteId], &p);
    ShowToolHelp(Point{(i16)p.y, (i16)p.x});
    if (!Button() && !SecondaryButtonDown()) CaptureAndRelease(window);
    RunIdleTasks();
    if (!AltKeyDown || !IsNotWin32s()) BlinkFocusPoint(0);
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
    fallback.pt = POINT{(short)LOWORD(pos), (short)HIWORD(pos)};
    m = &fallback;
  }
  ScreenToClient(window, &m->pt);
  HandleMapClick((EventRecord*)m);
  QDSetPort(saved);
}

}  // namespace

void SetLoopMessageRecord(MSG* message) { gLoopMessage = message; }

void NoteSkippedChildPaint() {
  if (InSizeMove) ChildPaintPending = 1;
}

i32 IsProgramDialogOpen() {
  if (CallbackStackDepth() > 0 || IsProgressDialogOpen()) return 1;
  return MainWindow && !IsWindowEnabled(MainWindow);
}

void ResetMainWindowState() {
  InMenuLoop = AltKeyDown = InSizeMove = SizePending = PaintPending = InPaint = PaintDeferred = 0;
  ChildPaintPending = 0;
  LastMapRect = Rect{0, 0, 0, 0};
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      HighlightTextColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
      HighlightColor = GetSysColor(COLOR_HIGHLIGHT);
      return 0;
    case WM_DESTROY:
      LoadSaveWindowPosition(0, 0);
      WinHelpA(window, "VELDRAN.HLP", HELP_QUIT, 0);
      if (MainTimer) {
        KillTimer(window, MainTimer);
        MainTimer = 0;
      }
      PostQuitMessage(0);
      SetQuitting();
      QDDisposeCachedPorts();
      return 0;
    case WM_SIZE: return HandleResize(window, wParam, lParam);
    case WM_SETFOCUS:
      if (PaintDeferred) {
        InvalidateMapWindow();
        PaintDeferred = 0;
      }
      return 0;
    case WM_KILLFOCUS: ShowFocusPoint(); return 0;
    case WM_PAINT: HandlePaint(window); return 0;
    case WM_CLOSE:
      if (ShowAlert(kExitAlert, nullptr) == 1) RunQuitPath();
      return 0;
    case WM_USER + 1: HandleIACMessage(wParam, lParam); return 0;
    case WM_ACTIVATEAPP:
      EditSettings().InBackground = wParam == 0;
      if (wParam) RunPendingExternalSearch();
      return 0;
    case WM_MOUSEACTIVATE:
      if (IsAppInactive() && LOWORD(lParam) == HTCLIENT) return MA_ACTIVATEANDEAT;
      break;
    case WM_SETCURSOR: return HandleSetCursor(window, wParam, lParam);
    case WM_MEASUREITEM: return MeasureOwnerDrawnItem(wParam, lParam);
    case WM_DRAWITEM: return DrawOwnerDrawnItem(wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      CaptureAndRelease(window);
      ShowFocusPoint();
      if (wParam == VK_MENU) AltKeyDown = 1;
      if (wParam == VK_DELETE) {
        HandleMenuCommand(window, WM_COMMAND, kCmdClear, 0);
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
      if (wParam == VK_MENU) AltKeyDown = 0;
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
      InMenuLoop = 1;
      return 0;
    case WM_EXITMENULOOP: InMenuLoop = 0; return 0;
    case WM_ENTERSIZEMOVE:
      if (!IsIconic(window)) {
        InSizeMove = 1;
        SizePending = 0;
        PaintPending = 0;
        ChildPaintPending = 0;
      }
      break;
    case WM_EXITSIZEMOVE:
      InSizeMove = 0;
      if (SizePending) {
        SizePending = 0;
        SendMessageA(window, WM_SIZE, SIZE_RESTORED, 0);
      }
      if (ChildPaintPending) {
        ChildPaintPending = 0;
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
      if (PaintPending) {
        PaintPending = 0;
        InvalidateRect(window, nullptr, FALSE);
        SendMessageA(window, WM_PAINT, 0, 0);
      }
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
