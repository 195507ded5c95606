/*
 * Checks how positions become degree texts and how such texts are shortened into grid labels.
 * Format and decimal separator are shared settings: a test sets them, fills a char buffer and
 * compares it with a pattern that Signs expands. The fixture restores both afterwards, so no test
 * inherits another's.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/display_settings.h"
#include "render/latlong_text.h"
#include "toolbox/text/decimal_text.h"

namespace {

// The program's own signs written out: degree 0xB0, minutes 0x92, seconds '"'.
std::string Signs(const char* pattern) {
  // Every 'o' and apostrophe is replaced wherever it stands, so a pattern cannot hold either as
  // plain text.
  std::string s;
  for (const char* p = pattern; *p; ++p) {
    if (*p == 'o')
      s += kDegreeSign;
    else if (*p == '\'')
      s += kMinutesSign;
    else
      s += *p;
  }
  return s;
}

class LatLongText : public ::testing::Test {
 protected:
  void TearDown() override {
    SetLatLongFormat(kLatLongDegMinSec);
    SetDecimalSeparator('.');
  }
};

TEST_F(LatLongText, ThreeFormats) {
  // 38.8977 N, 77.0365 W. Decimal degrees are single-precision numbers, and
  // their sixth decimal shows it.
  const int32_t x = 180000000 - 77036500, y = 90000000 + 38897700;
  // Coordinates are millionths of a degree counted from 180 W and 90 S, so x is 102963500 here.
  // For the latitude, 0.8977 x 60 gives 53.86 minutes, and 0.862 x 60 gives 52 seconds.
  struct Case {
    int16_t format;
    const char* lat;
    const char* lon;
  } cases[] = {
      {kLatLongDecimal, "38.897701oN", " 77.036499oW"},
      {kLatLongDegMin, "38o53.86'N", " 77o02.19'W"},
      {kLatLongDegMinSec, "38o53'52\"N", " 77o02'11\"W"},
  };
  for (const Case& c : cases) {
    SetLatLongFormat(c.format);
    char lat[32], lon[32];
    FormatLatLongPlain(x, y, lat, lon);
    EXPECT_EQ(std::string(lat), Signs(c.lat)) << c.format;
    EXPECT_EQ(std::string(lon), Signs(c.lon)) << c.format;
  }
}

TEST_F(LatLongText, SouthernAndEasternHemispheresAndTheLocalSeparator) {
  SetLatLongFormat(kLatLongDecimal);
  SetDecimalSeparator(',');
  char lat[32], lon[32];
  FormatLatLong(180000000 + 151209300, 90000000 - 33868800, lat, lon);
  EXPECT_EQ(std::string(lat), Signs("33,868801oS"));
  EXPECT_EQ(std::string(lon), Signs("151,209305oE"));
  // The comma is still set, yet the plain variant keeps the dot; only FormatLatLong follows the
  // local separator.
  FormatLatLongPlain(180000000, 90000000, lat, lon);
  EXPECT_EQ(std::string(lat), Signs(" 0.000000oN"));
  EXPECT_EQ(std::string(lon), Signs("  0.000000oW")) << "longitude 0 takes the west letter";
}

TEST_F(LatLongText, GridLabelsRoundToTheirLevel) {
  struct Case {
    int16_t format;
    const char* text;
    // Level 0 keeps whole degrees. Level 3 keeps three decimals or whole minutes, and a carry
    // moves up: 10 degrees 59'30" becomes 60 minutes, hence 11 degrees 0'. Trailing zeros go, but
    // one decimal stays: 38.9996 gives 39.0.
    int16_t level;
    const char* label;
  } cases[] = {
      {kLatLongDecimal, "38.000500oN", 6, "38.0005oN"},    {kLatLongDecimal, "38.999600oN", 3, "39.0oN"},
      {kLatLongDecimal, "38.012500oN", 3, "38.013oN"},     {kLatLongDecimal, "38.000000oN", 3, "38.0oN"},
      {kLatLongDecimal, " 77.500000oW", 0, "78oW"},        {kLatLongDecimal, " 77.499999oW", 0, "77oW"},
      {kLatLongDegMin, "38o29.99'N", 0, "38oN"},           {kLatLongDegMin, "38o30.00'N", 0, "39oN"},
      {kLatLongDegMin, "38o59.50'N", 3, "39o0'N"},         {kLatLongDegMin, "38o12.49'N", 3, "38o12'N"},
      {kLatLongDegMin, "38o12.49'N", 6, "38o12.49'N"},     {kLatLongDegMinSec, "10o59'59\"N", 6, "11o0'0\"N"},
      {kLatLongDegMinSec, "10o05'58\"N", 6, "10o5'58\"N"}, {kLatLongDegMinSec, "10o59'30\"N", 3, "11o0'N"},
      {kLatLongDegMinSec, "10o29'59\"N", 0, "10oN"},
  };
  for (const Case& c : cases) {
    SetLatLongFormat(c.format);
    char text[32];
    // The label is rewritten in place, so the text needs a writable buffer.
    strcpy(text, Signs(c.text).c_str());
    RoundGridLabel(text, c.level);
    EXPECT_EQ(std::string(text), Signs(c.label)) << c.text << " level " << c.level;
  }
}

TEST_F(LatLongText, GridLabelsAreLocalisedAndOddTextsLeftAlone) {
  SetLatLongFormat(kLatLongDecimal);
  SetDecimalSeparator(',');
  char text[32];
  // The input has a dot even under a comma setting; the rounding puts the comma in.
  strcpy(text, Signs("38.000500oN").c_str());
  RoundGridLabel(text, 6);
  EXPECT_EQ(std::string(text), Signs("38,0005oN"));
  strcpy(text, "grid");
  RoundGridLabel(text, 3);
  EXPECT_STREQ(text, "grid");
}

}  // namespace
