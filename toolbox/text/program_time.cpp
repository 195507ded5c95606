#include "toolbox/text/program_time.h"

#include <windows.h>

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

void GetDateTime(u32* programTime) {
  // Past the end of the count (2040) the value wraps, as the stored
  // format's own count does.
  const i64 calendar = _time64(nullptr);
  *programTime = static_cast<u32>(static_cast<u64>(calendar + kProgramTimeOffset));
}

u32 TickCount() {
  // 64-bit milliseconds, so the count does not jump back after 49.7 days.
  return static_cast<u32>(GetTickCount64() * 6 / 100);
}

u32 GetDblTime() { return static_cast<u32>(static_cast<u64>(GetDoubleClickTime()) * 6 / 100); }
