#include "toolbox/program_time.h"

#include <windows.h>

int64_t ProgramTimeToCalendar(uint32_t programTime) {
  return static_cast<int64_t>(programTime) - static_cast<int64_t>(kProgramTimeOffset);
}

int32_t CalendarToProgramTime(int64_t calendar, uint32_t* programTime) {
  const int64_t t = calendar + static_cast<int64_t>(kProgramTimeOffset);
  if (t < 0 || t > static_cast<int64_t>(UINT32_MAX)) return -1;
  *programTime = static_cast<uint32_t>(t);
  return 0;
}

int32_t ProgramTimeToLocal(uint32_t programTime, struct tm* local) {
  const __time64_t calendar = ProgramTimeToCalendar(programTime);
  return _localtime64_s(local, &calendar) == 0 ? 0 : -1;
}

int32_t LocalToProgramTime(struct tm* local, uint32_t* programTime) {
  const __time64_t calendar = _mktime64(local);
  if (calendar == -1) return -1;
  return CalendarToProgramTime(calendar, programTime);
}

void GetDateTime(uint32_t* programTime) {
  // Past the end of the count (2040) the value wraps, as the stored
  // format's own count does.
  const int64_t calendar = _time64(nullptr);
  *programTime = static_cast<uint32_t>(static_cast<uint64_t>(calendar + kProgramTimeOffset));
}

uint32_t TickCount() {
  // 64-bit milliseconds, so the count does not jump back after 49.7 days.
  return static_cast<uint32_t>(GetTickCount64() * 6 / 100);
}

uint32_t GetDblTime() { return static_cast<uint32_t>(static_cast<uint64_t>(GetDoubleClickTime()) * 6 / 100); }
