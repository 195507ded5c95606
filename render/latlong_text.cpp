/*
 * Writes world points as latitude and longitude text in the current coordinate format, and
 * shortens such text for grid labels. Rounding parses the finished text instead of the coordinate,
 * so it depends on the exact layout FormatLatLongPlain prints, including the plain decimal point.
 * Localizing must therefore come last: FormatLatLong does it after formatting, RoundGridLabel
 * after rounding.
 */
#include "render/latlong_text.h"

#include <stdio.h>
#include <string.h>

#include "render/display_settings.h"
#include "geometry/world_coords.h"
#include "toolbox/text/decimal_text.h"

namespace {

// Each buffer passed to the formatters must hold this many characters, since snprintf is given
// this size and not the real one.
const int kTextSize = 32;

// Carries 60 minutes (or seconds) into the next unit up.
void Carry(long* lower, long* upper) {
  // Resets to zero without keeping an excess, which is enough for callers that add at most one.
  if (*lower >= 60) {
    *lower = 0;
    ++*upper;
  }
}

// The fraction written with leading zeros to the given digits; a zero fraction as "0".
void WriteFraction(char* out, long degrees, long fraction, int digits, char sign, char letter) {
  if (fraction == 0) {
    snprintf(out, kTextSize, "%ld.0%c%c", degrees, sign, letter);
  } else {
    snprintf(out, kTextSize, "%ld.%0*ld%c%c", degrees, digits, fraction, sign, letter);
  }
}

bool RoundDecimal(const char* text, i16 level, char* out) {
  long degrees = 0, f = 0;
  char sign = 0, letter = 0;
  // The fraction must have six digits, because it is read as a count of millionths: "045678"
  // becomes 45678.
  if (sscanf(text, "%ld.%ld%c%c", &degrees, &f, &sign, &letter) < 4) return false;
  if (level == 0) {
    if (f > 499999) ++degrees;
    snprintf(out, kTextSize, "%ld%c%c", degrees, sign, letter);
    return true;
  }
  long step = level == 3 ? 1000 : 100;
  // At level 3, 12.345678 has remainder 678, so f becomes 346678 and is cut to 346. 12.999600
  // passes a million and becomes 13.0 instead of a four-digit fraction.
  if (f % step >= step / 2) {
    f += step;
    if (f >= 1000000) {
      ++degrees;
      f = 0;
    }
  }
  WriteFraction(out, degrees, f / step, level == 3 ? 3 : 4, sign, letter);
  return true;
}

bool RoundDegMin(const char* text, i16 level, char* out) {
  long degrees = 0, minutes = 0, fraction = 0;
  char degSign = 0, minSign = 0, letter = 0;
  if (sscanf(text, "%ld%c%ld.%ld%c%c", &degrees, &degSign, &minutes, &fraction, &minSign, &letter) < 6) {
    return false;
  }
  if (level == 0) {
    if (minutes >= 30) ++degrees;
    snprintf(out, kTextSize, "%ld%c%c", degrees, degSign, letter);
  } else if (level == 3) {
    // The fraction is in hundredths of a minute, so 50 is half: 45 degrees 59.75 minutes rounds to
    // 60 minutes, which Carry turns into 46 degrees 0 minutes.
    if (fraction >= 50) ++minutes;
    Carry(&minutes, &degrees);
    snprintf(out, kTextSize, "%ld%c%ld%c%c", degrees, degSign, minutes, minSign, letter);
  } else {
    return false;  // the finest labels keep the whole text
  }
  return true;
}

bool RoundDegMinSec(const char* text, i16 level, char* out) {
  long degrees = 0, minutes = 0, seconds = 0;
  char degSign = 0, minSign = 0, secSign = 0, letter = 0;
  // All seven fields must be read; otherwise the caller keeps the text as it was.
  if (sscanf(text, "%ld%c%ld%c%ld%c%c", &degrees, &degSign, &minutes, &minSign, &seconds, &secSign, &letter) < 7) {
    return false;
  }
  if (level == 0) {
    if (minutes >= 30) ++degrees;
    snprintf(out, kTextSize, "%ld%c%c", degrees, degSign, letter);
  } else if (level == 3) {
    if (seconds >= 30) ++minutes;
    Carry(&minutes, &degrees);
    snprintf(out, kTextSize, "%ld%c%ld%c%c", degrees, degSign, minutes, minSign, letter);
  } else {
    // A grid line drawn a hair before the minute is labelled with the minute.
    if (seconds == 59) {
      seconds = 0;
      ++minutes;
      Carry(&minutes, &degrees);
    }
    snprintf(out, kTextSize, "%ld%c%ld%c%ld%c%c", degrees, degSign, minutes, minSign, seconds, secSign, letter);
  }
  return true;
}

}  // namespace

