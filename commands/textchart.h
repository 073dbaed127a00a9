// The chart of plan/chart.h as text for a terminal or a mail: at most 80 columns and 24 lines.
// Time runs left to right over 72 columns (and one for the period's end) with its ticks
// labelled in UTC; the elevation runs from about -11 at the bottom to 94 degrees at the top
// over 14 lines, 7.5 degrees to a line, labelled every 30. In a UTF-8 locale the first
// station's curve is drawn in braille (two dots across and four down in a character) and the
// second's in quadrant blocks (two by two), so the two stay apart without colour; in any other
// locale each is a letter, A and B. Under the time axis a bar marks the common windows and a
// row below it the schedules' starts; a legend names the calls and the characters.
#pragma once

#include <array>
#include <string>

#include "plan/chart.h"

namespace lunaplan {

// What each part of the chart is drawn in.
enum class ChartPen {
  kPlain,
  kStationA,
  kStationB,
  kBoth,  // where the two curves meet in one character
  kWindow,
  kPairSchedule,
  kOtherSchedule,
  kAxis,
};
inline constexpr std::size_t kChartPenCount = 8;

// The terminal's strings that switch to each pen, and the one back to its usual look; all
// empty for plain text.
struct ChartPens {
  std::string reset;
  std::array<std::string, kChartPenCount> on;
};

struct TextChartLook {
  bool utf8 = true;
  const ChartPens* pens = nullptr;  // none: no colour
};

// Where the parts stand: lines counted from 0 (the title), columns from 0.
struct TextChartGeometry {
  static constexpr int kMargin = 4;        // the elevation labels and the axis
  static constexpr int kIntervals = 72;    // the columns of the period; one more for its end
  static constexpr int kPlotTop = 1;       // the line of 90 degrees
  static constexpr int kPlotLines = 14;    // down to -7.5 degrees
  static constexpr double kLineDeg = 7.5;  // the degrees a line stands for
  static constexpr int kAxisLine = kPlotTop + kPlotLines;  // the time axis
  static constexpr int kLabelLine = kAxisLine + 1;         // its tick labels
  static constexpr int kWindowLine = kLabelLine + 1;       // the common windows
  static constexpr int kScheduleLine = kWindowLine + 1;    // the schedules' starts
  static constexpr int kLegendLine = kScheduleLine + 1;    // one or two lines
};

// The seconds between the samples the text chart draws for a period of the minutes: two to a
// column.
double textChartSampleSeconds(int minutes);

// The chart as lines of text, each ended by a line feed.
std::string textChart(const Chart& chart, const TextChartLook& look);

}  // namespace lunaplan
