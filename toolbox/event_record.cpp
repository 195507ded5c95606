/*
 * Packs a window message into a record and reads back its place, time and key; the last two
 * functions ask the system directly instead.
 */
#include "toolbox/event_record.h"

#include "toolbox/system_glue.h"

void MakeEventRecord(EventRecord* event, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  event->window = window;
  event->message = message;
  event->wParam = wParam;
  event->lParam = lParam;
  event->time = static_cast<DWORD>(GetMessageTime());
  // Sign extension keeps negative coordinates: 0xFFFF becomes -1, not 65535.
  event->whereX = static_cast<int16_t>(LOWORD(lParam));
  event->whereY = static_cast<int16_t>(HIWORD(lParam));
}

Point GetEventWhere(EventRecord event) {
  Point pt;
  pt.v = static_cast<int16_t>(event.whereY);
  pt.h = static_cast<int16_t>(event.whereX);
  return pt;
}

// 1000 ms gives 60; the product is 64-bit because tripling the time overflows 32 bits after about
// 16 days.
uint32_t GetEventWhen(EventRecord event) {
  // Exact integer form of ms * 0.06, so no value lands a tick short.
  return static_cast<uint32_t>(static_cast<uint64_t>(event.time) * 3 / 50);
}

namespace {
// A zero in either code accepts any key.
int32_t CodeMatches(WPARAM key, int32_t code1, int32_t code2) {
  return code1 == 0 || code2 == 0 || static_cast<int32_t>(key) == code1 ||
         static_cast<int32_t>(key) == code2;
}
}  // namespace

int32_t IsKeyEvent(const EventRecord* event, int32_t code1, int32_t code2) {
  if (event->message != WM_KEYDOWN && event->message != WM_CHAR) return 0;
  return CodeMatches(event->wParam, code1, code2);
}

int32_t IsCmdKeyEvent(const EventRecord* event, int32_t code1, int32_t code2) {
  // Ctrl with a letter arrives as a control character: 3 + 96 is 99, 'c'.
  if (event->message == WM_CHAR && event->wParam < 32) {
    return CodeMatches(event->wParam + 96, code1, code2);
  }
  if (event->message == WM_KEYDOWN) return CmdKeyDown() && event->wParam != VK_CONTROL;
  return 0;
}

int32_t PollClickOrEnter() {
  MSG msg;
  if (PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) return 1;
  // PM_REMOVE takes out whichever key press is found, even when the answer is 0.
  if (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) return msg.wParam == VK_RETURN;
  return 0;
}

// Null and FALSE only query, leaving the region pending.
int32_t HasUpdateRegion(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != 0; }
