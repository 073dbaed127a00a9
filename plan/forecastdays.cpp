#include "plan/forecastdays.h"

#include <algorithm>
#include <cmath>

#include "plan/moonwindows.h"
#include "sky/ephemeris.h"
#include "sky/windows.h"

namespace lunaplan {

std::vector<ForecastDay> forecastDays(
    UtcMinute now, int days, const std::optional<std::pair<StationPosition, StationPosition>>& pair,
    const sky::HorizonMask& horizonA, const sky::HorizonMask& horizonB) {
  const UtcMinute first = dayStartOf(now);
  const UtcMinute end = first + static_cast<UtcMinute>(days) * kMinutesPerDay;
  std::vector<ForecastDay> out;
  for (UtcMinute m = first; m < end; m += kMinutesPerDay) {
    ForecastDay d;
    d.start = m;
    d.moon = sky::moonSky(sky::utcFromMinutes(m));
    out.push_back(d);
  }
  if (!pair) return out;
  const sky::MoonEphemeris ephemeris(sky::utcFromMinutes(first), sky::utcFromMinutes(end));
  const sky::WindowStation a{skyStation(pair->first), {0, 90, horizonA}};
  const sky::WindowStation b{skyStation(pair->second), {0, 90, horizonB}};
  for (ForecastDay& d : out) {
    sky::WindowPeriod period;
    period.from = sky::utcFromMinutes(d.start);
    period.until = sky::utcFromMinutes(d.start + kMinutesPerDay);
    for (const sky::CommonWindow& w : sky::findCommonWindows(ephemeris, a, b, period)) {
      d.windowMinutes +=
          static_cast<int>(std::lround((w.end.unixSeconds - w.start.unixSeconds) / 60.0));
      d.highest = std::max(d.highest.value_or(w.highestDeg), w.highestDeg);
    }
  }
  return out;
}

}  // namespace lunaplan
