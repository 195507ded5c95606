#include "render/latlong_text.h"

#include <stdio.h>
#include <string.h>

#include "render/display_settings.h"
#include "geometry/world_coords.h"
#include "toolbox/text/decimal_text.h"

namespace {

const int kTextSize = 32;

// Carries 60 minutes (or seconds) into the next unit up.
void Carry(long* lower, long* upper) {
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
  if (sscanf(text, "%ld.%ld%c%c", &degrees, &f, &sign, &letter) < 4) return false;
  if (level == 0) {
    if (f > 499999) ++degrees;
    snprintf(out, kTextSize, "%ld%c%c", degrees, sign, letter);
    return true;
  }
  long step = level == 3 ? 1000 : 100;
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

void FormatLatLongPlain(i32 x, i32 y, char* latitude, char* longitude) {
  char latLetter = 0, longLetter = 0;
  switch (GetLatLongFormat()) {
    case kLatLongDecimal: {
      float lat = 0, lon = 0;
      WorldToDecimalDegrees(x, y, &lat, &lon, &latLetter, &longLetter, 6);
      snprintf(latitude, kTextSize, "%9.6f%c%c", (double)lat, kDegreeSign, latLetter);
      snprintf(longitude, kTextSize, "%10.6f%c%c", (double)lon, kDegreeSign, longLetter);
      break;
    }
    case kLatLongDegMin: {
      i32 latDeg = 0, lonDeg = 0;
      float latMin = 0, lonMin = 0;
      WorldToDegMin(x, y, &latDeg, &latMin, &lonDeg, &lonMin, &latLetter, &longLetter, 2);
      snprintf(latitude, kTextSize, "%2ld%c%05.2f%c%c", (long)latDeg, kDegreeSign, (double)latMin, kMinutesSign,
               latLetter);
      snprintf(longitude, kTextSize, "%3ld%c%05.2f%c%c", (long)lonDeg, kDegreeSign, (double)lonMin, kMinutesSign,
               longLetter);
      break;
    }
    default: {
      i32 latDeg = 0, latMin = 0, lonDeg = 0, lonMin = 0;
      float latSec = 0, lonSec = 0;
      WorldToDegMinSec(x, y, &latDeg, &latMin, &latSec, &lonDeg, &lonMin, &lonSec, &latLetter, &longLetter, 0);
      snprintf(latitude, kTextSize, "%2ld%c%02ld%c%02.0f%c%c", (long)latDeg, kDegreeSign, (long)latMin, kMinutesSign,
               (double)latSec, kSecondsSign, latLetter);
      snprintf(longitude, kTextSize, "%3ld%c%02ld%c%02.0f%c%c", (long)lonDeg, kDegreeSign, (long)lonMin, kMinutesSign,
               (double)lonSec, kSecondsSign, longLetter);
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
  switch (GetLatLongFormat()) {
    case kLatLongDecimal: rewritten = RoundDecimal(start, level, out); break;
    case kLatLongDegMin: rewritten = RoundDegMin(start, level, out); break;
    default: rewritten = RoundDegMinSec(start, level, out); break;
  }
  // A label never grows: rounding drops digits, and a carry into the
  // degrees replaces digits it drops.
  if (rewritten && strlen(out) <= strlen(text)) strcpy(text, out);
  LocalizeDecimalPoints(text);
}
