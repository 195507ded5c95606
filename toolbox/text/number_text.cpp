/*
 * Parses decimal texts by hand where the result is certain to match the runtime, and passes the
 * original text to strtod or strtol otherwise. The double reader gathers digits into an integer
 * mantissa and a power of ten, then combines them in one operation. The integer reader accumulates
 * in 64 bits and stops at the 32-bit limit.
 */
#include "toolbox/text/number_text.h"

#include <cstdlib>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
// Every whole number up to 2^53 converts to a double without rounding.
constexpr u64 kLargestExactMantissa = (u64)1 << 53;

}  // namespace

double DecimalTextToDouble(const char* text) {
  const char* s = text;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  // The runtime reads "0x..." as hexadecimal.
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return strtod(text, nullptr);
  u64 mantissa = 0;
  int digits = 0;  // significant digits in the mantissa
  int scale = 0;   // the mantissa's power of ten
  bool any = false;
  for (; IsDigit(*s); ++s) {
    any = true;
    if (mantissa == 0 && *s == '0') continue;
    // Nineteen digits stay below 2^64, so the mantissa cannot overflow.
    if (++digits > 19) return strtod(text, nullptr);
    mantissa = mantissa * 10 + (u64)(*s - '0');
  }
  if (*s == '.') {
    for (++s; IsDigit(*s); ++s) {
      any = true;
      // Zeros before the first significant digit only move the scale: "0.05" ends as mantissa 5,
      // scale -2, hence 5 / 100.
      if (mantissa == 0 && *s == '0') {
        --scale;
        continue;
      }
      if (++digits > 19) return strtod(text, nullptr);
      mantissa = mantissa * 10 + (u64)(*s - '0');
      --scale;
    }
  }
  // Blanks, "inf", "nan", hexadecimal and the like are the runtime's.
  if (!any) return strtod(text, nullptr);
  if (*s == 'e' || *s == 'E') {
    const char* e = s + 1;
    bool down = false;
    if (*e == '+' || *e == '-') down = *e++ == '-';
    // An "e" without digits is not part of the number, so "5e+" reads as 5.
    if (IsDigit(*e)) {
      int exponent = 0;
      for (; IsDigit(*e); ++e)
        if (exponent < 100000) exponent = exponent * 10 + (*e - '0');
      scale += down ? -exponent : exponent;
    }
  }
  // Tested before the scale so that zero with a huge exponent is still zero; the sign is kept.
  if (mantissa == 0) return negative ? -0.0 : 0.0;
  if (mantissa > kLargestExactMantissa || scale > kLargestExactPower || scale < -kLargestExactPower)
    return strtod(text, nullptr);
  // Both operands are exact, so the one operation rounds the true value once.
  double value = (double)mantissa;
  // Divides for negative scales because 0.1, 0.01 and so on have no exact double.
  value = scale < 0 ? value / kExactPowers[-scale] : value * kExactPowers[scale];
  return negative ? -value : value;
}

i32 DecimalTextToLong(const char* text) {
  const char* s = text;
  unsigned char first = (unsigned char)*s;
  if (first == ' ' || (first >= '\t' && first <= '\r') || first > 127) return (i32)strtol(text, nullptr, 10);
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  const i64 limit = negative ? (i64)1 << 31 : ((i64)1 << 31) - 1;
  i64 value = 0;
  for (; IsDigit(*s); ++s) {
    value = value * 10 + (*s - '0');
    // Stopping at the limit also keeps the next multiplication within 64 bits.
    if (value > limit) {
      value = limit;
      break;
    }
  }
  return (i32)(negative ? -value : value);
}
