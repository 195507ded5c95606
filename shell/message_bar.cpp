#include "shell/message_bar.h"

#include <cstdio>
#include <cstring>

#include "shell/bars/bar_drawing.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/text/resource_strings.h"

char LastMessage[256];
i32 LastMessageIsObject = 0;
i32 NextMessageTemp = 0;
i32 NextMessageObject = 0;

namespace {

HWND gMessageBar = nullptr;

void PaintBar(const char* text) {
  HWND main = GetMainWindow();
  if (!main || IsIconic(main) || !gMessageBar) return;
  HDC dc = GetDC(gMessageBar);
  if (!dc) return;
  RECT area;
  GetClientRect(gMessageBar, &area);
  DrawMessageLine(dc, area, text);
  ReleaseDC(gMessageBar, dc);
}

// Progress texts of the drawing are shown but never remembered.
bool IsDrawingProgress(const char* text) {
  char drawing[256];
  GetMessageString(129, drawing);
  return drawing[0] && std::strncmp(text, drawing, 7) == 0;
}

}  // namespace

void DrawMessageBar(HDC dc, RECT area, const char* text) {
  HBRUSH brush = CreateSolidBrush(BarBackgroundColor());
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  area.left += 5;
  DrawTextA(dc, text, -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void SetMessageBarWindow(HWND bar) {
  gMessageBar = bar;
  QDSetMessageBarWindow(bar);  // the drawing port caches the bar's port state
}

HWND GetMessageBarWindow() { return gMessageBar; }

i32 SetMessageText(const char* text) {
  HWND main = GetMainWindow();
  if (text && std::strcmp(text, "NEXTMESSAGETEMP") == 0) {
    NextMessageTemp = 1;
    return 0;
  }
  if (text && std::strcmp(text, "NEXTMESSAGEOBJECT") == 0) {
    NextMessageObject = 1;
    return 0;
  }
  char shown[256];
  std::snprintf(shown, sizeof shown, "%s", text ? text : LastMessage);
  if (text && !NextMessageTemp && !IsDrawingProgress(text)) {
    std::memcpy(LastMessage, shown, sizeof LastMessage);
    LastMessageIsObject = NextMessageObject;
  }
  if (main && !IsIconic(main)) PaintBar(shown);
  // The bar's window text is the line it shows, so screen readers and the
  // workflow tests read what the user reads.
  if (gMessageBar) SetWindowTextA(gMessageBar, shown);
  NextMessageTemp = 0;
  NextMessageObject = 0;
  return 0;
}

const char* GetRememberedMessageText() { return LastMessage; }
