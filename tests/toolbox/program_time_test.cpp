#include <windows.h>
#include <gtest/gtest.h>

#include "time_zone.h"
#include "toolbox/text/date_text.h"
#include "toolbox/text/program_time.h"

namespace {

constexpr u32 kEpoch = 2082816000u;            // 1 January 1970 00:00 UTC
constexpr u32 kLastProgramTime = 4294967295u;  // 6 February 2040 14:28:15 UTC

TEST(ProgramTime, ConvertsThroughSixtyFourBits) {
  const struct {
    u32 program;
    i64 calendar;
  } cases[] = {
      {kEpoch, 0},
      {0, -2082816000LL},
      {kEpoch + 2147483647u, 2147483647LL},  // the last second of signed 32-bit time
      {kEpoch + 2147483648u, 2147483648LL},  // 19 January 2038 03:14:08
      {kLastProgramTime, 2212151295LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgramTimeToCalendar(c.program), c.calendar) << c.program;
    u32 back = 1;
    EXPECT_EQ(CalendarToProgramTime(c.calendar, &back), 0);
    EXPECT_EQ(back, c.program);
  }
  u32 out = 7;
  EXPECT_EQ(CalendarToProgramTime(2212151296LL, &out), -1);  // one past the end
  EXPECT_EQ(CalendarToProgramTime(4294967295LL, &out), -1);  // 2106: fits u32 calendar time only
  EXPECT_EQ(CalendarToProgramTime(-2082816001LL, &out), -1);
  EXPECT_EQ(out, 7u);
}

TEST(ProgramTime, CurrentTimeIsAfterTheSigned32BitRange) {
  u32 now = 0;
  GetDateTime(&now);
  // Any date since 2010 lies beyond 2^31 - 1 in program time.
  EXPECT_GT(now, 2147483647u);
  EXPECT_GT(ProgramTimeToCalendar(now), 1262304000LL);
}

TEST(ProgramTime, CurrentTimeIsTheCLibraryClockPlusTheOffset) {
  // Read from the system clock; it must be the calendar second the C
  // library gives (one second apart at most, should the second turn between).
  u32 now = 0;
  const i64 before = _time64(nullptr);
  GetDateTime(&now);
  const i64 after = _time64(nullptr);
  EXPECT_GE(ProgramTimeToCalendar(now), before);
  EXPECT_LE(ProgramTimeToCalendar(now), after);
}

TEST(ProgramTime, TicksAreSixtiethsOfASecond) {
  u32 a = TickCount();
  Sleep(250);
  u32 b = TickCount();
  EXPECT_GE(b - a, 13u);
  EXPECT_LE(b - a, 60u);
  u32 dbl = GetDblTime();
  EXPECT_EQ(dbl, static_cast<u32>(GetDoubleClickTime() * 6 / 100));
}

using ProgramTimeLocal = InTimeZone;

// Local date and time fields, the system to decide on daylight saving.
struct tm LocalFields(int year, int month, int day, int hour, int minute, int second) {
  struct tm f = {};
  f.tm_year = year;
  f.tm_mon = month;
  f.tm_mday = day;
  f.tm_hour = hour;
  f.tm_min = minute;
  f.tm_sec = second;
  f.tm_isdst = -1;
  return f;
}

TEST_F(ProgramTimeLocal, BreaksTimesIntoFieldsAcross2038) {
  struct tm t;
  ASSERT_EQ(ProgramTimeToLocal(kEpoch, &t), 0);
  EXPECT_EQ(t.tm_year, 70);
  EXPECT_EQ(t.tm_mon, 0);
  EXPECT_EQ(t.tm_mday, 1);
  ASSERT_EQ(ProgramTimeToLocal(kEpoch + 2147483648u, &t), 0);
  EXPECT_EQ(t.tm_year, 138);
  EXPECT_EQ(t.tm_mon, 0);
  EXPECT_EQ(t.tm_mday, 19);
  EXPECT_EQ(t.tm_hour, 3);
  EXPECT_EQ(t.tm_min, 14);
  EXPECT_EQ(t.tm_sec, 8);
  ASSERT_EQ(ProgramTimeToLocal(kLastProgramTime, &t), 0);
  EXPECT_EQ(t.tm_year, 140);
  EXPECT_EQ(t.tm_mon, 1);
  EXPECT_EQ(t.tm_mday, 6);
  EXPECT_EQ(t.tm_hour, 14);
  EXPECT_EQ(t.tm_min, 28);
  EXPECT_EQ(t.tm_sec, 15);

  struct tm f = LocalFields(140, 1, 6, 14, 28, 15);
  u32 p = 0;
  ASSERT_EQ(LocalToProgramTime(&f, &p), 0);
  EXPECT_EQ(p, kLastProgramTime);
  f = LocalFields(140, 1, 6, 14, 28, 16);
  EXPECT_EQ(LocalToProgramTime(&f, &p), -1);
  EXPECT_EQ(p, kLastProgramTime);
}

}  // namespace
