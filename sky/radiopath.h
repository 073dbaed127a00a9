// The arithmetic of an EME path that needs no ephemeris: Doppler from range rates, the path
// loss against the Moon at perigee, the spatial polarisation of a station's antenna as seen
// on the Moon and the loss of two stations' polarisations that do not line up. Pure
// functions; angles in degrees, frequencies in MHz, range rates in metres per second.
#pragma once

namespace lunaplan::sky {

inline constexpr double kSpeedOfLightMs = 299792458.0;
// The Moon's distance at a close perigee, the reference of the path loss.
inline constexpr double kPerigeeKm = 356903.0;
// The mismatch loss is capped here (25 dB): no real antenna is purer than that.
inline constexpr double kMismatchFloor = 0.0562;

// The shift of a signal between the Moon and a station whose distance to the Moon changes by
// rangeRateMs (positive when it grows): -f * v / c.
double oneWayDopplerHz(double freqMhz, double rangeRateMs);
// A station's own echo: the shift of both ways, twice the one-way shift.
double selfEchoDopplerHz(double freqMhz, double rangeRateMs);
// The shift of a signal sent from one station and heard at the other: the sum of both
// stations' one-way shifts (to first order the same in both directions).
double pathDopplerHz(double freqMhz, double rangeRateFromMs, double rangeRateToMs);

// How much weaker the echo is than with the Moon at perigee: 40 * log10(d / 356 903 km).
double pathLossDb(double distanceKm);

// The angle of a station's horizontal polarisation as seen on the Moon, the parallactic angle
// atan2(cos(lat) sin(az), sin(lat) cos(el) - cos(lat) cos(az) sin(el)): latitude north,
// azimuth from north through east, elevation of the Moon; -180 to 180.
double polarisationAngleDeg(double latitudeDeg, double azimuthDeg, double elevationDeg);
// The angle between two stations' linear polarisations, A's angle less B's folded into
// -90 (included) to 90 (excluded): a linear polarisation turned by 180 degrees is the same.
double polarisationOffsetDeg(double angleADeg, double angleBDeg);
// The loss of a linear polarisation received by an antenna turned by the offset:
// -20 * log10(|cos(offset)|), at most 25 dB (kMismatchFloor).
double mismatchLossDb(double offsetDeg);

}  // namespace lunaplan::sky
