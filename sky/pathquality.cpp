/*
 * Joins the path formulas with the sky map to rate an echo or a path. The public figure functions
 * turn sites into Moon states and hand them to one shared routine, which fills in what its inputs
 * allow: distance and delay without a frequency, loss and spread with one, and sky temperature and
 * degradation with sky conditions. SkyConditions prepares the map for one frequency and beam
 * beforehand, so that a lookup needs just a beam average. noiseSources works apart from these,
 * from directions alone.
 */
#include "sky/pathquality.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "sky/moonsky.h"
#include "sky/moonstate.h"

namespace lunaplan::sky {

namespace {

double distanceKm(const MoonState& s) {
  const Vector3& p = s.positionKm;
  return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
}

// The figures of a path between two observers (the same one twice for an own echo).
EchoFigures figures(const MoonState& a, const MoonState& b, bool ownEcho,
                    std::optional<double> freqMhz, const SkyConditions* sky) {
  EchoFigures f;
  const double da = distanceKm(a), db = distanceKm(b);
  f.distanceLossDb = distanceLossDb(da, db);
  f.echoDelayS = echoDelayS(da, db);
  // The conditions' own frequency replaces the argument, so loss and spread match the sky
  // temperature; callers with conditions pass no frequency.
  if (sky) freqMhz = sky->freqMhz();
  if (freqMhz) {
    f.pathLossDb = pathLossDb(*freqMhz, da, db);
    f.spreadHz = ownEcho ? ownEchoSpreadHz(*freqMhz, a) : pathSpreadHz(*freqMhz, a, b);
  }
  if (sky) {
    double skyK = sky->skyTemperatureK(directionOf(a));
    // A path takes the mean of the two skies, as each end receives under its own: 40 K and 60 K
    // give 50 K.
    if (!ownEcho) skyK = (skyK + sky->skyTemperatureK(directionOf(b))) / 2;
    f.skyTempK = skyK;
    // Uses the distance term set above, so that must be computed first.
    f.degradationDb = degradationDb(skyK, sky->referenceSkyK(), sky->receiverK(), f.distanceLossDb);
  }
  return f;
}

}  // namespace

// Gives nothing when the map has no spectrum for the frequency, so callers must check the result.
std::optional<SkyConditions> SkyConditions::make(const SkyMap& map, double freqMhz,
                                                 std::optional<double> beamDeg, double receiverK) {
  const std::optional<SkySpectrum> spectrum = map.spectrum(freqMhz);
  if (!spectrum) return std::nullopt;
  return SkyConditions(map, *spectrum, freqMhz, beamDeg ? *beamDeg : defaultBeamDeg(freqMhz),
                       receiverK);
}

// Keeps a pointer to the map, not a copy, so the map must outlive the object.
SkyConditions::SkyConditions(const SkyMap& map, const SkySpectrum& spectrum, double freqMhz,
                             double beamDeg, double receiverK)
    : map_(&map),
      spectrum_(spectrum),
      beam_(beamDeg),
      freqMhz_(freqMhz),
      receiverK_(receiverK),
      brightnessK_(pixelBrightnessK(map, spectrum)) {
  // The namespace is spelled out because the member function of the same name would hide the free
  // one. When no reference is found it stays at 0 K.
  referenceSkyK_ = sky::referenceSkyK(map, skyBand(map, beam_), freqMhz).value_or(0);
}

// The background is the same in all directions, so it can be added after the average.
double SkyConditions::skyTemperatureK(const Vector3& icrs) const {
  return beamAverage(*map_, beam_, brightnessK_, galacticFromIcrs(icrs)) + kCosmicBackgroundK;
}

EchoFigures ownEchoFigures(const GeocentricMoon& moon, const Site& site,
                           std::optional<double> freqMhz) {
  const MoonState s = moonState(moon, site);
  return figures(s, s, true, freqMhz, nullptr);
}

EchoFigures ownEchoFigures(const GeocentricMoon& moon, const Site& site, const SkyConditions& sky) {
  const MoonState s = moonState(moon, site);
  return figures(s, s, true, std::nullopt, &sky);
}

EchoFigures pathFigures(const GeocentricMoon& moon, const Site& a, const Site& b,
                        std::optional<double> freqMhz) {
  return figures(moonState(moon, a), moonState(moon, b), false, freqMhz, nullptr);
}

EchoFigures pathFigures(const GeocentricMoon& moon, const Site& a, const Site& b,
                        const SkyConditions& sky) {
  return figures(moonState(moon, a), moonState(moon, b), false, std::nullopt, &sky);
}

// Treats the Earth's centre as the one observer of its own echo, so the Earth's rotation adds
// nothing to the spread.
EchoFigures geocentricFigures(const GeocentricMoon& moon, std::optional<double> freqMhz) {
  const MoonState s = moonState(moon);
  return figures(s, s, true, freqMhz, nullptr);
}

EchoFigures geocentricFigures(const GeocentricMoon& moon, const SkyConditions& sky) {
  const MoonState s = moonState(moon);
  return figures(s, s, true, std::nullopt, &sky);
}

// Computes the Sun anew; for several sites at one instant, compute it once and use the overload
// below.
NoiseSources noiseSources(const GeocentricMoon& moon, const Site* site,
                          std::optional<double> beamDeg) {
  return noiseSources(moon, site, beamDeg, sunDirection(moon.time.tt.jd1, moon.time.tt.jd2));
}

NoiseSources noiseSources(const GeocentricMoon& moon, const Site* site,
                          std::optional<double> beamDeg, const std::array<double, 3>& sunGcrs) {
  // A null site means the Earth's centre. The Sun's direction is geocentric in either case, which
  // shifts it by under 9 arcseconds, while the Moon's place can move by about a degree between
  // stations and centre.
  const Vector3 toMoon = directionOf(site ? moonState(moon, *site) : moonState(moon));
  double m[3] = {toMoon[0], toMoon[1], toMoon[2]};
  std::array<double, 3> sun = sunGcrs;
  double centre[3];
  eraS2c(kGalacticCentreRaDeg * ERFA_DD2R, kGalacticCentreDecDeg * ERFA_DD2R, centre);
  NoiseSources n;
  n.sunSeparationDeg = eraSepp(m, sun.data()) * ERFA_DR2D;
  n.galacticCentreSeparationDeg = eraSepp(m, centre) * ERFA_DR2D;
  n.warningDeg = noiseWarningDeg(beamDeg);
  return n;
}

}  // namespace lunaplan::sky
