#include "shell/message_bar.h"

#include <cstdio>
#include <cstring>

#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

HWND gMessageBar = nullptr;
char gRemembered[256];
bool gNextIsTemporary = false;

void PaintBar(const char* text) {
  HWND main = GetMainWindow();
  if (!main || IsIconic(main) || !gMessageBar || !IsWindowVisible(gMessageBar)) return;
  HDC dc = GetDC(gMessageBar);
  if (!dc) return;
  RECT area;
  GetClientRect(gMessageBar, &area);
  DrawMessageBar(dc, area, text);
  ReleaseDC(gMessageBar, dc);
}

}  // namespace

void DrawMessageBar(HDC dc, RECT area, const char* text) {
  FillRect(dc, &area, (HBRUSH)GetStockObject(WHITE_BRUSH));
  SetBkMode(dc, TRANSPARENT);
  area.left += 5;
  DrawTextA(dc, text, -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void SetMessageBarWindow(HWND bar) {
  gMessageBar = bar;
  QDSetMessageBarWindow(bar);  // the drawing port caches the bar's port state
}

HWND GetMessageBarWindow() { return gMessageBar; }

i32 SetMessageText(const char* text) {
  // Two key texts only mark what the next text is and never show; only a
  // temporary text is treated apart.
  if (text && std::strcmp(text, "NEXTMESSAGETEMP") == 0) {
    gNextIsTemporary = true;
    return 0;
  }
  if (text && std::strcmp(text, "NEXTMESSAGEOBJECT") == 0) return 0;
  if (text && !gNextIsTemporary) std::snprintf(gRemembered, sizeof gRemembered, "%s", text);
  PaintBar(text ? text : gRemembered);
  gNextIsTemporary = false;
  return 0;
}

const char* GetRememberedMessageText() { return gRemembered; }
