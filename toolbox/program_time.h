// Program time and ticks.
//
// Program time is an unsigned 32-bit count of seconds: calendar seconds since
// 1 January 1970 UTC plus kProgramTimeOffset. Every time stored in the map
// files uses it. Present-day values are beyond the range of a signed 32-bit
// number, so a program time is always held as u32 and converted through 64
// bits; the count runs out on 6 February 2040 at 14:28:15 UTC (calendar
// 2,212,151,295).
#pragma once
#include <cstdint>
#include <ctime>

constexpr uint32_t kProgramTimeOffset = 2082816000u;

// Calendar seconds (since 1970, UTC; negative before) of a program time.
int64_t ProgramTimeToCalendar(uint32_t programTime);

// The program time of calendar seconds; 0, or -1 when the time lies outside
// what a program time can hold (out unchanged).
int32_t CalendarToProgramTime(int64_t calendar, uint32_t* programTime);

// Breaks a program time into local calendar fields; 0, or -1 when the
// system cannot convert it (before 1970, for one).
int32_t ProgramTimeToLocal(uint32_t programTime, struct tm* local);

// The program time of local calendar fields (daylight saving time decided by
// the system when tm_isdst is negative); 0, or -1 when the system cannot
// convert them or the result does not fit a program time.
int32_t LocalToProgramTime(struct tm* local, uint32_t* programTime);

// Stores the current program time.
void GetDateTime(uint32_t* programTime);

// Ticks (sixtieths of a second) since the system started, cut toward zero;
// compare tick counts by unsigned difference.
uint32_t TickCount();

// The system's double-click interval in ticks.
uint32_t GetDblTime();
