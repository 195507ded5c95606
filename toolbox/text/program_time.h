// Program time and ticks.
//
// Program time is an unsigned 32-bit count of seconds: calendar seconds since
// 1 January 1970 UTC plus kProgramTimeOffset. Every time stored in the map
// files uses it. Present-day values are beyond the range of a signed 32-bit
// number, so a program time is always held as u32 and converted through 64
// bits; the count runs out on 6 February 2040 at 14:28:15 UTC (calendar
// 2,212,151,295).
#pragma once
#include "toolbox/memory/status.h"
#include <ctime>

constexpr u32 kProgramTimeOffset = 2082816000u;

// Calendar seconds (since 1970, UTC; negative before) of a program time.
i64 ProgramTimeToCalendar(u32 programTime);

// The program time of calendar seconds; 0, or -1 when the time lies outside
// what a program time can hold (out unchanged).
i32 CalendarToProgramTime(i64 calendar, u32* programTime);

// Breaks a program time into local calendar fields; 0, or -1 when the
// system cannot convert it (before 1970, for one).
i32 ProgramTimeToLocal(u32 programTime, struct tm* local);

// The program time of local calendar fields (daylight saving time decided by
// the system when tm_isdst is negative); 0, or -1 when the system cannot
// convert them or the result does not fit a program time.
i32 LocalToProgramTime(struct tm* local, u32* programTime);

// Stores the current program time.
void GetDateTime(u32* programTime);
// A test seam: while held (non-zero), GetDateTime gives that time, so that
// two runs of one change stamp their records alike; 0 lets the clock go.
void HoldProgramTime(u32 programTime);

// Ticks (sixtieths of a second) since the system started, cut toward zero;
// compare tick counts by unsigned difference.
u32 TickCount();

// The system's double-click interval in ticks.
u32 GetDblTime();
