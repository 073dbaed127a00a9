// What a chart of an EME pair's day shows, in numbers: both stations' Moon elevation sampled
// over the period, their limits, the common windows, moonrise and moonset, the Sun-noise
// stretches, the book's schedules of either call, the axes and their ticks, and with a
// frequency the path's degradation (or its distance term). The renderers of commands/ only
// draw it; everything they place is a value here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "book/schedule.h"
#include "dates/utctime.h"
#include "plan/booktimes.h"
#include "plan/moonwindows.h"
#include "plan/slots.h"
#include "plan/stationlookup.h"
#include "sky/pathquality.h"
#include "sky/windows.h"

namespace lunaplan {

inline constexpr int kChartDefaultHours = 24;
inline constexpr int kChartMaxHours = 7 * 24;
// The elevation axis and its labelled ticks.
inline constexpr double kChartLowestDeg = -10;
inline constexpr double kChartHighestDeg = 90;
inline constexpr double kChartElevationTickDeg = 30;
// The longest time between two samples of the windows' search, as "windows" takes by default.
inline constexpr int kChartWindowStepMinutes = 5;

struct ChartStation {
  std::string call;  // in capitals
  StationPosition position;
  sky::ElevationLimits limits;
};

struct ChartRequest {
  ChartStation a, b;
  UtcMinute from = 0;                      // the period's first minute
  int minutes = kChartDefaultHours * 60;   // its length
  double sampleSeconds = 600;              // the time between two samples of the curves
  int scheduleMinutes = kScheduleMinutes;  // how long a schedule of the book lasts
  UtcMinute today = 0;  // a schedule's date is taken in the year nearest to this day
  std::optional<double> freqMhz;
  // The sky conditions at freqMhz: the degradation is drawn with them, the distance term
  // without them. Not owned.
  const sky::SkyConditions* sky = nullptr;
};

// One sample of a station's curve.
struct CurvePoint {
  double minute = 0;  // minutes after the period's start (a sample need not fall on a minute)
  double elevationDeg = 0;
  double azimuthDeg = 0;
  // The station's limits at that moment. They are the same all along for limits given as
  // numbers; a limit that depends on where the Moon stands (a horizon) follows it here.
  double lowestDeg = 0;
  double highestDeg = 90;
};

// The Moon crossing a station's horizon (0 degrees), to the minute: the first minute above.
struct MoonCrossing {
  UtcMinute at = 0;
  bool rising = true;
};

struct StationCurve {
  std::string call;
  std::vector<CurvePoint> points;       // from the period's start to its end, both included
  bool lowestShown = false;             // a lowest elevation other than the flat horizon, or a mask
  bool highestShown = false;            // a highest one below the zenith
  std::vector<MoonCrossing> crossings;  // moonrise and moonset inside the period, in order
};

// A schedule of the book of either call that is on during the period.
struct ScheduleMark {
  UtcMinute start = 0;
  int minutes = 0;  // how long it lasts
  std::string statA, statB, freq;
  bool pair = false;  // a schedule of the two stations with each other
};

// An axis from lo to hi with its labelled ticks.
struct ChartAxis {
  double lo = 0;
  double hi = 0;
  std::vector<double> ticks;
};

// The path's figure on the second axis.
enum class ConditionKind {
  kDegradation,   // against the best case, from the sky map
  kDistanceTerm,  // the extra loss over both distances against a close perigee
};

struct ConditionPoint {
  double minute = 0;
  double db = 0;
};

struct ConditionCurve {
  ConditionKind kind = ConditionKind::kDistanceTerm;
  double receiverK = 0;                // the receiver noise temperature the degradation takes
  std::vector<ConditionPoint> points;  // at the curves' samples
  ChartAxis axis;
};

struct Chart {
  UtcMinute from = 0;
  UtcMinute until = 0;  // the period is the minutes from to until - 1; until is drawn too
  std::optional<double> freqMhz;
  std::array<StationCurve, 2> stations;
  std::vector<MoonWindow> windows;      // as "windows" finds them, cut at the period's ends
  std::vector<Span> sunNoise;           // the Sun within the warning distance at either station
  std::optional<double> beamDeg;        // the beam width taken for the frequency, degrees
  double sunWarningDeg = 0;             // the warning distance: two beam widths, or 10 degrees
  std::vector<ScheduleMark> schedules;  // by start
  ChartAxis elevation;
  int tickMinutes = 0;                       // between two ticks of the time axis
  std::vector<UtcMinute> timeTicks;          // on the UTC clock's multiples of tickMinutes
  std::optional<ConditionCurve> conditions;  // with a frequency
};

// The minutes between the time axis's ticks: the shortest of 15 and 30 minutes, 1, 2, 3, 6,
// 12 and 24 hours that gives at most eight intervals (3 hours for a day).
int chartTickMinutes(int minutes);

// The chart of the request, with the book's schedules.
Chart buildChart(const ChartRequest& r, const std::vector<Schedule>& book);

}  // namespace lunaplan
