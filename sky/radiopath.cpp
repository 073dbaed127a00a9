/*
 * Computes Doppler shifts from range rates, all built on the one-leg shift that sets the sign, and
 * polarisation angles and losses, with an angle difference folded the same way as the angles
 * themselves.
 */
#include "sky/radiopath.h"

#include <algorithm>
#include <cmath>

namespace lunaplan::sky {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180.0;

}  // namespace

double oneWayDopplerHz(double frequencyHz, double rangeRateMs) {
  return -frequencyHz * rangeRateMs / kSpeedOfLightMs;
}

double echoDopplerHz(double frequencyHz, double rangeRateMs) {
  return 2.0 * oneWayDopplerHz(frequencyHz, rangeRateMs);
}

double pathDopplerHz(double frequencyHz, double fromRangeRateMs, double toRangeRateMs) {
  return oneWayDopplerHz(frequencyHz, fromRangeRateMs) +
         oneWayDopplerHz(frequencyHz, toRangeRateMs);
}

double parallacticAngleDeg(double latitudeDeg, double azimuthDeg, double elevationDeg) {
  const double lat = latitudeDeg * kRadians;
  const double az = azimuthDeg * kRadians;
  const double el = elevationDeg * kRadians;
  const double y = -std::cos(lat) * std::sin(az);
  const double x = std::sin(lat) * std::cos(el) - std::cos(lat) * std::cos(az) * std::sin(el);
  return std::atan2(y, x) / kRadians;
}

double linearAngleDeg(double angleDeg) {
  // fmod keeps the sign of its dividend, so a negative remainder is lifted by 180: -100 gives -10,
  // then 170, and returns 80.
  double folded = std::fmod(angleDeg + 90.0, 180.0);
  if (folded < 0) folded += 180.0;
  // A tiny negative remainder plus 180 can round to exactly 180, which would return the excluded
  // 90.
  if (folded >= 180.0) folded -= 180.0;
  return folded - 90.0;
}

double polarisationAngleDeg(double latitudeDeg, double azimuthDeg, double elevationDeg) {
  return linearAngleDeg(parallacticAngleDeg(latitudeDeg, azimuthDeg, elevationDeg));
}

double polarisationOffsetDeg(double angleADeg, double angleBDeg) {
  return linearAngleDeg(angleADeg - angleBDeg);
}

double mismatchLossDb(double offsetDeg) {
  // The floor keeps log10 away from zero near 90 degrees; an offset of 60 gives 6.02 dB.
  const double c = std::fabs(std::cos(offsetDeg * kRadians));
  return -20.0 * std::log10(std::max(c, kMismatchFloor));
}

}  // namespace lunaplan::sky
