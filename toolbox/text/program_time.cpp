#include "toolbox/text/program_time.h"

#include <windows.h>

namespace {
// Seconds from 1 January 1601 (the system clock's origin) to 1 January 1970.
constexpr i64 kFileTimeToCalendar = 11644473600LL;
}  // namespace

i64 ProgramTimeToCalendar(u32 programTime) {
  return static_cast<i64>(programTime) - static_cast<i64>(kProgramTimeOffset);
}

i32 CalendarToProgramTime(i64 calendar, u32* programTime) {
  const i64 t = calendar + static_cast<i64>(kProgramTimeOffset);
  if (t < 0 || t > static_cast<i64>(UINT32_MAX)) return -1;
  *programTime = static_cast<u32>(t);
  return 0;
}

i32 ProgramTimeToLocal(u32 programTime, struct tm* local) {
  const __time64_t calendar = ProgramTimeToCalendar(programTime);
  return _localtime64_s(local, &calendar) == 0 ? 0 : -1;
}

i32 LocalToProgramTime(struct tm* local, u32* programTime) {
  const __time64_t calendar = _mktime64(local);
  if (calendar == -1) return -1;
  return CalendarToProgramTime(calendar, programTime);
}

static u32 gHeldTime = 0;

void HoldProgramTime(u32 programTime) { gHeldTime = programTime; }

void GetDateTime(u32* programTime) {
  if (gHeldTime) {
    *programTime = gHeldTime;
    return;
  }
  // The system clock itself: the C library's clock also asks for the time
  // zone, which under Wine reads the zone file at every call, and every new
  // object asks for the time more than once.
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const u64 ticks = (static_cast<u64>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  const i64 calendar = static_cast<i64>(ticks / 10000000u) - kFileTimeToCalendar;
  // Past the end of the count (2040) the value wraps, as the stored
  // format's own count does.
  *programTime = static_cast<u32>(static_cast<u64>(calendar + kProgramTimeOffset));
}

u32 TickCount() {
  // 64-bit milliseconds, so the count does not jump back after 49.7 days.
  return static_cast<u32>(GetTickCount64() * 6 / 100);
}

u32 GetDblTime() { return static_cast<u32>(static_cast<u64>(GetDoubleClickTime()) * 6 / 100); }
