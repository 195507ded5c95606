// Window messages in the form of Toolbox events, and the key tests that the
// command and dialog code apply to them.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#include "toolbox/memory/status.h"

#include "toolbox/drawing/qd_geometry.h"

// Laid out as the system's queued-message record (MSG), so that the key
// tests accept either; on 64-bit builds the window and the two parameters
// are 64-bit wide, as they are in MSG.
struct EventRecord {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // system milliseconds
  LONG whereX;
  LONG whereY;
};
static_assert(sizeof(EventRecord) == sizeof(MSG), "EventRecord mirrors MSG");
static_assert(offsetof(EventRecord, lParam) == offsetof(MSG, lParam), "EventRecord mirrors MSG");
static_assert(offsetof(EventRecord, time) == offsetof(MSG, time), "EventRecord mirrors MSG");
static_assert(offsetof(EventRecord, whereX) == offsetof(MSG, pt), "EventRecord mirrors MSG");

// The check mark of a checked menu item (the Toolbox check-mark character).
constexpr i16 kCheckMark = 18;

// Fills the record; the time is that of the current message, where x and y
// are the low and high 16 bits of the second parameter.
void MakeEventRecord(EventRecord* event, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The packed point of where y and where x.
Point GetEventWhere(EventRecord event);
// The time in ticks: milliseconds x 0.06, cut toward zero.
u32 GetEventWhen(EventRecord event);
// 1 for a key-down or character message when either code is 0 or equals the key.
i32 IsKeyEvent(const EventRecord* event, i32 code1, i32 code2);
// Control characters as the letter (+ 96) against the codes; a key-down
// with Ctrl held (other than Ctrl itself) is 1 whatever the codes.
i32 IsCmdKeyEvent(const EventRecord* event, i32 code1, i32 code2);
// Removes one pending left-button press (1); else removes one pending
// key-down and gives 1 when it was Enter, 0 otherwise.
i32 PollClickOrEnter();
// 1 when the window has a pending update region.
i32 HasUpdateRegion(HWND window);
