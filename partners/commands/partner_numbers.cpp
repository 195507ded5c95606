/*
 * Converts the number texts of partner requests and maps degrees to world units and back. The
 * parsers write their result only after all checks have passed, so a refused text leaves the
 * caller's value unchanged.
 */
#include "partners/commands/partner_numbers.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

const char* SkipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t') text++;
  return text;
}

i32 IsOnlyBlanks(const char* text) { return *SkipBlanks(text) == 0; }

}  // namespace

i32 ParsePartnerFloat(const char* text, float* out) {
  if (!text) return kFailed;
  const char* start = SkipBlanks(text);
  if (*start == 0) return kFailed;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  double value = strtod(start, &end);
  if (end == start || !IsOnlyBlanks(end) || errno == ERANGE || !std::isfinite(value)) return kFailed;
  // A finite double can still be too large for a float: 1e39 passes the line above and is refused
  // here.
  if (std::fabs(value) > FLT_MAX) return kFailed;
  *out = (float)value;
  return 0;
}

i32 ParsePartnerLong(const char* text, i32 low, i32 high, i32* out) {
  if (!text) return kFailed;
  const char* start = SkipBlanks(text);
  if (*start == 0) return kFailed;
  char* end = nullptr;
  errno = 0;
  long long value = strtoll(start, &end, 10);
  // The bounds are checked on the 64-bit value, before the cast: 5000000000 is refused rather than
  // wrapped into range.
  if (end == start || !IsOnlyBlanks(end) || errno == ERANGE || value < low || value > high) return kFailed;
  *out = (i32)value;
  return 0;
}

i32 ParsePartnerLatLong(const char* latitude, const char* longitude, WPoint* out) {
  float lat = 0, lng = 0;
  if (ParsePartnerFloat(latitude, &lat) != 0 || ParsePartnerFloat(longitude, &lng) != 0) return kFailed;
  if (lat < -90.0f || lat > 90.0f || lng < -180.0f || lng > 180.0f) return kFailed;
  // The origin is added before the cut to an integer; 12.5 degrees becomes 12500000 plus the
  // origin.
  out->y = (i32)((double)lat * 1000000.0 + kWorldOriginY);
  out->x = (i32)((double)lng * 1000000.0 + kWorldOriginX);
  return 0;
}

double WorldYToDegrees(i32 y) { return (y - (double)kWorldOriginY) / 1000000.0; }
double WorldXToDegrees(i32 x) { return (x - (double)kWorldOriginX) / 1000000.0; }
