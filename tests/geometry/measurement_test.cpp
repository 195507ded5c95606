/*
 * Checks how lengths, scales and areas are measured from world coordinates: great-circle
 * distances, unit tables and names, paper-scale texts, ground squares, signed ring areas and the
 * test for holes. The fixture installs a pointer to gUnit, so a test changes the unit of later
 * results just by assigning to it. The ring tests share Square, which makes closed point rings;
 * Area measures those directly, while Rings turns them into segment lists for the hole test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/distance_units.h"
#include "geometry/great_circle.h"
#include "geometry/paper_scale.h"
#include "geometry/ring_area.h"
#include "geometry/segment_list.h"
#include "toolbox/memory/memory.h"

namespace {

// Installed by address, so it must outlive every use by the measuring code; static storage sees to
// that.
int16_t gUnit = 5;

class Measurement : public ::testing::Test {
 protected:
  // Tests leave other units, even invalid ones, in gUnit, so each starts again from miles.
  void SetUp() override {
    InstallDistanceUnit(&gUnit);
    gUnit = kUnitMiles;
  }
  // Takes the pointer out again, so tests elsewhere in the same program don't depend on the last
  // unit left here.
  void TearDown() override { InstallDistanceUnit(nullptr); }
};

int32_t WorldX(double longitude) { return (int32_t)std::lround(longitude * 1e6) + 180000000; }
int32_t WorldY(double latitude) { return (int32_t)std::lround(latitude * 1e6) + 90000000; }

TEST_F(Measurement, CityPairsInMiles) {
  // Reference values from the same spherical formula with the program's
  // mile radius; the program must agree to within a hundredth of a mile.
  struct Case {
    double lat1, lon1, lat2, lon2, miles;
  } cases[] = {
      {40.7128, -74.0060, 51.5074, -0.1278, 3461.1794},     // New York - London
      {34.0522, -118.2437, 35.6762, 139.6503, 5480.1229},   // Los Angeles - Tokyo, across the date line
      {-33.8688, 151.2093, -36.8485, 174.7633, 1339.6146},  // Sydney - Auckland, southern hemisphere
      {48.8566, 2.3522, 55.7558, 37.6173, 1544.8848},       // Paris - Moscow
  };
  for (const Case& c : cases) {
    double d = GreatCircleDistance(WorldX(c.lon1), WorldY(c.lat1), WorldX(c.lon2), WorldY(c.lat2));
    EXPECT_NEAR(d, c.miles, 0.01) << c.lat1 << "," << c.lon1;
    // Swapping the ends must not change the distance.
    EXPECT_NEAR(GreatCircleDistance(WorldX(c.lon2), WorldY(c.lat2), WorldX(c.lon1), WorldY(c.lat1)), d, 1e-9);
  }
  gUnit = kUnitKilometres;
  // Distance is proportional to the radius, so the mile figure is scaled by the ratio of the two
  // radii, about 1.6093.
  EXPECT_NEAR(GreatCircleDistance(WorldX(-74.0060), WorldY(40.7128), WorldX(-0.1278), WorldY(51.5074)),
              3461.1794 * 6371.0068359375 / 3958.76025390625, 0.02);
}

TEST_F(Measurement, UnitTablesAndConversions) {
  struct Case {
    int16_t unit;
    float perMile;
    float perPaper;
    int16_t metric;
  } cases[] = {
      {kUnitFeet, 5280.0f, 0.083333336f, 0},  {kUnitYards, 1760.0f, 0.027777778f, 0},
      {kUnitMetres, 1609.344f, 0.01f, 1},     {kUnitKilometres, 1.609344f, 0.00001f, 1},
      {kUnitMiles, 1.0f, 0.000015782765f, 0}, {kUnitNauticalMiles, 0.86897624f, 0.000013714843f, 0},
      {0, 1.0f, 0.000015782765f, 0},          {9, 1.0f, 0.000015782765f, 0},  // no row: miles
  };
  for (const Case& c : cases) {
    // Compared exactly, since these are table figures and not computed ones.
    EXPECT_EQ(UnitFactorPerMile(c.unit), c.perMile) << c.unit;
    EXPECT_EQ(UnitsPerPaperUnit(c.unit), c.perPaper) << c.unit;
    EXPECT_EQ(IsMetricUnit(c.unit), c.metric) << c.unit;
  }
  EXPECT_FLOAT_EQ(ConvertDistance(1.0f, kUnitMiles, kUnitFeet), 5280.0f);
  // Both figures are per mile, so 1000 m is 1000 * 1.609344 / 1609.344 = 1 km.
  EXPECT_FLOAT_EQ(ConvertDistance(1000.0f, kUnitMetres, kUnitKilometres), 1.0f);
  EXPECT_NEAR(ConvertDistance(1.0f, kUnitNauticalMiles, kUnitMetres), 1852.0f, 0.01f);
  EXPECT_NEAR(InchesPerUnit(kUnitFeet), 12.0, 1e-5);
  // The paper unit of a metric unit is the centimetre: 0.01 m each makes 100 to the metre, and
  // dividing by 2.54 gives 39.37 inches.
  EXPECT_NEAR(InchesPerUnit(kUnitMetres), 100.0 / 2.54, 1e-4);
  EXPECT_NEAR(InchesPerUnit(kUnitMiles), 63360.0, 0.5);  // the reciprocal of the rounded table figure
  gUnit = 42;                                            // a damaged setting measures in miles
  EXPECT_EQ(LengthOfDegreeLat(), 69.046767032);
  EXPECT_EQ(EarthRadius(), 3958.76025390625);
}

TEST_F(Measurement, UnitNamesComeFromListTwoHundred) {
  // Unit codes start at 1, so entry 0 only fills the place.
  const char* names[] = {"", "ft", "yds", "m", "km", "mi", "nm"};
  for (int16_t u = 1; u <= 6; ++u) {
    // The name is appended, so the number already in the buffer has to survive.
    char text[64] = "1.5 ";
    AppendUnitName(text, u);
    EXPECT_EQ(std::string(text), std::string("1.5 ") + names[u]);
  }
  char label[64];
  EXPECT_STREQ(FormatPaperUnitEquals(label, kPaperInchItem), "1 in =");
  EXPECT_STREQ(FormatPaperUnitEquals(label, kPaperCentimetreItem), "1 cm =");
}

TEST_F(Measurement, GroundSquareAndMilesPerDegree) {
  // The argument is in degrees from the south pole: 150 - 90 = 60 north, cosine 0.5. The result is
  // half of 69; half of 69.046767 would be 34.523 and miss the tolerance.
  EXPECT_NEAR(MilesPerDegreeLong(150.0f), 34.5, 0.01);  // 60 degrees north
  // No width and two degrees of height. At 60 north the square needs about four degrees of
  // longitude, so x runs from about 98000000 to 102000000.
  WRect r = {100000000, 149000000, 100000000, 151000000};
  WRect sq = MakeGroundSquare(r);
  EXPECT_EQ(sq.yMin, r.yMin);
  EXPECT_EQ(sq.yMax, r.yMax);
  EXPECT_NEAR(WorldDXToDistance((int64_t)sq.xMax - sq.xMin, 0, 150000000), WorldDYToDistance(2000000), 0.01);
  // An unchanged sum of the edges means that the square grew evenly about the old centre.
  EXPECT_EQ(sq.xMin + sq.xMax, 2 * 100000000);
  // Near the pole at the west edge the square stops at 0 instead of wrapping.
  WRect polar = {1000, 179000000, 1000, 179990000};
  // At this latitude 990000 units of height call for about 112 million units of width, so half of
  // it reaches far past the west edge.
  WRect clipped = MakeGroundSquare(polar);
  EXPECT_EQ(clipped.xMin, 0);
  EXPECT_GT(clipped.xMax, 1000);
}

TEST_F(Measurement, PaperScaleTexts) {
  // The result and the stored value are separate: a text with all its fields but the wrong words
  // returns 0 and still stores its number. Centimetre scales are stored per inch, so 5 becomes 5 *
  // 2.54 = 12.7.
  struct Case {
    const char* text;
    int16_t result;
    bool stored;
    float value;
  } cases[] = {
      {"1 in = 2000", 1, true, 2000.0f}, {"1 cm = 5", 1, true, 12.7f},  // always per inch
      {"1 CM = 5", 1, true, 12.7f},                                     // unit words in any case
      {"2 in = 5", 0, true, 5.0f},                                      // not one paper unit
      {"1 ft = 5", 0, true, 5.0f},                                      // not a paper unit
      {"1 in == 5", 0, true, 5.0f},                                     // the third word must be "=" exactly
      {"1 in =", 0, false, 0.0f},                                       // too few fields: value untouched
      {"Vectors", 0, false, 0.0f},
  };
  for (const Case& c : cases) {
    // No case stores -1, so finding it afterwards proves that the value was left alone.
    float value = -1.0f;
    EXPECT_EQ(ParsePaperScale(c.text, &value), c.result) << c.text;
    if (c.stored)
      EXPECT_FLOAT_EQ(value, c.value) << c.text;
    else
      EXPECT_EQ(value, -1.0f) << c.text;
    // Callers that only want to know whether the text is a scale may pass null and get the same
    // answer.
    EXPECT_EQ(ParsePaperScale(c.text, nullptr), c.result) << c.text;
  }
}

TEST_F(Measurement, PaperScaleReadsOverlongWordsWithinItsFields) {
  // A name from a damaged or hostile map file: words far longer than any
  // unit must not run past the reader's fields.
  std::string name = "1 " + std::string(5000, 'c') + " " + std::string(3000, '=') + " 7";
  float value = -1.0f;
  EXPECT_EQ(ParsePaperScale(name.c_str(), &value), 0);
}

// Five points, the last repeating the first, with the flag 1 marking where a ring starts. Swapping
// points 1 and 3 reverses the direction and leaves the flags right, as both are 0.
std::vector<FlaggedPoint> Square(int32_t x, int32_t y, int32_t side, bool clockwise) {
  std::vector<FlaggedPoint> p = {{1, x, y}, {0, x + side, y}, {0, x + side, y + side}, {0, x, y + side}, {0, x, y}};
  if (clockwise) {
    std::swap(p[1], p[3]);
  }
  return p;
}

float Area(const std::vector<FlaggedPoint>& p, WRect r) { return RingArea((int32_t)p.size(), p.data(), r); }

TEST_F(Measurement, OneDegreeSquaresAtTheEquatorAndSixtyNorth) {
  // 69.046767032 mi a degree, east-west shrunk by the cosine at the centre.
  struct Case {
    int32_t y;
    double squareMiles;
  } cases[] = {{90000000, 4767.2745}, {150000000, 2347.6114}};
  // At the equator the centre is at 0.5 degrees: 69.046767 squared is 4767.456, times cos(0.5
  // degrees) gives 4767.27. The second square has its centre at 60.5 north, with cosine 0.4924.
  for (const Case& c : cases) {
    WRect r = {180000000, c.y, 181000000, c.y + 1000000};
    EXPECT_NEAR(WRectArea(r.xMin, r.yMin, r.xMax, r.yMax), c.squareMiles, 0.01) << c.y;
    EXPECT_NEAR(Area(Square(r.xMin, r.yMin, 1000000, true), r), -c.squareMiles, 0.01) << "clockwise is negative";
  }
  gUnit = kUnitKilometres;
  // An area grows with the square of the length ratio, here about 1.6093 squared, or 2.59.
  EXPECT_NEAR(WRectArea(180000000, 90000000, 181000000, 91000000), 4767.2745 * std::pow(111.12000024 / 69.046767032, 2),
              0.05);
}

TEST_F(Measurement, RingAreaOfSeveralPiecesIsTheSumOfThePieces) {
  WRect r = {100000000, 120000000, 110000000, 130000000};
  std::vector<FlaggedPoint> all;
  double sum = 0;
  const int32_t starts[][2] = {
      {100000000, 120000000}, {105000000, 121000000}, {101000000, 127000000}, {108000000, 125000000}};
  for (int n = 0; n < 4; ++n) {
    // The sides grow by a quarter degree and the third square runs clockwise, so it subtracts from
    // the sum. All pieces use the same r, because its latitude sets the scale; separate bounds
    // would not add up.
    auto sq = Square(starts[n][0], starts[n][1], 1000000 + n * 250000, n == 2);
    sum += Area(sq, r);
    all.insert(all.end(), sq.begin(), sq.end());
    if (n >= 1) {
      // The tolerance is relative because RingArea returns a float, which carries about seven
      // digits.
      EXPECT_NEAR(Area(all, r), sum, std::fabs(sum) * 1e-5) << (n + 1) << " pieces";
    }
  }
}

TEST_F(Measurement, DegenerateRingsHaveNoArea) {
  WRect r = {0, 0, 10, 10};
  FlaggedPoint two[2] = {{1, 0, 0}, {0, 5, 5}};
  EXPECT_EQ(RingArea(2, two, r), 0.0f);
  // With a count of 0 the null pointer must not be read.
  EXPECT_EQ(RingArea(0, nullptr, r), 0.0f);
  EXPECT_EQ(WRectArea(5, 5, 5, 5), 0.0f);
}

// Joins each point to the one before it, so a five-point square gives four segments and the flags
// are dropped. The caller disposes the list. EXPECT is used because ASSERT needs a function that
// returns void.
Handle Rings(std::initializer_list<std::vector<FlaggedPoint>> rings) {
  Handle list = nullptr;
  int32_t count = 0;
  for (const auto& ring : rings) {
    for (size_t i = 1; i < ring.size(); ++i) {
      EXPECT_EQ(AddSegment(&list, &count, ring[i - 1].x, ring[i - 1].y, ring[i].x, ring[i].y), 0);
    }
  }
  return list;
}

TEST_F(Measurement, HolePiecesLieInsideAnOddNumberOfOtherRings) {
  auto outer = Square(0, 0, 1000, false);
  auto inner = Square(200, 200, 400, true);
  auto island = Square(300, 300, 100, false);  // inside the hole: not a hole itself
  auto apart = Square(5000, 5000, 100, false);
  Handle all = Rings({outer, inner, island, apart});
  struct Case {
    const std::vector<FlaggedPoint>* piece;
    int16_t hole;
  } cases[] = {{&outer, 0}, {&inner, 1}, {&island, 0}, {&apart, 0}};
  // The inner square lies in one other ring, an odd number, so it is a hole. The island lies in
  // two, outer and inner, and the remaining squares in none.
  for (const Case& c : cases) {
    Handle piece = Rings({*c.piece});
    EXPECT_EQ(IsHolePiece(piece, all), c.hole) << (*c.piece)[0].x;
    DisposeHandle(piece);
  }
  DisposeHandle(all);
}

TEST_F(Measurement, AnUnclosedRingEndsTheHoleWalk) {
  // The outer ring is left open: nothing after it can be counted.
  auto inner = Square(200, 200, 400, true);
  Handle all = nullptr;
  int32_t count = 0;
  // These two sides run from (0, 0) to (1000, 1000) and never return to the start.
  ASSERT_EQ(AddSegment(&all, &count, 0, 0, 1000, 0), 0);
  ASSERT_EQ(AddSegment(&all, &count, 1000, 0, 1000, 1000), 0);
  Handle piece = Rings({inner});
  EXPECT_EQ(IsHolePiece(piece, all), 0);
  // A null piece is simply not a hole.
  EXPECT_EQ(IsHolePiece(nullptr, all), 0);
  DisposeHandle(piece);
  DisposeHandle(all);
}

}  // namespace
