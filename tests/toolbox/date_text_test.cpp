/*
 * Checks the conversions between program time, a u32 count of seconds, and date and time texts.
 * Calendar seconds counted from 1970 are the common reference: the formatting tests turn them into
 * program time and compare strings, while the parsing tests turn the parsed result back and
 * compare numbers. Expected values are UTC unless a test calls UseZone first.
 */
#include <gtest/gtest.h>

#include "time_zone.h"
#include "toolbox/text/date_text.h"
#include "toolbox/text/program_time.h"

namespace {

using DateText = InTimeZone;

// Program time of calendar second 0, so program time is calendar seconds + 2082816000. The largest
// u32, 4294967295, is then calendar second 2212151295, on 6 February 2040.
constexpr u32 kEpoch = 2082816000u;

// EXPECT is used because gtest's ASSERT macros need a function returning void; after a failed
// conversion the caller still gets a value.
u32 ProgramTimeOf(i64 calendar) {
  u32 p = 0;
  EXPECT_EQ(CalendarToProgramTime(calendar, &p), 0) << calendar;
  return p;
}

TEST_F(DateText, FormatsLongAndShortDatesAndTimes) {
  char longDate[32], shortDate[32], t24[32], t12[32];
  // 4 July 1998 14:35:00 UTC.
  SecondsToDateTimeStrings(ProgramTimeOf(899562900), longDate, shortDate, t24, t12);
  EXPECT_STREQ(longDate, "July 04, 1998");
  EXPECT_STREQ(shortDate, "7/04/98");
  EXPECT_STREQ(t24, "1435");
  EXPECT_STREQ(t12, "2:35 PM");
  // Outputs are optional.
  SecondsToDateTimeStrings(ProgramTimeOf(899562900), nullptr, nullptr, t24, nullptr);
  EXPECT_STREQ(t24, "1435");
}

TEST_F(DateText, EpochReadsAsTheDayBeforeWestOfGreenwich) {
  char longDate[32], shortDate[32], t24[32], t12[32];
  SecondsToDateTimeStrings(kEpoch, longDate, shortDate, t24, t12);
  EXPECT_STREQ(longDate, "January 01, 1970");
  EXPECT_STREQ(t12, "12:00 AM");
  // Five hours west of Greenwich with no daylight saving, so midnight on 1 January reads as 19:00
  // on 31 December.
  UseZone("EST5");
  SecondsToDateTimeStrings(kEpoch, longDate, shortDate, t24, t12);
  EXPECT_STREQ(longDate, "December 31, 1969");
  EXPECT_STREQ(shortDate, "12/31/69");
  EXPECT_STREQ(t24, "1900");
  EXPECT_STREQ(t12, "7:00 PM");
}

TEST_F(DateText, DatesBeyond2038) {
  char longDate[32], mdy[32], shortDate[32];
  // 2^31 is one more than a signed 32-bit time holds; as program time it is 4230299648, which
  // still fits a u32.
  const u32 after2038 = ProgramTimeOf(2147483648LL);  // 19 January 2038 03:14:08
  SecondsToDateTimeStrings(after2038, longDate, nullptr, nullptr, nullptr);
  EXPECT_STREQ(longDate, "January 19, 2038");
  SecondsToMDYString(after2038, mdy);
  EXPECT_STREQ(mdy, "01/19/38");
  SecondsToShortDateString(4294967295u, shortDate);
  EXPECT_STREQ(shortDate, "2/06/40");
}

TEST_F(DateText, TimesTheSystemCannotConvertGiveQuestionMarks) {
  // Program time 0 lies in 1904, before the system's calendar range.
  char longDate[32] = "x", mdy[32], shortDate[32];
  // The buffer starts as "x", so an empty result proves that the function wrote to it.
  SecondsToDateTimeStrings(0, longDate, nullptr, nullptr, nullptr);
  EXPECT_STREQ(longDate, "");
  SecondsToMDYString(0, mdy);
  EXPECT_STREQ(mdy, "???");
  SecondsToShortDateString(0, shortDate);
  EXPECT_STREQ(shortDate, "???");
}

TEST_F(DateText, ParsesMonthDayYearToLocalMidnight) {
  const struct {
    const char* text;
    i64 calendar;
  } cases[] = {
      {"7/4/98", 899510400},                                // 4 July 1998
      {"1/1/05", 1104537600},                               // 1 January 2005
      {"1/1/1970", 0},           {"12/31/39", 2208902400},  // two-digit 39 is 2039
      {"1/19/2038", 2147472000}, {"2/29/2000", 951782400},
      {"2/6/2040", 2212099200},  // the last day a program time can hold
  };
  for (const auto& c : cases) {
    u32 p = 1;
    ASSERT_EQ(MDYStringToSeconds(c.text, &p), 0) << c.text;
    EXPECT_EQ(ProgramTimeToCalendar(p), c.calendar) << c.text;
  }
  // Two-digit 40 is 1940, 99 is 1999: 1940 lies before the system's calendar
  // range, 1999 converts.
  u32 p = 0;
  EXPECT_EQ(MDYStringToSeconds("1/1/40", &p), -1);
  ASSERT_EQ(MDYStringToSeconds("12/31/99", &p), 0);
  EXPECT_EQ(ProgramTimeToCalendar(p), 946598400);
}

TEST_F(DateText, ParsingFailsDistinctlyFromAValidTime) {
  // 65537 would pass for month 1, and 65536 for year 0, if cut to 16 bits. 2/7/2040 begins after
  // the last u32 program time and must not wrap round to a small one.
  const char* bad[] = {"",         "7/4",      "7",         "July 4, 1998", "7-4-98",    "13/1/98",
                       "0/1/98",   "2/30/98",  "2/29/1900", "4/31/98",      "1/0/98",    "1/1/-5",
                       "2/7/2040", "2/7/2106", "1/1/1850",  "12/31/1969",   "1/1/65536", "65537/1/98"};
  for (const char* text : bad) {
    // A starting value that must survive shows that a failed parse leaves the output alone.
    u32 p = 12345;
    EXPECT_EQ(MDYStringToSeconds(text, &p), -1) << '"' << text << '"';
    EXPECT_EQ(p, 12345u) << text;
  }
  EXPECT_EQ(MDYStringToSeconds(nullptr, nullptr), -1);
}

TEST_F(DateText, ParsesInTheLocalZone) {
  UseZone("EST5");
  u32 p = 0;
  ASSERT_EQ(MDYStringToSeconds("1/1/05", &p), 0);
  // Local midnight in this zone is 05:00 UTC, hence the added 5 * 3600 seconds.
  EXPECT_EQ(ProgramTimeToCalendar(p), 1104537600 + 5 * 3600);
  char mdy[32];
  SecondsToMDYString(p, mdy);
  EXPECT_STREQ(mdy, "01/01/05");
}

}  // namespace
