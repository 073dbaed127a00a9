// The libration spread against an independent computation: the line of sight's rotation taken
// by finite differences of libnova's Moon (ELP 2000-82B) from the station, with the Moon's own
// rotation of the definition taken off.
#include <gtest/gtest.h>

#include <cmath>

#include "precise.h"
#include "sky/moonposition.h"
#include "sky/pathquality.h"

namespace lunaplan::sky {
namespace {

constexpr double kRad = M_PI / 180;

using moon::PreciseVector;

// The station-to-Moon vector (km) in the mean equator and equinox of J2000 at a UTC Julian
// date: the Moon of ELP 2000-82B, the station turned by the apparent sidereal time and
// precessed back from the date.
Vector3 lineOfSight(double jdUtc, double latitudeDeg, double eastLongitudeDeg) {
  const double jde = jdUtc + (moon::taiMinusUtc(jdUtc) + 32.184) / 86400;
  ln_rect_posn ecl;
  ln_get_lunar_geo_posn(jde, &ecl, 0);
  const double eps0 = 23.4392911 * kRad;
  const Vector3 m{ecl.X, ecl.Y * std::cos(eps0) - ecl.Z * std::sin(eps0),
                  ecl.Y * std::sin(eps0) + ecl.Z * std::cos(eps0)};
  const double f = 1 / 298.257223563, e2 = f * (2 - f), aKm = 6378.137;
  const double lat = latitudeDeg * kRad;
  const double n = aKm / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
  const double theta = ln_get_apparent_sidereal_time(jdUtc) * 15 * kRad + eastLongitudeDeg * kRad;
  const double sx = n * std::cos(lat) * std::cos(theta), sy = n * std::cos(lat) * std::sin(theta),
               sz = n * (1 - e2) * std::sin(lat);
  const double s = std::sqrt(sx * sx + sy * sy + sz * sz);
  ln_equ_posn ofDate{std::atan2(sy, sx) / kRad, std::asin(sz / s) / kRad}, j2000;
  ln_get_equ_prec2(&ofDate, jde, JD2000, &j2000);
  const double ra = j2000.ra * kRad, dec = j2000.dec * kRad;
  return {m[0] - s * std::cos(dec) * std::cos(ra), m[1] - s * std::cos(dec) * std::sin(ra),
          m[2] - s * std::sin(dec)};
}

Vector3 unit(const Vector3& v) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / n, v[1] / n, v[2] / n};
}

// The apparent rotation (rad/s): u x du/dt from the line of sight 10 s before and after, less
// the Moon's own rotation; and the line of sight itself.
struct Rotation {
  Vector3 omega, los;
};

Rotation rotationSeen(double jdUtc, double latitudeDeg, double eastLongitudeDeg) {
  const double h = 10.0;
  const Vector3 u = unit(lineOfSight(jdUtc, latitudeDeg, eastLongitudeDeg));
  const Vector3 a = unit(lineOfSight(jdUtc - h / 86400, latitudeDeg, eastLongitudeDeg));
  const Vector3 b = unit(lineOfSight(jdUtc + h / 86400, latitudeDeg, eastLongitudeDeg));
  const Vector3 du{(b[0] - a[0]) / (2 * h), (b[1] - a[1]) / (2 * h), (b[2] - a[2]) / (2 * h)};
  const Vector3 own = moonRotationRadS();
  return {{u[1] * du[2] - u[2] * du[1] - own[0], u[2] * du[0] - u[0] * du[2] - own[1],
           u[0] * du[1] - u[1] * du[0] - own[2]},
          u};
}

double spreadOf(double freqMhz, const Vector3& omega, const Vector3& los, double factor) {
  const Vector3 p = perpendicularTo(omega, los);
  return factor * kMoonRadiusKm * 1000 * freqMhz * 1e6 *
         std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) / 299792458.0;
}

struct Place {
  double lat, lonEast;
};

TEST(LibrationSpread, MatchesTheLineOfSightRotationOfAnIndependentMoon) {
  const Place places[] = {{41.71, -72.73}, {-33.87, 151.21}, {52.0, 5.0}, {64.1, -21.9}};
  const double starts[] = {1798070400, 1800000000, 1803456789, 1830000000};  // 2026 to 2027
  int checked = 0;
  for (double unixSeconds : starts) {
    for (int hour = 0; hour < 24; hour += 6) {
      const double t = unixSeconds + hour * 3600.0;
      const double jd = 2440587.5 + t / 86400;
      const GeocentricMoon moon = geocentricMoon(UtcInstant{t});
      for (const Place& a : places) {
        const Site siteA = siteOf({a.lat, a.lonEast, 0});
        const Rotation ra = rotationSeen(jd, a.lat, a.lonEast);
        for (double f : {144.0, 1296.0, 10368.0}) {
          const double expected = spreadOf(f, ra.omega, ra.los, 4);
          const double got = *ownEchoFigures(moon, siteA, f).spreadHz;
          EXPECT_NEAR(got, expected, std::max(0.05 * expected, 0.05))
              << a.lat << " " << a.lonEast << " at " << t << ", " << f << " MHz";
          ++checked;
        }
        const Place& b = places[(&a - places + 1) % 4];
        const Rotation rb = rotationSeen(jd, b.lat, b.lonEast);
        const Vector3 mean =
            unit({ra.los[0] + rb.los[0], ra.los[1] + rb.los[1], ra.los[2] + rb.los[2]});
        const Vector3 sum{ra.omega[0] + rb.omega[0], ra.omega[1] + rb.omega[1],
                          ra.omega[2] + rb.omega[2]};
        const double expected = spreadOf(1296, sum, mean, 2);
        const double got =
            *pathFigures(moon, siteA, siteOf({b.lat, b.lonEast, 0}), 1296.0).spreadHz;
        EXPECT_NEAR(got, expected, std::max(0.05 * expected, 0.05)) << "pair at " << t;
      }
    }
  }
  EXPECT_EQ(checked, 4 * 4 * 4 * 3);
}

}  // namespace
}  // namespace lunaplan::sky
