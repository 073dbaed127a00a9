#include "sky/moondata.h"

#include "sky/radiopath.h"

namespace lunaplan::sky {

namespace {

StationMoonData stationData(const GeocentricMoon& g, const Station& s,
                            std::optional<double> freqMhz) {
  StationMoonData d;
  d.moon = moonFromSite(g, siteOf(s));
  d.polarisationDeg = polarisationAngleDeg(s.latitudeDeg, d.moon.azimuthDeg, d.moon.elevationDeg);
  if (freqMhz) d.selfEchoDopplerHz = echoDopplerHz(*freqMhz * 1e6, d.moon.rangeRateMs);
  return d;
}

}  // namespace

MoonSky moonSky(UtcInstant t) {
  const JulianDate tt = timeScales(t).tt;
  return moonSky(tt.jd1, tt.jd2);
}

MoonData moonData(UtcInstant t, std::optional<double> freqMhz, const std::optional<Station>& a,
                  const std::optional<Station>& b) {
  MoonData out;
  const GeocentricMoon g = geocentricMoon(t);
  out.moon = moonSky(g.time.tt.jd1, g.time.tt.jd2);
  if (a) out.a = stationData(g, *a, freqMhz);
  if (b) out.b = stationData(g, *b, freqMhz);
  if (out.a && out.b) {
    PairMoonData p;
    const double rateA = out.a->moon.rangeRateMs, rateB = out.b->moon.rangeRateMs;
    if (freqMhz) {
      p.dopplerAToBHz = pathDopplerHz(*freqMhz * 1e6, rateA, rateB);
      p.dopplerBToAHz = pathDopplerHz(*freqMhz * 1e6, rateB, rateA);
    }
    p.polarisationOffsetDeg = polarisationOffsetDeg(out.a->polarisationDeg, out.b->polarisationDeg);
    p.mismatchLossDb = mismatchLossDb(p.polarisationOffsetDeg);
    out.pair = p;
  }
  return out;
}

}  // namespace lunaplan::sky
