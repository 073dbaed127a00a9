// The Moon and the Sun seen from the centre of the Earth against libnova's precise theories
// (ELP 2000-82B for the Moon, VSOP 87 for the Sun) over 2000-2100. The bounds leave a margin
// over the differences measured, far inside what the 10-degree warnings need; a wrong frame
// (J2000 for of-date, a lost nutation) or a sign gives tenths of a degree or more.
#include "sky/moonsky.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>
#include <libnova/nutation.h>
#include <libnova/solar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "precise.h"
#include "sky/moondata.h"

namespace lunaplan::sky {
namespace {

constexpr double kJ2000 = 2451545.0;

// Angle between two directions given as right ascension and declination, degrees.
double separation(double ra1, double dec1, double ra2, double dec2) {
  return eraSeps(ra1 * ERFA_DD2R, dec1 * ERFA_DD2R, ra2 * ERFA_DD2R, dec2 * ERFA_DD2R) * ERFA_DR2D;
}

// Instants of Terrestrial Time spread over 2000-2100, as Julian day offsets from J2000.
std::vector<double> instants() {
  std::vector<double> out;
  unsigned state = 20261220u;
  for (int i = 0; i < 200; ++i) {
    state = state * 1103515245u + 12345u;
    out.push_back((state >> 8) / double(1u << 24) * 36525.0);
  }
  return out;
}

// The geocentric Moon of ELP 2000-82B (mean ecliptic and equinox of J2000), turned to the
// equator of J2000 and then to the true equator and equinox of date by libnova's precession
// and nutation (to first order): right ascension and declination in degrees, distance in km.
struct Reference {
  double j2000[3];  // unit vector, equator of J2000
  double raDeg, decDeg, distanceKm;
};
Reference referenceMoon(double jde) {
  ln_rect_posn ecl;
  ln_get_lunar_geo_posn(jde, &ecl, 0);
  const double eps0 = 23.4392911 * ERFA_DD2R;
  double v[3] = {ecl.X, ecl.Y * std::cos(eps0) - ecl.Z * std::sin(eps0),
                 ecl.Y * std::sin(eps0) + ecl.Z * std::cos(eps0)};
  Reference r{};
  eraPn(v, &r.distanceKm, r.j2000);
  double ra = 0, dec = 0;
  eraC2s(r.j2000, &ra, &dec);
  ln_equ_posn j2000{ra * ERFA_DR2D, dec * ERFA_DR2D}, mean{};
  ln_get_equ_prec(&j2000, jde, &mean);
  ln_nutation nut;
  ln_get_nutation(jde, &nut);
  const double a = mean.ra * ERFA_DD2R, d = mean.dec * ERFA_DD2R;
  const double e = (nut.ecliptic + nut.obliquity) * ERFA_DD2R;
  const double dpsi = nut.longitude * ERFA_DD2R, deps = nut.obliquity * ERFA_DD2R;
  r.raDeg = (a + (std::cos(e) + std::sin(e) * std::sin(a) * std::tan(d)) * dpsi -
             std::cos(a) * std::tan(d) * deps) *
            ERFA_DR2D;
  r.decDeg = (d + std::sin(e) * std::cos(a) * dpsi + std::sin(a) * deps) * ERFA_DR2D;
  return r;
}

TEST(MoonSky, MoonAgreesWithThePreciseTheory) {
  double worstDirection = 0, worstDistance = 0;
  for (double d : instants()) {
    MoonSky m = moonSky(kJ2000, d);
    Reference r = referenceMoon(kJ2000 + d);
    worstDirection = std::max(worstDirection, separation(m.raDeg, m.decDeg, r.raDeg, r.decDeg));
    worstDistance = std::max(worstDistance, std::fabs(m.distanceKm - r.distanceKm));
    EXPECT_NEAR(m.distanceLossDb, 40 * std::log10(m.distanceKm / 356400.0), 1e-9);
    ASSERT_GE(m.raDeg, 0.0);
    ASSERT_LT(m.raDeg, 360.0);
  }
  EXPECT_LT(worstDirection, 0.01);
  EXPECT_LT(worstDistance, 15.0);
}

TEST(MoonSky, SunAgreesWithThePreciseTheoryLessTheAberration) {
  // libnova's geometric Sun (VSOP 87, mean ecliptic and equinox of J2000) against the
  // apparent one: they stand apart by the annual aberration, 20.5 arcseconds.
  for (double d : instants()) {
    ln_helio_posn h{};
    ln_get_solar_geom_coords(kJ2000 + d, &h);
    const double eps0 = 23.4392911 * ERFA_DD2R, l = h.L * ERFA_DD2R, b = h.B * ERFA_DD2R;
    const double x = std::cos(b) * std::cos(l), y = std::cos(b) * std::sin(l), z = std::sin(b);
    double geometric[3] = {x, y * std::cos(eps0) - z * std::sin(eps0),
                           y * std::sin(eps0) + z * std::cos(eps0)};
    std::array<double, 3> apparent = sunDirection(kJ2000, d);
    EXPECT_NEAR(eraSepp(geometric, apparent.data()) * ERFA_DR2D * 3600, 20.5, 0.6) << d;
  }
}

TEST(MoonSky, SunSeparationIsTheAngleBetweenMoonAndSun) {
  for (double d : instants()) {
    std::array<double, 3> sun = sunDirection(kJ2000, d);
    EXPECT_NEAR(moonSky(kJ2000, d).sunSeparationDeg,
                eraSepp(referenceMoon(kJ2000 + d).j2000, sun.data()) * ERFA_DR2D, 0.01);
  }
}

TEST(MoonSky, NewMoonIsCloseToTheSunAndTheGalacticCentreIsWhereItIs) {
  // New Moon of 2026-12-09 about 00:52 UTC (TT 69 s later): the Sun stands within a few
  // degrees; a fortnight later, at full Moon, on the far side of the sky.
  const double newMoon = 2461383.5 + (52 + 69 / 60.0) / 1440.0 - kJ2000;
  MoonSky atNew = moonSky(kJ2000, newMoon);
  EXPECT_LT(atNew.sunSeparationDeg, 10.0);
  EXPECT_GT(moonSky(kJ2000, newMoon + 14.8).sunSeparationDeg, 170.0);
  // The separation from the galactic centre is the angle to RA 266.4, Dec -29.0 (J2000).
  for (double d : instants()) {
    MoonSky m = moonSky(kJ2000, d);
    double centre[3];
    eraS2c(266.4 * ERFA_DD2R, -29.0 * ERFA_DD2R, centre);
    EXPECT_NEAR(m.galacticCentreSeparationDeg,
                eraSepp(referenceMoon(kJ2000 + d).j2000, centre) * ERFA_DR2D, 0.01);
  }
}

TEST(MoonData, DopplerAt10GHzAgreesWithThePreciseRangeRate) {
  // The self echo at 10 368 MHz is 69 Hz per m/s of range rate: the 0.1 m/s of the Moon's
  // range rate are 7 Hz. Measured over these cases: 3.6 Hz at worst (0.05 m/s).
  const Station stations[] = {
      {41.71, -72.73, 0}, {-33.92, 18.42, 0}, {0.2, 100.0, 0}, {82.5, -62.35, 0}};
  const double f = 10368;
  double worstHz = 0, worstPathHz = 0;
  for (double d : instants()) {
    const double jd = kJ2000 + std::floor(d * 1440) / 1440;
    const UtcInstant t{(jd - 2440587.5) * 86400};
    const moon::PreciseGeocentric before = moon::preciseGeocentric(jd - 5 / 86400.0);
    const moon::PreciseGeocentric after = moon::preciseGeocentric(jd + 5 / 86400.0);
    for (std::size_t i = 0; i + 1 < std::size(stations); i += 2) {
      MoonData m = moonData(t, f, stations[i], stations[i + 1]);
      moon::PreciseTopocentric a = moon::preciseTopocentric(before, after, stations[i].latitudeDeg,
                                                            stations[i].longitudeEastDeg, 0);
      moon::PreciseTopocentric b = moon::preciseTopocentric(
          before, after, stations[i + 1].latitudeDeg, stations[i + 1].longitudeEastDeg, 0);
      const double c = 299792458.0;
      worstHz =
          std::max(worstHz, std::fabs(*m.a->selfEchoDopplerHz + 2 * f * 1e6 * a.rangeRateMs / c));
      worstHz =
          std::max(worstHz, std::fabs(*m.b->selfEchoDopplerHz + 2 * f * 1e6 * b.rangeRateMs / c));
      worstPathHz = std::max(worstPathHz, std::fabs(*m.pair->dopplerAToBHz +
                                                    f * 1e6 * (a.rangeRateMs + b.rangeRateMs) / c));
    }
  }
  EXPECT_LT(worstHz, 7.0);
  EXPECT_LT(worstPathHz, 7.0);
  std::printf("worst Doppler difference at 10368 MHz: self echo %.2f Hz, path %.2f Hz\n", worstHz,
              worstPathHz);
}

}  // namespace
}  // namespace lunaplan::sky
