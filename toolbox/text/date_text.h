// Date and time texts of program times, and the reading of month/day/year
// dates. The formats and month names come from the string table (25700-
// 25715), so a translated table changes them.
#pragma once
#include "toolbox/memory/status.h"

// Each date or time text holds at most this many characters.
constexpr i32 kDateTextLength = 31;

// Fills each given output (null: skipped; each at least kDateTextLength + 1
// bytes) with the local long date ("July 04, 1998"), short date ("7/04/98"),
// 24-hour time ("1435") and 12-hour time ("2:35 PM") of the program time.
// All are emptied first; when the time cannot be converted they stay empty
// and the system beeps.
void SecondsToDateTimeStrings(u32 programTime, char* longDate, char* shortDate, char* time24, char* time12);

// The local date as "%m/%d/%y" (fixed, for export files); "???" when the
// time cannot be converted.
void SecondsToMDYString(u32 programTime, char* output);

// The local short date in the string table's format, leading zero dropped;
// "???" and a beep when the time cannot be converted.
void SecondsToShortDateString(u32 programTime, char* output);

// Reads "month/day/year" and stores the program time of local midnight of
// that day. Years 0-39 stand for 2000-2039, 40-99 for 1940-1999, four-digit
// years as written. Returns 0, or -1 with a beep (out unchanged) when three
// numbers were not read, the date does not exist, or it lies outside what
// the system or a program time can hold.
i32 MDYStringToSeconds(const char* text, u32* programTime);
