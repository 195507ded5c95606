#include "shell/message_bar.h"

#include <cstdio>
#include <cstring>

#include "render/draw_progress.h"
#include "resources/message_numbers.h"
#include "shell/bars/bar_drawing.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The bar's window, the line later repaints show, and the marks the two
// announcing keys leave for the next text.
struct MessageBarRec {
  HWND bar;
  char lastMessage[256];
  i32 lastMessageIsObject;
  i32 nextMessageTemp;
  i32 nextMessageObject;
};

MessageBarRec gMessageBar = {nullptr, {}, 0, 0, 0};

void PaintBar(const char* text) {
  HWND main = GetMainWindow();
  HWND bar = gMessageBar.bar;
  if (!main || IsIconic(main) || !bar) return;
  HDC dc = GetDC(bar);
  if (!dc) return;
  RECT area;
  GetClientRect(bar, &area);
  DrawMessageLine(dc, area, text);
  ReleaseDC(bar, dc);
}

// Progress texts of the drawing are shown but never remembered.
bool IsDrawingProgress(const char* text) {
  char drawing[256];
  GetMessageString(kMsgDrawing, drawing);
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
  gMessageBar.bar = bar;
  QDSetMessageBarWindow(bar);  // the drawing port caches the bar's port state
}

HWND GetMessageBarWindow() { return gMessageBar.bar; }

i32 SetMessageText(const char* text) {
  HWND main = GetMainWindow();
  if (text && std::strcmp(text, "NEXTMESSAGETEMP") == 0) {
    gMessageBar.nextMessageTemp = 1;
    return 0;
  }
  if (text && std::strcmp(text, "NEXTMESSAGEOBJECT") == 0) {
    gMessageBar.nextMessageObject = 1;
    return 0;
  }
  char shown[256];
  std::snprintf(shown, sizeof shown, "%s", text ? text : gMessageBar.lastMessage);
  if (text && !gMessageBar.nextMessageTemp && !IsDrawingProgress(text)) {
    std::memcpy(gMessageBar.lastMessage, shown, sizeof gMessageBar.lastMessage);
    gMessageBar.lastMessageIsObject = gMessageBar.nextMessageObject;
  }
  if (main && !IsIconic(main)) PaintBar(shown);
  // The bar's window text is the line it shows, the marker it paints in
  // front included, so screen readers and the workflow tests read what the
  // user reads.
  if (gMessageBar.bar) {
    char line[sizeof shown + 64];
    std::snprintf(line, sizeof line, "%s%s", DrawIncompleteMarker(), shown);
    SetWindowTextA(gMessageBar.bar, line);
  }
  gMessageBar.nextMessageTemp = 0;
  gMessageBar.nextMessageObject = 0;
  return 0;
}

const char* LastMessageText() { return gMessageBar.lastMessage; }

i32 IsLastMessageObjectLine() { return gMessageBar.lastMessageIsObject; }

void ForgetLastMessage() {
  gMessageBar.lastMessage[0] = 0;
  gMessageBar.lastMessageIsObject = 0;
}
