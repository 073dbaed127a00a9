// The arithmetic of an EME path that needs no ephemeris: Doppler from range rates, the spatial
// polarisation of a station's antenna as seen on the Moon and the loss of two stations'
// polarisations that do not line up. Pure functions; angles in degrees, frequencies in Hz,
// range rates in metres per second. The losses of the path itself are in sky/pathfigures.h.
#pragma once

namespace lunaplan::sky {

inline constexpr double kSpeedOfLightMs = 299792458.0;
// The mismatch loss is capped here (25 dB): no real antenna is purer than that.
inline constexpr double kMismatchFloor = 0.0562;

// The Doppler shift of a signal by way of the Moon, for the frequency sent (Hz) and the rate
// at which the Moon's distance from a station changes (m/s, positive while it recedes). The
// one arithmetic of the shift for the Moon data, the proposals and the tracking of a radio.
//
// One leg, between a station and the Moon: -f * v / c.
double oneWayDopplerHz(double frequencyHz, double rangeRateMs);
// A station's own echo, up and down again: twice its leg.
double echoDopplerHz(double frequencyHz, double rangeRateMs);
// From one station by way of the Moon to another: the sum of both legs (to first order the
// same in both directions).
double pathDopplerHz(double frequencyHz, double fromRangeRateMs, double toRangeRateMs);

// The parallactic angle of the Moon at a station, as the astronomers count it (Meeus 14.1,
// q = atan2(sin H, tan(lat) cos(dec) - sin(dec) cos H)): the angle at the Moon from the
// direction to the celestial pole to the direction to the station's zenith, positive when the
// Moon stands west of the meridian; -180 to 180. From the horizontal coordinates it reads
// atan2(-cos(lat) sin(az), sin(lat) cos(el) - cos(lat) cos(az) sin(el)): latitude north,
// azimuth from north through east, elevation of the Moon.
double parallacticAngleDeg(double latitudeDeg, double azimuthDeg, double elevationDeg);
// An angle of a linear polarisation, which is the same turned by 180 degrees, folded into -90
// (included) to 90 (excluded).
double linearAngleDeg(double angleDeg);
// The spatial polarisation of a station's linear antenna as seen on the Moon: its parallactic
// angle folded by linearAngleDeg.
double polarisationAngleDeg(double latitudeDeg, double azimuthDeg, double elevationDeg);
// The angle between two stations' linear polarisations: A's angle less B's, folded the same.
double polarisationOffsetDeg(double angleADeg, double angleBDeg);
// The loss of a linear polarisation received by an antenna turned by the offset:
// -20 * log10(|cos(offset)|), at most 25 dB (kMismatchFloor).
double mismatchLossDb(double offsetDeg);

}  // namespace lunaplan::sky
