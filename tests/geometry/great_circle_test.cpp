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

namespace {

// The point within `fraction` of the distance of (x, y) that lies farthest
// east on the sphere: there a degree of longitude is already shorter than at
// the reference's latitude.
WPoint EasternmostWithin(double distance, double fraction, i32 x, i32 y) {
  double d = distance * fraction / EarthRadius();
  double phi0 = ((double)y - kWorldOriginY) / 1e6 * kPi / 180;
  double phi = std::asin(std::sin(phi0) / std::cos(d));
  double lam = std::asin(std::sin(d) / std::cos(phi0));
  return WPoint{(i32)(x + lam * 180 / kPi * 1e6), (i32)(kWorldOriginY + phi * 180 / kPi * 1e6)};
}

}  // namespace

TEST_F(GreatCircle, PolewardDXCoversEveryPointWithinTheDistance) {
  struct Case {
    double latitude, miles;
  } cases[] = {{65, 10}, {65, 300}, {70, 100}, {-72, 500}, {30, 1000}, {10, 2}, {88, 200}, {0, 50}};
  for (const Case& c : cases) {
    i32 x = kWorldOriginX + 10000000, y = (i32)(kWorldOriginY + c.latitude * 1e6);
    i32 dx = DistanceToWorldDXPoleward(c.miles, x, y);
    i32 dy = DistanceToWorldDY(c.miles);
    ASSERT_GT(dx, 0) << c.latitude;
    EXPECT_GE(dx, DistanceToWorldDX(c.miles, x, y)) << c.latitude;
    // A dense ring of points just inside the distance, and the extreme one.
    for (int k = 0; k < 720; ++k) {
      double a = k * kPi / 360, d = c.miles * 0.999 / EarthRadius();
      double phi0 = ((double)y - kWorldOriginY) / 1e6 * kPi / 180;
      double phi = std::asin(std::sin(phi0) * std::cos(d) + std::cos(phi0) * std::sin(d) * std::cos(a));
      double lam = std::atan2(std::sin(a) * std::sin(d) * std::cos(phi0), std::cos(d) - std::sin(phi0) * std::sin(phi));
      i32 px = (i32)(x + lam * 180 / kPi * 1e6), py = (i32)(kWorldOriginY + phi * 180 / kPi * 1e6);
      ASSERT_LE(GreatCircleDistance(x, y, px, py), c.miles) << c.latitude << " " << k;
      EXPECT_LE(std::llabs((i64)px - x), (i64)dx) << c.latitude << " " << c.miles << " bearing " << k;
      EXPECT_LE(std::llabs((i64)py - y), (i64)dy) << c.latitude << " " << c.miles << " bearing " << k;
    }
    WPoint e = EasternmostWithin(c.miles, 0.999, x, y);
    EXPECT_LE((i64)e.x - x, (i64)dx) << c.latitude;
  }
  // The dx at the reference's own latitude misses that point at 65 degrees
  // north and 300 miles, which is why the poleward edge decides.
  i32 y65 = kWorldOriginY + 65000000, x0 = kWorldOriginX;
  WPoint e = EasternmostWithin(300, 0.999, x0, y65);
  EXPECT_GT((i64)e.x - x0, (i64)DistanceToWorldDX(300, x0, y65));
  // A box that reaches the pole has no east-west limit.
  EXPECT_EQ(DistanceToWorldDXPoleward(300, x0, kWorldOriginY + 89000000), kWorldMaxX);
  EXPECT_EQ(DistanceToWorldDXPoleward(300, x0, kWorldOriginY - 89000000), kWorldMaxX);
  EXPECT_EQ(DistanceToWorldDXPoleward(0, x0, y65), 0);
}
