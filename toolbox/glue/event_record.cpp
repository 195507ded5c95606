/*
 * Packs window messages into records and reads places, ticks and key matches back from them; the
 * last two calls ask the system directly about waiting input and repainting.
 */
#include "toolbox/glue/event_record.h"

#include "toolbox/glue/system_glue.h"

void MakeEventRecord(EventRecord* event, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  event->window = window;
  event->message = message;
  event->wParam = wParam;
  event->lParam = lParam;
  event->time = static_cast<DWORD>(GetMessageTime());
  // The signed cast keeps points left of the origin negative: 0xFFFF becomes -1, not 65535.
  event->whereX = static_cast<i16>(LOWORD(lParam));
  event->whereY = static_cast<i16>(HIWORD(lParam));
}

Point GetEventWhere(EventRecord event) {
  Point pt;
  pt.v = static_cast<i16>(event.whereY);
  pt.h = static_cast<i16>(event.whereX);
  return pt;
}

// The product needs 64 bits, as three times a large millisecond count overflows 32; 1000 ms gives
// 60.
u32 GetEventWhen(EventRecord event) {
  // Exact integer form of ms * 0.06, so no value lands a tick short.
  return static_cast<u32>(static_cast<u64>(event.time) * 3 / 50);
}

namespace {
i32 CodeMatches(WPARAM key, i32 code1, i32 code2) {
  return code1 == 0 || code2 == 0 || static_cast<i32>(key) == code1 || static_cast<i32>(key) == code2;
}
}  // namespace

i32 IsKeyEvent(const EventRecord* event, i32 code1, i32 code2) {
  if (event->message != WM_KEYDOWN && event->message != WM_CHAR) return 0;
  return CodeMatches(event->wParam, code1, code2);
}

i32 IsCmdKeyEvent(const EventRecord* event, i32 code1, i32 code2) {
  if (event->message == WM_CHAR && event->wParam < 32) {
    // Ctrl+A arrives as character 1 and becomes 97, so the codes are matched as lowercase letters.
    return CodeMatches(event->wParam + 96, code1, code2);
  }
  if (event->message == WM_KEYDOWN) return CmdKeyDown() && event->wParam != VK_CONTROL;
  return 0;
}

i32 PollClickOrEnter() {
  MSG msg;
  if (PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) return 1;
  // A key other than Enter is taken off the queue too, so no later loop sees it.
  if (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) return msg.wParam == VK_RETURN;
  return 0;
}

i32 HasUpdateRegion(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != 0; }
