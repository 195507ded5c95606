#include <gtest/gtest.h>

#include <cmath>

#include "geometry/great_circle.h"

namespace {

const double kPi = 3.14159265358979323846;
int16_t gUnit = 5;

class GreatCircle : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallDistanceUnit(&gUnit);
    gUnit = 5;
  }
  void TearDown() override { InstallDistanceUnit(nullptr); }
};

TEST_F(GreatCircle, IdenticalPointsAreZeroAndAntipodesFinite) {
  EXPECT_EQ(GreatCircleDistance(123456789, 98765432, 123456789, 98765432), 0.0);
  double half = GreatCircleDistance(90000000, 90000000, 270000000, 90000000);  // opposite points on the equator
  EXPECT_FALSE(std::isnan(half));
  EXPECT_NEAR(half, EarthRadius() * kPi, 1e-3);
  double poles = GreatCircleDistance(0, 0, 0, 180000000);
  EXPECT_FALSE(std::isnan(poles));
  EXPECT_NEAR(poles, EarthRadius() * kPi, 1e-3);
}

TEST_F(GreatCircle, NeighbouringPointsNeverGiveNaN) {
  // Points one unit apart at many latitudes: the dot product lies within
  // rounding of 1 and must not leave acos's domain.
  for (int32_t y = 0; y <= 180000000; y += 7000001) {
    double d = GreatCircleDistance(100000000, y, 100000001, y);
    EXPECT_FALSE(std::isnan(d)) << y;
    EXPECT_GE(d, 0.0);
  }
}

TEST_F(GreatCircle, PointsAUnitApartMeasureAUnit) {
  // The cosine of such an angle differs from 1 by less than its rounding;
  // the distance must still be right to a fraction of a unit.
  double ns = GreatCircleDistance(100000000, 130000000, 100000000, 130000001);
  EXPECT_NEAR(ns, WorldDYToDistance(1), WorldDYToDistance(1) * 0.01);
  double ew = GreatCircleDistance(100000000, 130000000, 100000003, 130000000);
  EXPECT_NEAR(ew, WorldDXToDistance(3, 0, 130000000), WorldDXToDistance(3, 0, 130000000) * 0.01);
}

TEST_F(GreatCircle, OneDegreeOfLatitudeInMilesAndKilometres) {
  double miles = GreatCircleDistance(180000000, 90000000, 180000000, 91000000);
  EXPECT_NEAR(miles, 3958.76025390625 * kPi / 180, 1e-6);
  gUnit = 4;
  EXPECT_NEAR(GreatCircleDistance(180000000, 90000000, 180000000, 91000000), 6371.0068359375 * kPi / 180, 1e-5);
}

TEST_F(GreatCircle, UnknownUnitCodesActAsMiles) {
  gUnit = 9;
  EXPECT_DOUBLE_EQ(EarthRadius(), 3958.76025390625);
  EXPECT_DOUBLE_EQ(LengthOfDegreeLat(), 69.046767032);
  gUnit = 1;
  EXPECT_DOUBLE_EQ(EarthRadius(), 20902254.0);
}

TEST_F(GreatCircle, WorldUnitsAndGroundLengthsConvertBothWays) {
  EXPECT_NEAR(WorldDYToDistance(1000000), 69.046767032, 1e-9);
  EXPECT_NEAR(WorldDXToDistance(1000000, 0, 150000000), 69.046767032 * 0.5, 1e-3);  // 60 degrees north
  EXPECT_EQ(DistanceToWorldDY(69.046767032), 1000000);
  EXPECT_NEAR(DistanceToWorldDX(69.046767032 / 2, 0, 150000000), 1000000, 2);
  // Near a pole a ground length needs more world units than the world has.
  EXPECT_EQ(DistanceToWorldDX(1e9, 0, 180000000), 360000000);
  EXPECT_EQ(DistanceToWorldDY(-1e12), -360000000);
}

}  // namespace
