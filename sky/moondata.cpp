/*
 * Gathers the figures of one instant for zero, one or two stations. moonData computes the
 * geocentric Moon and the Sun's direction once and passes the same pair to the stations and the
 * noise checks, so the figures belong together. The station results come first, because the pair's
 * Doppler and polarisation offset are taken from them. The moonSky functions give the view from
 * the Earth's centre, either from a time or from a Moon already computed.
 */
#include "sky/moondata.h"

#include <erfa.h>
#include <erfam.h>

#include "sky/pathfigures.h"
#include "sky/radiopath.h"

namespace lunaplan::sky {

namespace {

// The beam the noise warnings reach two widths of: the sky conditions', else the default of
// the frequency; none without a frequency.
std::optional<double> warningBeamDeg(std::optional<double> freqMhz, const SkyConditions* sky) {
  // The conditions win over the frequency when both are given, since their beam may differ from
  // the frequency's default.
  if (sky) return sky->beamDeg();
  if (freqMhz) return defaultBeamDeg(*freqMhz);
  return std::nullopt;
}

// The Doppler uses freqMhz while the echo figures use the frequency held by the sky conditions, so
// a caller that passes both must pass the same frequency.
StationMoonData stationData(const GeocentricMoon& g, const Station& s,
                            std::optional<double> freqMhz, const SkyConditions* sky,
                            const std::array<double, 3>& sun) {
  StationMoonData d;
  const Site site = siteOf(s);
  d.moon = moonFromSite(g, site);
  d.polarisationDeg = polarisationAngleDeg(s.latitudeDeg, d.moon.azimuthDeg, d.moon.elevationDeg);
  if (freqMhz) d.selfEchoDopplerHz = echoDopplerHz(*freqMhz * 1e6, d.moon.rangeRateMs);
  d.echo = sky ? ownEchoFigures(g, site, *sky) : ownEchoFigures(g, site, freqMhz);
  d.noise = noiseSources(g, &site, warningBeamDeg(freqMhz, sky), sun);
  return d;
}

}  // namespace

MoonSky moonSky(UtcInstant t) {
  const JulianDate tt = timeScales(t).tt;
  return moonSky(tt.jd1, tt.jd2);
}

// Takes the Moon from a state already computed, whose position is of date, so right ascension and
// declination are read from it directly.
MoonSky moonSky(const GeocentricMoon& moon, const SunEphemeris& sun) {
  double distanceKm = 0, ofDate[3];
  // ERFA's C functions take non-const arrays, hence the copies here and below.
  double position[3] = {moon.positionKm[0], moon.positionKm[1], moon.positionKm[2]};
  eraPn(position, &distanceKm, ofDate);
  MoonSky out;
  out.distanceKm = distanceKm;
  out.distanceLossDb = distanceLossDb(distanceKm, distanceKm);
  double ra = 0, dec = 0;
  eraC2s(ofDate, &ra, &dec);
  out.raDeg = eraAnp(ra) * ERFA_DR2D;
  out.decDeg = dec * ERFA_DR2D;
  // The separations in the GCRS, where the Sun and the galactic centre are given.
  double toDate[3][3], gcrs[3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) toDate[i][j] = moon.gcrsToDate[i][j];
  }
  // The matrix is a rotation, so its transpose undoes it.
  eraTrxp(toDate, ofDate, gcrs);
  std::array<double, 3> toSun = sun.direction(moon.time.tt);
  out.sunSeparationDeg = eraSepp(gcrs, toSun.data()) * ERFA_DR2D;
  double centre[3];
  eraS2c(kGalacticCentreRaDeg * ERFA_DD2R, kGalacticCentreDecDeg * ERFA_DD2R, centre);
  out.galacticCentreSeparationDeg = eraSepp(gcrs, centre) * ERFA_DR2D;
  return out;
}

MoonData moonData(UtcInstant t, std::optional<double> freqMhz, const std::optional<Station>& a,
                  const std::optional<Station>& b, const SkyConditions* sky) {
  MoonData out;
  const GeocentricMoon g = geocentricMoon(t);
  // One Sun for all: the Earth's orbit is the costliest part of an instant.
  const std::array<double, 3> sun = sunDirection(g.time.tt.jd1, g.time.tt.jd2);
  out.moon = moonSky(g.time.tt.jd1, g.time.tt.jd2, sun);
  if (a) out.a = stationData(g, *a, freqMhz, sky, sun);
  if (b) out.b = stationData(g, *b, freqMhz, sky, sun);
  // The pair needs both stations; otherwise it stays empty.
  if (out.a && out.b) {
    PairMoonData p;
    const double rateA = out.a->moon.rangeRateMs, rateB = out.b->moon.rangeRateMs;
    if (freqMhz) {
      p.dopplerAToBHz = pathDopplerHz(*freqMhz * 1e6, rateA, rateB);
      // The way back swaps the two range rates and keeps the frequency.
      p.dopplerBToAHz = pathDopplerHz(*freqMhz * 1e6, rateB, rateA);
    }
    p.polarisationOffsetDeg = polarisationOffsetDeg(out.a->polarisationDeg, out.b->polarisationDeg);
    p.mismatchLossDb = mismatchLossDb(p.polarisationOffsetDeg);
    const Site siteA = siteOf(*a), siteB = siteOf(*b);
    p.path = sky ? pathFigures(g, siteA, siteB, *sky) : pathFigures(g, siteA, siteB, freqMhz);
    out.pair = p;
  }
  out.noiseWarningDeg = noiseWarningDeg(warningBeamDeg(freqMhz, sky));
  if (!out.a && !out.b) {
    // The null site asks for the view from the Earth's centre.
    const NoiseSources centre = noiseSources(g, nullptr, warningBeamDeg(freqMhz, sky), sun);
    out.sunNoise = centre.sunClose();
    out.galacticCentreNoise = centre.galacticCentreClose();
  }
  for (const std::optional<StationMoonData>* s : {&out.a, &out.b}) {
    if (!*s) continue;
    // One station with a source in reach is enough to raise the warning.
    out.sunNoise = out.sunNoise || (*s)->noise.sunClose();
    out.galacticCentreNoise = out.galacticCentreNoise || (*s)->noise.galacticCentreClose();
  }
  return out;
}

}  // namespace lunaplan::sky
