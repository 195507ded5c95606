/*
 * Registers the window classes from one table, creates the main window and its children from
 * another, and does the geometry that ties them to the map area. Registration must come before
 * CreateMainWindows, which makes the children with no size; LayoutChildWindows places them later.
 * GetMapRect and SizeWindowToMapRect share the same margins, 40 on the left and 20 at the top and
 * bottom, so a change to a bar or palette size has to be made in both and in the layout.
 */
#include "shell/window_classes.h"

#include "render/invalidation.h"
#include "shell/main_window.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"
#include "shell/bars/bar_windows.h"
#include "shell/boxes/box_windows.h"
#include "shell/controls/small_controls.h"
#include "shell/layers/layer_graphics_box.h"
#include "shell/layers/scale_ranges.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/tools/tool_palette.h"
#include "shell/splash.h"
#include "shell/tools/tool_palette.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/window_glue.h"

namespace {

enum Background { kWhite, kNone, kHollow };

struct ClassRow {
  const char* name;
  WNDPROC proc;
  UINT style;
  Background background;
};

// WindowClassName exposes the order of these rows, and their number has to agree with
// kWindowClassCount.
const ClassRow kClasses[kWindowClassCount] = {
    {kMainClassName, MainWndProc, CS_OWNDC | CS_BYTEALIGNCLIENT, kWhite},
    {"ToolClass", ToolWndProc, CS_DBLCLKS | CS_OWNDC, kWhite},
    {"InfoClass", InfoWndProc, CS_OWNDC, kWhite},
    {"MessageClass", MessageWndProc, CS_OWNDC, kWhite},
    {"ViewClass", ViewWndProc, CS_DBLCLKS | CS_OWNDC, kWhite},
    {"LegendClass", LegendWndProc, CS_DBLCLKS | CS_OWNDC, kWhite},
    {"ScaleClass", ScaleWndProc, CS_DBLCLKS | CS_OWNDC, kWhite},
    {"DateClass", DateWndProc, CS_DBLCLKS | CS_OWNDC, kWhite},
    {"SymbolWindow", SymbolWindowProc, CS_OWNDC, kNone},
    {"MiniView", MiniViewProc, CS_DBLCLKS, kNone},
    {"LegendPreview", LegendPreviewProc, CS_DBLCLKS, kNone},
    {"MiniPICT", MiniPICTProc, CS_DBLCLKS, kWhite},
    {"QuickScroll", QuickScrollProc, CS_DBLCLKS, kWhite},
    {"GeoPICT", GeoPICTProc, CS_DBLCLKS, kWhite},
    {"GRPPallete", GRPPalleteProc, CS_DBLCLKS, kWhite},
    {"Splash", SplashWndProc, CS_DBLCLKS, kWhite},
    {"LayerGraphics", LayerGraphicsProc, CS_DBLCLKS, kNone},
    {"DrawLIGraphics", RangeGraphicsProc, CS_DBLCLKS, kNone},
    {"DrawLIGraphicsB", RangeGraphicsProc, CS_DBLCLKS, kHollow},
};

struct ChildRow {
  i32 id;
  const char* className;
};

const ChildRow kChildren[kChildWindowCount] = {
    {kToolPaletteId, "ToolClass"}, {kInfoBarId, "InfoClass"},      {kMessageBarId, "MessageClass"},
    {kRefViewBoxId, "ViewClass"},  {kTimeStampBoxId, "DateClass"}, {kScaleBarBoxId, "ScaleClass"},
    {kLegendBoxId, "LegendClass"},
};

// Has no area until GetMapRect first measures a visible window that is not iconic.
Rect gRememberedMapRect = {20, 40, 20, 40};

void MoveChild(i32 id, int x, int y, int width, int height) {
  if (ChildWindows[id]) MoveWindow(ChildWindows[id], x, y, width, height, TRUE);
}

void MoveChildToRect(i32 id, Rect r) { MoveChild(id, r.left, r.top, r.right - r.left, r.bottom - r.top); }

void ShowChild(i32 id, i32 shown) {
  if (ChildWindows[id]) ShowWindow(ChildWindows[id], shown ? SW_SHOWNOACTIVATE : SW_HIDE);
}

}  // namespace

const char* WindowClassName(i32 index) {
  return index >= 0 && index < kWindowClassCount ? kClasses[index].name : nullptr;
}

