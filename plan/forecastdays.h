// The coming days as the field's monthly tables give them, one a UTC day: the Moon at 00:00
// UTC seen from the Earth's centre with its sky temperature and degradation at a frequency,
// and for a pair of stations the minutes of common window in the day, the highest common
// elevation and the lowest degradation of the pair's path inside the windows; the three best
// days of the listing marked.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "dates/utctime.h"
#include "plan/stationlookup.h"
#include "sky/horizonmask.h"
#include "sky/moondata.h"
#include "sky/pathquality.h"

namespace lunaplan {

struct ForecastDay {
  UtcMinute start = 0;       // 00:00 UTC of the day
  sky::MoonSky moon;         // at that minute
  sky::EchoFigures figures;  // an echo seen from the Earth's centre then, at the frequency
  bool sunNoise = false;     // the Sun within two beam widths of the Moon then
  int windowMinutes = 0;
  std::optional<double> highest;  // the highest common elevation of the day's windows
  // The lowest degradation of the pair's path inside the day's windows and its minute.
  std::optional<double> bestDegradationDb;
  std::optional<UtcMinute> bestAt;
  bool bestDay = false;  // one of the three best days of the listing
};

// The minutes between the samples of the lowest degradation in a window (each then refined to
// the minute around the best), and the longest time between two of its sky temperatures
// (between them the sky is taken on a straight line in time; the reported degradation is
// computed at its minute).
inline constexpr int kDegradationSampleMinutes = 10;
inline constexpr int kSkySampleMinutes = 180;

// The days from the UTC day of now on under the sky conditions; the window minutes, heights
// and degradations with a pair of stations (the Moon at 0 degrees or higher at both, and above
// each one's horizon mask), none without. The three best days of a listing of more than three
// are those of the lowest degradation (the pair's lowest in its windows; without a pair, at
// 00:00), as shown to 0.01 dB, the earlier first, among the days without Sun noise (and with a
// window, for a pair).
std::vector<ForecastDay> forecastDays(
    UtcMinute now, int days, const std::optional<std::pair<StationPosition, StationPosition>>& pair,
    const sky::SkyConditions& sky, const sky::HorizonMask& horizonA = {},
    const sky::HorizonMask& horizonB = {});

// Marks the three best days (as above), of a pair's listing or of the Moon's alone.
void markBestDays(std::vector<ForecastDay>& days, bool pair);
inline constexpr int kBestDays = 3;

}  // namespace lunaplan
