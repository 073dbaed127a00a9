#include "plan/forecastdays.h"

#include <algorithm>
#include <cmath>

#include "plan/moonwindows.h"
#include "plan/slots.h"
#include "sky/ephemeris.h"
#include "sky/sunephemeris.h"
#include "sky/windows.h"

namespace lunaplan {

namespace {

sky::UtcInstant instantOf(UtcMinute m) {
  return sky::utcFromMinutes(m);
}

// The pair's path through one period: the Moon of the ephemeris seen from both stations.
struct PairPath {
  const sky::MoonEphemeris& ephemeris;
  sky::Site a, b;
  const sky::SkyConditions& sky;

  sky::EchoFigures figures(UtcMinute m) const {
    return sky::pathFigures(ephemeris.at(instantOf(m)), a, b, sky);
  }
  // The distance term alone (the distances from the stations, of date: no turn into the GCRS,
  // no spread, no loss at a frequency), for the many samples of the estimate.
  double distanceLossDb(UtcMinute m) const {
    const sky::GeocentricMoon moon = ephemeris.at(instantOf(m));
    return sky::distanceLossDb(distanceKm(sky::moonFromSiteVectors(moon, a)),
                               distanceKm(sky::moonFromSiteVectors(moon, b)));
  }
  static double distanceKm(const sky::MoonFromSiteVectors& v) {
    const double* p = v.positionKm;
    return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  }
};

// The minute of the lowest estimate of a window, the estimate, and the path's degradation
// there when the minute is one at which the sky was taken (so it needs no computing again).
struct LowestEstimate {
  UtcMinute minute = 0;
  double estimateDb = 0;
  std::optional<double> degradationDb;
};

// The lowest degradation in the minutes first to last, estimated: the distance term at every
// sample, the sky (the costly part, and the slow one) at a few instants and on a straight line
// in time between them.
LowestEstimate lowestEstimate(const PairPath& path, UtcMinute first, UtcMinute last) {
  const UtcMinute span = last - first;
  const UtcMinute pieces =
      std::max<UtcMinute>(1, (span + kSkySampleMinutes - 1) / kSkySampleMinutes);
  std::vector<UtcMinute> knots;
  std::vector<double> skyK, degradationDb;
  for (UtcMinute i = 0; i <= pieces; ++i) {
    knots.push_back(first + span * i / pieces);
    const sky::EchoFigures f = path.figures(knots.back());
    skyK.push_back(*f.skyTempK);
    degradationDb.push_back(*f.degradationDb);
  }
  auto skyAt = [&](UtcMinute m) {
    std::size_t k = 1;
    while (k + 1 < knots.size() && knots[k] < m) ++k;
    const UtcMinute k0 = knots[k - 1], k1 = knots[k];
    if (k1 == k0) return skyK[k];
    return skyK[k - 1] +
           (skyK[k] - skyK[k - 1]) * static_cast<double>(m - k0) / static_cast<double>(k1 - k0);
  };
  auto estimate = [&](UtcMinute m) {
    return sky::degradationDb(skyAt(m), path.sky.referenceSkyK(), path.sky.receiverK(),
                              path.distanceLossDb(m));
  };
  std::pair<UtcMinute, double> best{first, estimate(first)};
  auto consider = [&](UtcMinute m) {
    const double e = estimate(m);
    if (e < best.second) best = {m, e};
  };
  for (UtcMinute m = nextOnGrid(first + 1, kDegradationSampleMinutes); m < last;
       m += kDegradationSampleMinutes)
    consider(m);
  consider(last);
  const UtcMinute around = best.first;
  for (UtcMinute m = std::max(first, around - kDegradationSampleMinutes + 1);
       m <= std::min(last, around + kDegradationSampleMinutes - 1); ++m) {
    consider(m);
  }
  LowestEstimate out{best.first, best.second, std::nullopt};
  for (std::size_t k = 0; k < knots.size(); ++k) {
    if (knots[k] == best.first) out.degradationDb = degradationDb[k];
  }
  return out;
}

}  // namespace

std::vector<ForecastDay> forecastDays(
    UtcMinute now, int days, const std::optional<std::pair<StationPosition, StationPosition>>& pair,
    const sky::SkyConditions& sky, const sky::HorizonMask& horizonA,
    const sky::HorizonMask& horizonB) {
  const UtcMinute first = dayStartOf(now);
  const UtcMinute end = first + static_cast<UtcMinute>(days) * kMinutesPerDay;
  // One Moon and one Sun for all the days.
  const sky::MoonEphemeris ephemeris(instantOf(first), instantOf(end));
  const sky::SunEphemeris sun(instantOf(first), instantOf(end));
  const double warningDeg = sky::noiseWarningDeg(sky.beamDeg());
  std::vector<ForecastDay> out;
  for (UtcMinute m = first; m < end; m += kMinutesPerDay) {
    ForecastDay d;
    d.start = m;
    d.moon = sky::moonSky(ephemeris.at(instantOf(m)), sun);
    d.figures = sky::geocentricFigures(ephemeris.at(instantOf(m)), sky);
    d.sunNoise = d.moon.sunSeparationDeg < warningDeg;
    out.push_back(d);
  }
  if (pair) {
    const sky::WindowStation a{skyStation(pair->first), {0, 90, horizonA}};
    const sky::WindowStation b{skyStation(pair->second), {0, 90, horizonB}};
    const PairPath path{ephemeris, sky::siteOf(a.station), sky::siteOf(b.station), sky};
    for (ForecastDay& d : out) {
      sky::WindowPeriod period;
      period.from = instantOf(d.start);
      period.until = instantOf(d.start + kMinutesPerDay);
      std::optional<LowestEstimate> lowest;
      for (const sky::CommonWindow& w : sky::findCommonWindows(ephemeris, a, b, period)) {
        const auto from = static_cast<UtcMinute>(std::llround(w.start.unixSeconds / 60));
        const auto until = static_cast<UtcMinute>(std::llround(w.end.unixSeconds / 60));
        d.windowMinutes += static_cast<int>(until - from);
        d.highest = std::max(d.highest.value_or(w.highestDeg), w.highestDeg);
        if (until <= from) continue;
        const LowestEstimate l = lowestEstimate(path, from, until - 1);
        if (!lowest || l.estimateDb < lowest->estimateDb) lowest = l;
      }
      if (lowest) {
        d.bestAt = lowest->minute;
        d.bestDegradationDb = lowest->degradationDb ? lowest->degradationDb
                                                    : path.figures(lowest->minute).degradationDb;
      }
    }
  }
  markBestDays(out, pair.has_value());
  return out;
}

void markBestDays(std::vector<ForecastDay>& days, bool pair) {
  // Of three days or fewer every one would be among the best.
  if (days.size() <= static_cast<std::size_t>(kBestDays)) return;
  std::vector<std::pair<long long, std::size_t>> ranked;  // centi-dB as shown, day
  for (std::size_t i = 0; i < days.size(); ++i) {
    const ForecastDay& d = days[i];
    const std::optional<double> db = pair ? d.bestDegradationDb : d.figures.degradationDb;
    if (d.sunNoise || !db) continue;
    ranked.push_back({std::llround(*db * 100), i});
  }
  std::sort(ranked.begin(), ranked.end());
  for (std::size_t k = 0; k < ranked.size() && k < static_cast<std::size_t>(kBestDays); ++k) {
    days[ranked[k].second].bestDay = true;
  }
}

}  // namespace lunaplan
