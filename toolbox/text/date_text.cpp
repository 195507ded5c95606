/*
 * Turns program times into date and time texts and reads month/day/year texts back. Each
 * conversion first goes through local calendar fields. Most texts are then formatted with patterns
 * from the string table, whereas the month/day/year text uses a fixed pattern. Reading checks the
 * date itself before the system converts it, and each failure there beeps and leaves the result
 * unset.
 */
#include "toolbox/text/date_text.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>
#include <ctime>

#include "toolbox/text/resource_strings.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/text/program_time.h"

namespace {

enum : i16 {
  // Month names are fetched with tm_mon (0-11) unchanged as the index, which is why the formats
  // start at 12.
  kDateStrings = 25700,  // + 0..11 month names
  kLongDateFormat = 12,
  kShortDateFormat = 13,
  kTime24Format = 14,
  kTime12Format = 15
};

// Formats local fields with a format from the string table; empty when the
// result does not fit.
void FormatLocal(const struct tm& local, i16 formatIndex, char* output) {
  char format[256] = {};
  GetIndString(format, kDateStrings, formatIndex);
  // After a zero result the buffer contents are unspecified, so the text is emptied explicitly.
  if (std::strftime(output, kDateTextLength + 1, format, &local) == 0) output[0] = 0;
}

void DropLeadingZero(char* text) {
  // The old length equals the remaining characters plus the terminator: "07/04/98" moves 8 bytes
  // and becomes "7/04/98".
  if (text[0] == '0') std::memmove(text, text + 1, std::strlen(text));
}

// Replaces every field enclosed in "$" signs by replacement, keeping the
// result within kDateTextLength characters.
void ReplaceDollarFields(char* text, const char* replacement) {
  // Built in a separate buffer because the replacement may be longer than the field. With "July",
  // "$x$ 04, 1998" becomes "July 04, 1998".
  char result[kDateTextLength + 1];
  size_t out = 0;
  auto put = [&](char c) {
    if (out < static_cast<size_t>(kDateTextLength)) result[out++] = c;
  };
  for (const char* p = text; *p;) {
    if (*p == '$') {
      for (const char* r = replacement; *r; ++r) put(*r);
      const char* close = std::strchr(p + 1, '$');
      // Without a closing "$" the rest of the text is dropped.
      p = close ? close + 1 : p + std::strlen(p);
    } else {
      put(*p++);
    }
  }
  result[out] = 0;
  std::memcpy(text, result, out + 1);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

void SecondsToDateTimeStrings(u32 programTime, char* longDate, char* shortDate, char* time24, char* time12) {
  for (char* out : {longDate, shortDate, time24, time12}) {
    if (out) out[0] = 0;
  }
  struct tm local;
  if (ProgramTimeToLocal(programTime, &local) != 0) {
    SysBeep(1);
    return;
  }
  if (longDate) {
    FormatLocal(local, kLongDateFormat, longDate);
    char month[256] = {};
    GetIndString(month, kDateStrings, static_cast<i16>(local.tm_mon));
    ReplaceDollarFields(longDate, month);
  }
  if (shortDate) {
    FormatLocal(local, kShortDateFormat, shortDate);
    DropLeadingZero(shortDate);
  }
  if (time24) FormatLocal(local, kTime24Format, time24);
  if (time12) {
    FormatLocal(local, kTime12Format, time12);
    DropLeadingZero(time12);
  }
}

void SecondsToMDYString(u32 programTime, char* output) {
  struct tm local;
  // The fields are formatted only if the conversion succeeded, since the second test is skipped
  // otherwise.
  if (ProgramTimeToLocal(programTime, &local) != 0 ||
      std::strftime(output, kDateTextLength + 1, "%m/%d/%y", &local) == 0)
    std::strcpy(output, "???");
}

void SecondsToShortDateString(u32 programTime, char* output) {
  struct tm local;
  if (ProgramTimeToLocal(programTime, &local) != 0) {
    std::strcpy(output, "???");
    SysBeep(1);
    return;
  }
  FormatLocal(local, kShortDateFormat, output);
  DropLeadingZero(output);
}

i32 MDYStringToSeconds(const char* text, u32* programTime) {
  // Read as full ints so that a number too large for 16 bits is refused
  // rather than wrapped into another date.
  int month = 0, day = 0, year = 0;
  if (!text || std::sscanf(text, "%d/%d/%d", &month, &day, &year) != 3 || year < 0 || year > 32767 || month < 1 ||
      month > 12) {
    SysBeep(1);
    return -1;
  }
  int y = year;
  // From here y counts years since 1900, as tm_year does: 5 becomes 105 (2005), 98 stays (1998)
  // and 2024 becomes 124.
  if (y < 40) y += 100;
  if (y >= 200) y -= 1900;
  // Checked here because mktime would accept 30 February and silently move it into March. The
  // month was checked earlier, so the day table is indexed within bounds.
  if (day < 1 || day > DaysInMonth(month, y + 1900)) {
    SysBeep(1);
    return -1;
  }
  struct tm local = {};
  local.tm_year = y;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  // Lets the system decide on daylight saving time; a fixed 0 would shift summer dates by an hour.
  local.tm_isdst = -1;
  if (LocalToProgramTime(&local, programTime) != 0) {
    SysBeep(1);
    return -1;
  }
  return 0;
}
