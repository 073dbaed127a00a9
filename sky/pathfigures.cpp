/*
 * Turns distances, frequencies and Moon states into decibels, hertz and seconds. The spread
 * functions build on one chain: a state gives the apparent rotation and the line of sight, and the
 * part of the rotation across that line sets the spread.
 */
#include "sky/pathfigures.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "sky/radiopath.h"

namespace lunaplan::sky {

namespace {

double dot(const Vector3& a, const Vector3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double norm(const Vector3& a) {
  return std::sqrt(dot(a, a));
}

Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The spread of a rotation seen along a line of sight: 2 R f |Omega perp| / c.
double spreadHz(double freqMhz, const Vector3& rotation, const Vector3& lineOfSight) {
  const double radiusM = kMoonRadiusKm * 1000.0;
  return 2 * radiusM * freqMhz * 1e6 * norm(perpendicularTo(rotation, lineOfSight)) /
         kSpeedOfLightMs;
}

}  // namespace

// Frequency and distances must be above zero. At 1296 MHz the wavelength is about 0.2313 m.
double pathLossDb(double freqMhz, double distanceAKm, double distanceBKm) {
  const double lambdaM = kSpeedOfLightMs / (freqMhz * 1e6);
  const double da = distanceAKm * 1000.0, db = distanceBKm * 1000.0;
  const double radiusM = kMoonRadiusKm * 1000.0;
  const double fourPi = 4 * ERFA_DPI;
  return 10 * std::log10(
                  fourPi * fourPi * fourPi * da * da * db * db /
                  (lambdaM * lambdaM * kMoonReflectionCoefficient * ERFA_DPI * radiusM * radiusM));
}

// With 384,400 km both ways each term is about 0.66 dB, together 1.31 dB.
double distanceLossDb(double distanceAKm, double distanceBKm) {
  return 20 * std::log10(distanceAKm / kDistanceReferenceKm) +
         20 * std::log10(distanceBKm / kDistanceReferenceKm);
}

// With a sky of 160 K, a reference of 40 K and a receiver of 80 K the ratio is 240 / 120, which
// adds 3.01 dB to the distance term.
double degradationDb(double skyK, double referenceSkyK, double receiverK, double distanceLossDb) {
  return 10 * std::log10((skyK + receiverK) / (referenceSkyK + receiverK)) + distanceLossDb;
}

// Over 384,400 km both ways this is about 2.56 s.
double echoDelayS(double distanceAKm, double distanceBKm) {
  return (distanceAKm + distanceBKm) * 1000.0 / kSpeedOfLightMs;
}

Vector3 moonRotationRadS() {
  Vector3 pole;
  eraS2c(kMoonPoleRaDeg * ERFA_DD2R, kMoonPoleDecDeg * ERFA_DD2R, pole.data());
  // About 2.66e-6 rad/s.
  const double rate = ERFA_D2PI / (kMoonRotationDays * ERFA_DAYSEC);
  return {rate * pole[0], rate * pole[1], rate * pole[2]};
}

// The position must not be zero. Kilometres cancel in the quotient, leaving rad/s.
Vector3 apparentRotationRadS(const MoonState& state) {
  const Vector3& r = state.positionKm;
  const Vector3 turn = cross(r, state.velocityKmS);
  const double r2 = dot(r, r);
  const Vector3 own = moonRotationRadS();
  return {turn[0] / r2 - own[0], turn[1] / r2 - own[1], turn[2] / r2 - own[2]};
}

// The second vector must have length one, or the part removed is scaled wrongly.
Vector3 perpendicularTo(const Vector3& v, const Vector3& unit) {
  const double along = dot(v, unit);
  return {v[0] - along * unit[0], v[1] - along * unit[1], v[2] - along * unit[2]};
}

double ownEchoSpreadHz(double freqMhz, const MoonState& state) {
  // Both ways: the same rotation twice.
  return 2 * spreadHz(freqMhz, apparentRotationRadS(state), directionOf(state));
}

// With both states equal the rotations add to twice one and the mean is the common direction, so
// the result matches ownEchoSpreadHz.
double pathSpreadHz(double freqMhz, const MoonState& a, const MoonState& b) {
  const Vector3 ra = apparentRotationRadS(a), rb = apparentRotationRadS(b);
  const Vector3 ua = directionOf(a), ub = directionOf(b);
  Vector3 mean = {ua[0] + ub[0], ua[1] + ub[1], ua[2] + ub[2]};
  const double n = norm(mean);
  // Scaled to length one, as perpendicularTo requires; the two directions must not cancel.
  for (double& m : mean) m /= n;
  return spreadHz(freqMhz, {ra[0] + rb[0], ra[1] + rb[1], ra[2] + rb[2]}, mean);
}

double noiseWarningDeg(std::optional<double> beamDeg) {
  return beamDeg ? 2 * *beamDeg : kNoiseWarningNoBeamDeg;
}

}  // namespace lunaplan::sky