// Short degrees are padded with leading blanks. The digit count given to each conversion matches
// the decimals printed, and the rounding functions rely on those counts: six for decimal degrees,
// two for minutes.
void FormatLatLongPlain(i32 x, i32 y, char* latitude, char* longitude) {
  switch (GetLatLongFormat()) {
    case kLatLongDecimal: {
      DecimalDegrees d;
      WorldToDecimalDegrees(x, y, &d, 6);
      snprintf(latitude, kTextSize, "%9.6f%c%c", (double)d.latitude, kDegreeSign, d.latLetter);
      snprintf(longitude, kTextSize, "%10.6f%c%c", (double)d.longitude, kDegreeSign, d.longLetter);
      break;
    }
    case kLatLongDegMin: {
      DegreesMinutes d;
      WorldToDegMin(x, y, &d, 2);
      snprintf(latitude, kTextSize, "%2ld%c%05.2f%c%c", (long)d.latDegrees, kDegreeSign, (double)d.latMinutes,
               kMinutesSign, d.latLetter);
      snprintf(longitude, kTextSize, "%3ld%c%05.2f%c%c", (long)d.longDegrees, kDegreeSign, (double)d.longMinutes,
               kMinutesSign, d.longLetter);
      break;
    }
    // Any other format value is written as degrees, minutes and seconds; RoundGridLabel's default
    // has to parse the same layout.
    default: {
      DegreesMinutesSeconds d;
      WorldToDegMinSec(x, y, &d, 0);
      snprintf(latitude, kTextSize, "%2ld%c%02ld%c%02.0f%c%c", (long)d.latDegrees, kDegreeSign, (long)d.latMinutes,
               kMinutesSign, (double)d.latSeconds, kSecondsSign, d.latLetter);
      snprintf(longitude, kTextSize, "%3ld%c%02ld%c%02.0f%c%c", (long)d.longDegrees, kDegreeSign, (long)d.longMinutes,
               kMinutesSign, (double)d.longSeconds, kSecondsSign, d.longLetter);
      break;
    }
  }
}

void FormatLatLong(i32 x, i32 y, char* latitude, char* longitude) {
  FormatLatLongPlain(x, y, latitude, longitude);
  LocalizeDecimalPoints(latitude);
  LocalizeDecimalPoints(longitude);
}

void RoundGridLabel(char* text, i16 level) {
  const char* start = text;
  while (*start == ' ') ++start;
  char out[kTextSize];
  bool rewritten = false;
  // The format is read again here, so it must not change between formatting a text and rounding
  // it.
  switch (GetLatLongFormat()) {
    case kLatLongDecimal: rewritten = RoundDecimal(start, level, out); break;
    case kLatLongDegMin: rewritten = RoundDegMin(start, level, out); break;
    default: rewritten = RoundDegMinSec(start, level, out); break;
  }
  // A label never grows: rounding drops digits, and a carry into the
  // degrees replaces digits it drops.
  if (rewritten && strlen(out) <= strlen(text)) strcpy(text, out);
  // Also done when the text was not rewritten, so the caller must pass plain text and need not
  // localize the result.
  LocalizeDecimalPoints(text);
}
