// The chart of plan/chart.h as one self-contained SVG 1.1 document of 1200 x 600 that scales
// to any size: no script, no reference outside itself, a generic font family. The title names
// the calls, the period and the frequency; the plot has both curves (the first solid, the
// second dashed, in colours that stay apart in greyscale), the limits dotted, the common
// windows shaded with their times, moonrise and moonset at each station, the Sun-noise
// stretches hatched and, with a frequency, the degradation (or the distance term) against a
// second axis at the right; under the time axis the book's schedules are labelled bars.
#pragma once

#include <string>

#include "plan/chart.h"

namespace lunaplan {

// Where the plot stands in the document's coordinates, and the curves' colours; the pixel
// tests read the same from the document (the plot's rect and the curves' strokes).
struct SvgChartGeometry {
  static constexpr double kWidth = 1200;
  static constexpr double kHeight = 600;
  static constexpr double kPlotLeft = 72;
  static constexpr double kPlotRight = 1128;
  static constexpr double kPlotTop = 96;
  static constexpr double kPlotBottom = 426;
};

inline constexpr const char* kSvgColourA = "#1f5aa6";
inline constexpr const char* kSvgColourB = "#e0661b";

// The seconds between the samples the SVG draws for a period of the minutes: 720 to a period.
double svgChartSampleSeconds(int minutes);

std::string svgChart(const Chart& chart);

}  // namespace lunaplan
