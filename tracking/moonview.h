// What the tracking loop needs to know of the Moon: where it stands for a station at an
// instant, and how fast its distance changes. The source is given to the loop, so the program
// passes the precise Moon and the tests a Moon of their own.
#pragma once

#include <cstdint>
#include <functional>

namespace lunaplan::tracking {

// Whole seconds since 1970-01-01 00:00:00 UTC.
using UtcSeconds = std::int64_t;

// A station on the ground: latitude north positive, longitude east positive, in degrees; the
// height above the ellipsoid in metres.
struct Site {
  double latitudeDeg = 0;
  double longitudeEastDeg = 0;
  double heightM = 0;
};

// The Moon seen from a station: azimuth from north through east and elevation, in degrees;
// the rate of change of its distance in metres per second, positive while it recedes.
struct MoonView {
  double azimuthDeg = 0;
  double elevationDeg = 0;
  double rangeRateMs = 0;
};

using MoonAt = std::function<MoonView(const Site& site, UtcSeconds when)>;

}  // namespace lunaplan::tracking
