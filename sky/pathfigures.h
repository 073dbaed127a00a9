// The figures of an EME path's quality that follow from distances, frequencies and the Moon's
// motion: the path loss of the radar equation, the distance term against a close perigee, the
// degradation against the best case, the Doppler spread of the libration and the echo delay.
// For one station's own echo both distances are the same. Pure functions; frequencies in MHz,
// distances in km (topocentric, from each station to the Moon's centre), temperatures in K.
#pragma once

#include <optional>

#include "sky/moonstate.h"
#include "sky/vector.h"

namespace lunaplan::sky {

// The Moon as a radar target: a sphere of this radius reflecting this share of the power.
inline constexpr double kMoonRadiusKm = 1737.4;
inline constexpr double kMoonReflectionCoefficient = 0.065;
// The distance the distance term counts from: a close perigee.
inline constexpr double kDistanceReferenceKm = 356400.0;
// The Moon's rotation: one turn in a sidereal month about its pole (J2000 right ascension
// and declination).
inline constexpr double kMoonRotationDays = 27.321661;
inline constexpr double kMoonPoleRaDeg = 269.9949;
inline constexpr double kMoonPoleDecDeg = 66.5392;
// The receiver noise temperature the degradation takes unless told.
inline constexpr double kDefaultReceiverK = 80.0;
// A noise source closer to the Moon than this is warned of when no beam width is known.
inline constexpr double kNoiseWarningNoBeamDeg = 10.0;

// 10 log10((4 pi)^3 dA^2 dB^2 / (lambda^2 * 0.065 * pi * R^2)): 271.2 dB at 1296 MHz over
// 384,400 km both ways.
double pathLossDb(double freqMhz, double distanceAKm, double distanceBKm);

// 20 log10(dA / d0) + 20 log10(dB / d0), d0 = 356,400 km: the path's extra loss over the Moon
// at a close perigee, negative when the Moon is closer still.
double distanceLossDb(double distanceAKm, double distanceBKm);

// 10 log10((Tsky + Tr) / (Tref + Tr)) + the distance term: how much worse the path is than
// with the coldest sky of the Moon's path at a close perigee.
double degradationDb(double skyK, double referenceSkyK, double receiverK, double distanceLossDb);

// (dA + dB) / c, seconds.
double echoDelayS(double distanceAKm, double distanceBKm);

// The Moon's own rotation, rad/s, a GCRS vector along its pole.
Vector3 moonRotationRadS();

// How the Moon's face turns as the observer sees it, rad/s, GCRS: the line of sight's
// rotation (r x v) / |r|^2 less the Moon's own rotation.
Vector3 apparentRotationRadS(const MoonState& state);

// The part of a vector perpendicular to a unit vector.
Vector3 perpendicularTo(const Vector3& v, const Vector3& unit);

// The spread of a station's own echo from limb to limb, Hz: 4 R f |Omega perp| / c.
double ownEchoSpreadHz(double freqMhz, const MoonState& state);

// The spread of the path from A to B, Hz: 2 R f |(Omega_A + Omega_B) perp| / c, perpendicular
// to the mean line of sight.
double pathSpreadHz(double freqMhz, const MoonState& a, const MoonState& b);

// How close to the Moon a noise source (the Sun, the galactic centre) is warned of: two beam
// widths, or 10 degrees without a beam.
double noiseWarningDeg(std::optional<double> beamDeg);

}  // namespace lunaplan::sky
