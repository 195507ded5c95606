/*
 * Holds the decimal text readers against the C library: each text goes through strtod or strtol
 * and through the reader under test, and the results must agree. Doubles are compared as bit
 * patterns, first on a table of awkward texts and then on 200000 generated ones; longs are
 * compared as 32-bit values.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolbox/text/number_text.h"

namespace {

// Equality of doubles would let 0 pass for -0; the raw bits tell them apart. The memcpy reads them
// without breaking the aliasing rules.
u64 BitsOf(double value) {
  u64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Texts whose values sit where a reader goes wrong: signs and zeros,
// halfway cases at the edge of 53 bits, exponents in and beyond what one
// exact operation reaches, many digits, and texts that are no plain decimal.
const char* const kDoubleTexts[] = {
    "0", "-0", "+0", "0.0", "-0.000", "00000", "1", "-1", "+1", "7.", ".5", "-.5", "0.1", "0.2", "0.3",
    "-100.000000", "-99.999001", "40.099000", "179.999999", "-180.000000", "0.000001", "-0.0000005",
    "3.141592653589793", "2.718281828459045", "0.30000000000000004", "1.0000000000000002", "0.9999999999999999",
    "123456789012345678", "1234567890123456789", "12345678901234567890", "9007199254740991", "9007199254740992",
    "9007199254740993", "9007199254740995", "18014398509481985", "0.000000000000000000001234",
    "0000000000000000000000012.5", "12.500000000000000000000000", "1e22", "1e23", "1e-22", "1e-23", "8.5e21",
    "4.35e-10", "1.5e+3", "1.5E-3", "2E5", "-3e-2", "5e", "5e+", "5e-x", "3.e2", "1e0", "1e+00022", "1e-0022",
    "123456.789e-20", "9.007199254740993e15", "4.9e-324", "2.2250738585072011e-308", "2.2250738585072012e-308",
    "1.7976931348623157e308", "1.7976931348623159e308", "1e309", "-1e309", "1e-400", "1e99999999", "0e99999",
    "-0e-5", "1.2.3", "12-3", "1e5x", "4D30M", "-45D", ".", "-", "+", "", "e5", "-e5", "abc", " 12", "\t-3.5",
    "inf", "-infinity", "nan", "0x1p3", "-0X10", "0x", "1,5", "\xB0" "5",
};

TEST(LocaleFreeNumbers, DoublesAreStrtodsToTheLastBit) {
  for (const char* text : kDoubleTexts) {
    double expected = strtod(text, nullptr);
    double got = DecimalTextToDouble(text);
    // A NaN can have many bit patterns, so here it is enough that both readers give one.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << text;
    } else {
      EXPECT_EQ(BitsOf(got), BitsOf(expected)) << "\"" << text << "\": " << got << " against " << expected;
    }
  }
}

// Coordinates as programs write them: fixed decimals of every length and
// exponent forms, from a fixed sequence of values.
TEST(LocaleFreeNumbers, WrittenCoordinatesAreStrtodsToTheLastBit) {
  // The xorshift below must start from a value other than 0, since 0 would yield 0 forever. The
  // fixed start gives every run the same texts, so a failure can be repeated.
  u64 state = 88172645463325252ull;
  auto next = [&state]() {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  char text[64];
  for (int k = 0; k < 200000; ++k) {
    // The remainder runs from 0 to 4000000000; divided by 1e7 and shifted by 200 it gives values
    // from -200 to 200 in steps of 0.0000001.
    double value = (double)(i64)(next() % 4000000001ull) / 1e7 - 200.0;
    u64 r = next();
    // The low two bits of r choose the form and the rest the precision: r = 22 gives form 2, r =
    // 21 gives form 1 with 5 decimals.
    switch (r % 4) {
      case 0: snprintf(text, sizeof text, "%.*f", (int)(r / 4 % 18), value); break;
      case 1: snprintf(text, sizeof text, "%.*e", (int)(r / 4 % 20), value); break;
      case 2: snprintf(text, sizeof text, "%.17g", value); break;
      default: snprintf(text, sizeof text, "%lld", (long long)(next() >> (r / 4 % 64))); break;
    }
    double expected = strtod(text, nullptr);
    // ASSERT stops at the first mismatch, which keeps one fault from printing thousands of lines.
    ASSERT_EQ(BitsOf(DecimalTextToDouble(text)), BitsOf(expected)) << text;
  }
}

const char* const kLongTexts[] = {
    "0", "-0", "+0", "12", "-12", "+7", "12.9", "-12.9", "007", "2147483647", "2147483648", "-2147483648",
    "-2147483649", "99999999999999999999", "-99999999999999999999", "4294967296", "", "-", "+", "+-5",
    "abc", " 42", "\t-5", "\n9", "3e2", "0x10", "1,5", "12abc", "\xC0" "5",
};

TEST(LocaleFreeNumbers, LongsAreStrtolsOnThisSystem) {
  for (const char* text : kLongTexts) {
    errno = 0;
    // Windows has a 32-bit long, so strtol stops at the ends of that range: "2147483648" must read
    // as 2147483647 and "-2147483649" as -2147483648.
    EXPECT_EQ(DecimalTextToLong(text), (i32)strtol(text, nullptr, 10)) << "\"" << text << "\"";
  }
}

}  // namespace