i32 RegisterWindowClasses(HINSTANCE instance) {
  RegisterToolboxClasses();
  for (const ClassRow& row : kClasses) {
    WNDCLASSA wc = {};
    wc.style = row.style | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = row.proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = row.name;
    // A kNone class keeps a null brush, so Windows erases nothing and the window procedure has to
    // paint the whole area. kHollow selects a brush that paints nothing, which still counts as
    // erased.
    if (row.background == kWhite) wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    if (row.background == kHollow) wc.hbrBackground = (HBRUSH)GetStockObject(NULL_BRUSH);
    if (row.proc == MainWndProc) {
      wc.hIcon = LoadIconA(instance, kMainClassName);
      wc.lpszMenuName = kMainClassName;
    }
    RegisterClassA(&wc);  // a class that exists already stays as it is
  }
  return 1;
}

// A failed child ends the loop at once, leaving the later ones uncreated. The main window is made
// without WS_VISIBLE, so nothing appears until it is shown elsewhere.
i32 CreateMainWindows(HINSTANCE instance, int /*showCommand*/) {
  HWND main = CreateWindowA(kMainClassName, "VELDRAN", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!main) return 0;
  NoteMainWindow(main);
  for (const ChildRow& row : kChildren) {
    HWND child = CreateWindowA(row.className, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, main,
                               (HMENU)(INT_PTR)row.id, instance, nullptr);
    if (!child) return 0;
    SetChildWindow(row.id, child);
  }
  SetMessageBarWindow(ChildWindows[kMessageBarId]);
  QDSetPort((GrafPtr)main);
  return 1;
}

// On a 1024 by 768 screen this gives 40, 20 to 969, 683, an area of 929 by 663.
Rect GetDefaultMapRect() {
  Rect screen = GetScreenRect();
  Rect r;
  r.left = 40;
  r.top = 20;
  r.right = (i16)(screen.right - screen.left - 55);
  r.bottom = (i16)(screen.bottom - screen.top - 85);
  return r;
}

Rect GetMapRect() {
  if (!MainWindow) return GetDefaultMapRect();
  // An iconic window has no useful client area, so the last measured rectangle stands in; this is
  // tested before visibility because a minimised window still counts as visible.
  if (IsIconic(MainWindow)) return gRememberedMapRect;
  if (!IsWindowVisible(MainWindow)) return GetDefaultMapRect();
  RECT client;
  GetClientRect(MainWindow, &client);
  Rect r;
  // A client area of 800 by 600 gives 40, 20 to 800, 580: the palette on the left, the info bar
  // above and the message bar below are left out.
  r.left = (i16)(client.left + 40);
  r.top = (i16)(client.top + 20);
  r.right = (i16)client.right;
  r.bottom = (i16)(client.bottom - 20);
  gRememberedMapRect = r;
  return r;
}

void SizeWindowToMapRect(Rect mapRect) {
  if (!MainWindow || IsZoomed(MainWindow)) return;
  // Undoes GetMapRect's margins: a map of 760 by 560 needs a client area of 800 by 600. A
  // maximised window is left alone.
  SizeWindow(MainWindow, (i16)(mapRect.right - mapRect.left + 40), (i16)(mapRect.bottom - mapRect.top + 40), 1);
  InvalidateMapWindow();
  RECT client;
  GetClientRect(MainWindow, &client);
  Point topLeft = {(i16)client.top, (i16)client.left}, bottomRight = {(i16)client.bottom, (i16)client.right};
  if (IsRectOffScreen(MainWindow, topLeft, bottomRight))
    SetWindowPos(MainWindow, nullptr, 5, 55, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void LayoutChildWindows() {
  if (!MainWindow || IsIconic(MainWindow)) return;
  RECT client;
  GetClientRect(MainWindow, &client);
  int w = client.right - client.left, h = client.bottom - client.top;
  MoveChild(kInfoBarId, 0, 0, w, 20);
  MoveChild(kMessageBarId, 0, h - 20, w, 20);
  MoveChild(kToolPaletteId, 0, 20, 40, h - 40);
  const SettingsBlock& s = gSettings;
  // A hidden box is not moved and keeps its old place until a layout finds its setting on. Moving
  // comes before showing, so a box does not flash up at its former position.
  if (s.RefViewShown) MoveChildToRect(kRefViewBoxId, GetRefViewRect(GetMapRect()));
  if (s.LegendShown) MoveChildToRect(kLegendBoxId, GetLegendRect(GetMapRect()));
  if (s.ScaleBarShown) MoveChildToRect(kScaleBarBoxId, GetScaleBarRect(GetMapRect()));
  if (s.TimeStampShown) MoveChildToRect(kTimeStampBoxId, GetTimeStampRect(GetMapRect(), 1));
  ShowChild(kRefViewBoxId, s.RefViewShown);
  ShowChild(kLegendBoxId, s.LegendShown);
  ShowChild(kScaleBarBoxId, s.ScaleBarShown);
  ShowChild(kTimeStampBoxId, s.TimeStampShown);
}
