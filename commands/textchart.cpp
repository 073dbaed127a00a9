/*
 * Draws a chart as lines of terminal text: a grid of cells, each a glyph with a pen, is painted
 * first and turned into a string with colour codes at the end. The curves go into finer dot grids,
 * which are packed into braille for the first station and quadrant blocks for the second, or into
 * letters without UTF-8. Title, plot, time axis, windows and schedules write to lines of their
 * own. The legend comes last because it reads the painted plot. Time maps to kIntervals + 1
 * columns, from the period's start to its end, so the period must not be empty.
 */
#include "commands/textchart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "console/cp437.h"
#include "dates/utctext.h"

namespace lunaplan {

namespace {

using G = TextChartGeometry;

// Also the width of the grid's lines. The drawing code indexes kMargin plus a column up to
// kIntervals without a check, so that sum must stay below this.
constexpr int kMaxLine = 80;
// The top edge of the first line, in degrees: half a line above its 90.
constexpr double kTopDeg = kChartHighestDeg + G::kLineDeg / 2;

// One screen column. The glyph is a string because a UTF-8 character takes several bytes; a single
// space means nothing is drawn here yet, which drawPlot and encode both test for.
struct Cell {
  std::string glyph = " ";
  ChartPen pen = ChartPen::kPlain;
};

using Line = std::vector<Cell>;

std::string utf8(char32_t ch) {
  std::string out;
  appendUtf8(out, ch);
  return out;
}

// The quadrant block of four bits: 1 top left, 2 top right, 4 bottom left, 8 bottom right.
constexpr char32_t kQuadrants[16] = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
// The braille bit of the dot in column x (0, 1) and row y (0 to 3) of a character.
constexpr std::uint8_t kBrailleDots[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// The line (from the plot's top) and the dot in it that an elevation falls on; the line may
// lie outside the plot.
int dotRowOf(double elevationDeg, int down) {
  return static_cast<int>(std::floor((kTopDeg - elevationDeg) / G::kLineDeg * down));
}

// Dot column of a time counted in minutes from the period's start, two to a character: the start
// gives 0 and the end 2 * kIntervals.
int sampleColumnOf(const Chart& chart, double minute) {
  const double minutes = static_cast<double>(chart.until - chart.from);
  return static_cast<int>(std::lround(minute / minutes * 2 * G::kIntervals));
}

// The dots of a curve: the dot of each sample, joined to the next by a vertical run split
// between the two columns, so that a steep curve shows no gaps.
std::vector<std::vector<bool>> curveDots(const Chart& chart, const StationCurve& curve, int down,
                                         int across) {
  // The extra column is the instant of the period's end; it is the left half of the last
  // character, whose right half does not exist.
  const int columns = 2 * G::kIntervals + 1;
  const int rows = G::kPlotLines * down;
  std::vector<std::vector<bool>> dots(static_cast<std::size_t>(columns),
                                      std::vector<bool>(static_cast<std::size_t>(rows)));
  // Clips to the grid, so a curve that leaves the plot is cut at its edge while the joins towards
  // it are still drawn.
  auto set = [&](int x, int y) {
    if (x >= 0 && x < columns && y >= 0 && y < rows) {
      dots[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
    }
  };
  // Only the samples of the dot columns drawn: every one for two dots across, every other
  // (the left dot of each character) for one.
  std::vector<std::pair<int, int>> points;
  for (const CurvePoint& p : curve.points) {
    int x = sampleColumnOf(chart, p.minute);
    if (across == 1 && x % 2 != 0) continue;
    // Samples that round to the same column would give vertical runs inside it; the first one
    // stands for the column.
    if (!points.empty() && points.back().first == x) continue;
    points.emplace_back(x, dotRowOf(p.elevationDeg, down));
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    auto [x, y] = points[i];
    set(x, y);
    if (i + 1 == points.size()) break;
    auto [nx, ny] = points[i + 1];
    int d = ny - y;
    // Neighbouring rows already touch. The skip is also what lets the loops below end: with d = 0
    // the second would count away from its stop.
    if (std::abs(d) <= 1) continue;
    int step = d > 0 ? 1 : -1;
    int half = d / 2;
    // From y = 10 to ny = 15, d is 5 and half is 2: this column takes 11 and 12, the next one 13
    // and 14, and 15 is set as that point's own dot. A falling d works the same with negative
    // steps.
    for (int k = step; k != half + step; k += step) set(x, y + k);
    for (int k = half + step; k != d; k += step) set(nx, y + k);
  }
  return dots;
}

// Whether any dot of the character at plot line row and column col is set.
bool anyDot(const std::vector<std::vector<bool>>& dots, int col, int row, int down) {
  for (int dx = 0; dx < 2; ++dx) {
    std::size_t x = static_cast<std::size_t>(2 * col + dx);
    // Guards the missing right half of the last character.
    if (x >= dots.size()) continue;
    for (int dy = 0; dy < down; ++dy) {
      if (dots[x][static_cast<std::size_t>(row * down + dy)]) return true;
    }
  }
  return false;
}

// Needs dots made with down = 4. A dot at the top left and one at the bottom right give 0x01 |
// 0x80, so the character is U+2881.
std::string brailleAt(const std::vector<std::vector<bool>>& dots, int col, int row) {
  unsigned bits = 0;
  for (int dx = 0; dx < 2; ++dx) {
    std::size_t x = static_cast<std::size_t>(2 * col + dx);
    if (x >= dots.size()) continue;
    for (int dy = 0; dy < 4; ++dy) {
      if (dots[x][static_cast<std::size_t>(row * 4 + dy)]) bits |= kBrailleDots[dx][dy];
    }
  }
  return utf8(static_cast<char32_t>(0x2800 + bits));
}

// Needs dots made with down = 2. Top right and bottom left give 2 + 4 = 6, the index of the
// diagonal pair in kQuadrants.
std::string quadrantAt(const std::vector<std::vector<bool>>& dots, int col, int row) {
  unsigned bits = 0;
  for (int dx = 0; dx < 2; ++dx) {
    std::size_t x = static_cast<std::size_t>(2 * col + dx);
    if (x >= dots.size()) continue;
    for (int dy = 0; dy < 2; ++dy) {
      if (dots[x][static_cast<std::size_t>(row * 2 + dy)]) bits |= 1u << (dy * 2 + dx);
    }
  }
  return utf8(kQuadrants[bits]);
}

// The marks for one kind of output. glyphsFor fills them by position, so a member added or moved
// here must be moved in both of its lists.
struct Glyphs {
  std::string both, zeroLine, limit, axis, axisTick, axisZero, corner, timeAxis, timeTick, window,
      pair, other, legendA, legendB;
};

Glyphs glyphsFor(bool utf8Locale) {
  if (!utf8Locale) return {"X", "-", ".", "|", "+", "+", "+", "-", "+", "=", "^", "+", "A", "B"};
  return {utf8(U'\u2573'), utf8(U'\u2500'), utf8(U'\u2508'), utf8(U'\u2502'), utf8(U'\u2524'),
          utf8(U'\u253C'), utf8(U'\u2514'), utf8(U'\u2500'), utf8(U'\u252C'), utf8(U'\u2588'),
          utf8(U'\u25B2'), utf8(U'\u25B3'), utf8(U'\u2836'), utf8(U'\u259A')};
}

// Writes one byte to a cell and drops what falls outside the line. It suits ASCII text only;
// multi-byte glyphs are stored whole in a Cell instead.
void put(Line& line, int col, const std::string& text, ChartPen pen) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int at = col + static_cast<int>(i);
    if (at >= 0 && at < static_cast<int>(line.size())) {
      line[static_cast<std::size_t>(at)] = Cell{std::string(1, text[i]), pen};
    }
  }
}

double minutesPerColumn(const Chart& chart) {
  return static_cast<double>(chart.until - chart.from) / G::kIntervals;
}

// Rounds to the nearest column, with the start at 0 and the end at kIntervals. Nothing is clamped,
// so times outside the period give columns outside the plot.
int columnOf(const Chart& chart, UtcMinute m) {
  return static_cast<int>(
      std::lround(static_cast<double>(m - chart.from) / minutesPerColumn(chart)));
}

// The label is as fine as the tick spacing needs: month and day for steps of a day or more, clock
// time for steps under an hour, otherwise the hour alone, so 360 minutes gives labels such as 06.
std::string tickLabel(const Chart& chart, UtcMinute m) {
  UtcTime t = fromUtcMinute(m);
  char buf[16];
  if (chart.tickMinutes >= kMinutesPerDay) {
    std::snprintf(buf, sizeof buf, "%02d-%02d", t.month, t.day);
  } else if (chart.tickMinutes < 60) {
    return clockTime(t);
  } else {
    std::snprintf(buf, sizeof buf, "%02d", t.hour);
  }
  return buf;
}

// The plot lines, from 90 degrees down, with the axis at their left.
void drawPlot(std::vector<Line>& lines, const Chart& chart, const Glyphs& g, bool utf8Locale) {
  // Dot rows per line: 4 and 2 match what brailleAt and quadrantAt read, and 1 leaves a single
  // letter per cell.
  const int downA = utf8Locale ? 4 : 1, downB = utf8Locale ? 2 : 1;
  const int across = utf8Locale ? 2 : 1;
  const auto dotsA = curveDots(chart, chart.stations[0], downA, across);
  const auto dotsB = curveDots(chart, chart.stations[1], downB, across);
  const int zeroRow = dotRowOf(0, 1);
  // The limits drawn: the line of each shown limit in each column.
  auto limitRow = [&](const StationCurve& c, int col, bool lowest) {
    // The first sample in either half of the character decides the limit. With no sample the
    // result is -1, which matches no plot row.
    const CurvePoint* best = nullptr;
    for (const CurvePoint& p : c.points) {
      if (sampleColumnOf(chart, p.minute) / 2 == col) {
        best = &p;
        break;
      }
    }
    if (!best) return -1;
    return dotRowOf(lowest ? best->lowestDeg : best->highestDeg, 1);
  };
  for (int row = 0; row < G::kPlotLines; ++row) {
    Line& line = lines[static_cast<std::size_t>(G::kPlotTop + row)];
    double centre = kChartHighestDeg - row * G::kLineDeg;
    bool labelled = false;
    // Both sides are computed in floating point, so they are compared with a tolerance.
    for (double t : chart.elevation.ticks) labelled = labelled || std::fabs(t - centre) < 1e-9;
    if (labelled) {
      char label[8];
      std::snprintf(label, sizeof label, "%3d", static_cast<int>(centre));
      put(line, 0, label, ChartPen::kAxis);
    }
    line[G::kMargin - 1] = Cell{row == zeroRow ? g.axisZero
                                : labelled     ? g.axisTick
                                               : g.axis,
                                ChartPen::kAxis};
    for (int col = 0; col <= G::kIntervals; ++col) {
      Cell& cell = line[static_cast<std::size_t>(G::kMargin + col)];
      bool a = anyDot(dotsA, col, row, downA), b = anyDot(dotsB, col, row, downB);
      // A cell holds one glyph, and the two curves' patterns cannot be merged, so a shared cell
      // gets the crossing mark.
      if (a && b) {
        cell = Cell{g.both, ChartPen::kBoth};
      } else if (a) {
        cell = Cell{utf8Locale ? brailleAt(dotsA, col, row) : "A", ChartPen::kStationA};
      } else if (b) {
        cell = Cell{utf8Locale ? quadrantAt(dotsB, col, row) : "B", ChartPen::kStationB};
      } else {
        // Limits fill only cells no curve uses, the first station's ahead of the second's; the
        // zero line takes what is still blank after them.
        for (int s = 0; s < 2 && cell.glyph == " "; ++s) {
          const StationCurve& c = chart.stations[static_cast<std::size_t>(s)];
          ChartPen pen = s == 0 ? ChartPen::kStationA : ChartPen::kStationB;
          if ((c.lowestShown && limitRow(c, col, true) == row) ||
              (c.highestShown && limitRow(c, col, false) == row)) {
            cell = Cell{g.limit, pen};
          }
        }
        if (cell.glyph == " " && row == zeroRow) cell = Cell{g.zeroLine, ChartPen::kAxis};
      }
    }
  }
}

void drawTimeAxis(std::vector<Line>& lines, const Chart& chart, const Glyphs& g) {
  Line& axis = lines[G::kAxisLine];
  axis[G::kMargin - 1] = Cell{g.corner, ChartPen::kAxis};
  for (int col = 0; col <= G::kIntervals; ++col) {
    axis[static_cast<std::size_t>(G::kMargin + col)] = Cell{g.timeAxis, ChartPen::kAxis};
  }
  Line& labels = lines[G::kLabelLine];
  // Starting at 0 lets the first label reach into the margin but not past the left edge.
  int free = 0;  // the first column a label may take
  for (UtcMinute t : chart.timeTicks) {
    int col = G::kMargin + columnOf(chart, t);
    axis[static_cast<std::size_t>(col)] = Cell{g.timeTick, ChartPen::kAxis};
    std::string text = tickLabel(chart, t);
    int start = col - static_cast<int>(text.size()) / 2;
    // A label that would overlap or overrun the line is dropped, though its tick stays.
    if (start < free || start + static_cast<int>(text.size()) > kMaxLine) continue;
    put(labels, start, text, ChartPen::kAxis);
    // One blank is kept between labels: a two-character label starting at 9 makes 12 the next free
    // column.
    free = start + static_cast<int>(text.size()) + 1;
  }
}

void drawWindowsAndSchedules(std::vector<Line>& lines, const Chart& chart, const Glyphs& g) {
  const double perColumn = minutesPerColumn(chart);
  Line& bar = lines[G::kWindowLine];
  for (int col = 0; col <= G::kIntervals; ++col) {
    // The column stands for the half column on either side of its instant.
    double lo = chart.from + (col - 0.5) * perColumn, hi = chart.from + (col + 0.5) * perColumn;
    for (const MoonWindow& w : chart.windows) {
      // The columns' spans meet without gaps, so even a window far shorter than a column shows. At
      // 20 minutes a column, column 3 spans minutes 50 to 70, and a window from 65 to 75 fills
      // columns 3 and 4; one ending exactly at 50 leaves column 3 blank.
      if (static_cast<double>(w.start) < hi && static_cast<double>(w.end) > lo) {
        bar[static_cast<std::size_t>(G::kMargin + col)] = Cell{g.window, ChartPen::kWindow};
      }
    }
  }
  Line& marks = lines[G::kScheduleLine];
  for (const ScheduleMark& s : chart.schedules) {
    // Only starts are marked, and this one lies left of the plot. legendLines applies the same
    // test, so the two must change together.
    if (s.start < chart.from) continue;
    Cell& cell = marks[static_cast<std::size_t>(G::kMargin + columnOf(chart, s.start))];
    // When several schedules share a column, the pair's own mark wins whatever their order.
    if (cell.pen == ChartPen::kPairSchedule) continue;
    cell = s.pair ? Cell{g.pair, ChartPen::kPairSchedule} : Cell{g.other, ChartPen::kOtherSchedule};
  }
}

// Counts characters by skipping UTF-8 continuation bytes (binary 10xxxxxx), taking each character
// as one column wide: a three-byte triangle counts as 1.
int columnsOf(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The legend: each mark in its pen with its words, on as many lines of 80 columns as it takes.
std::vector<Line> legendLines(const Chart& chart, const Glyphs& g, const std::vector<Line>& plot) {
  bool crossed = false, limits = false, others = false, own = false;
  for (int row = 0; row < G::kPlotLines; ++row) {
    for (const Cell& c : plot[static_cast<std::size_t>(G::kPlotTop + row)]) {
      crossed = crossed || c.pen == ChartPen::kBoth;
    }
  }
  for (const StationCurve& c : chart.stations) limits = limits || c.lowestShown || c.highestShown;
  for (const ScheduleMark& s : chart.schedules) {
    if (s.start >= chart.from) (s.pair ? own : others) = true;
  }
  const std::string& a = chart.stations[0].call;
  const std::string& b = chart.stations[1].call;
  struct Item {
    std::string mark;
    ChartPen pen;
    std::string words;
  };
  std::vector<Item> items = {{g.legendA, ChartPen::kStationA, a},
                             {g.legendB, ChartPen::kStationB, b}};
  if (crossed) items.push_back({g.both, ChartPen::kBoth, "both"});
  items.push_back({g.window, ChartPen::kWindow, "common window"});
  if (own) items.push_back({g.pair, ChartPen::kPairSchedule, "schedule " + a + "-" + b});
  if (others) items.push_back({g.other, ChartPen::kOtherSchedule, "other schedule"});
  if (limits) items.push_back({g.limit, ChartPen::kPlain, "limit"});
  std::vector<Line> out(1);
  int used = 0;
  for (const Item& item : items) {
    int width = columnsOf(item.mark) + 1 + static_cast<int>(item.words.size());
    int gap = used == 0 ? 0 : 2;
    // With 68 columns used, a gap of 2 and a width of 10 just fit; a width of 11 wraps. An item
    // too wide for any line still gets one to itself, because an empty line never wraps.
    if (used > 0 && used + gap + width > kMaxLine) {
      out.emplace_back();
      used = 0;
      gap = 0;
    }
    Line& line = out.back();
    // Growing the line adds default cells, which are the blanks of the gap.
    line.resize(static_cast<std::size_t>(used + gap));
    line.push_back(Cell{item.mark, item.pen});
    line.push_back(Cell{});
    for (char c : item.words) line.push_back(Cell{std::string(1, c), ChartPen::kPlain});
    used = static_cast<int>(line.size());
  }
  return out;
}

// The title: the calls and the period, its end without what it shares with its start.
Line titleLine(const Chart& chart) {
  UtcTime from = fromUtcMinute(chart.from), until = fromUtcMinute(chart.until);
  std::string end = isoDate(until);
  if (end == isoDate(from)) {
    end.clear();
  } else if (until.year == from.year) {
    // Drops the first five characters, the year and its dash, leaving month and day.
    end = end.substr(5) + " ";
  } else {
    end += " ";
  }
  std::string text = chart.stations[0].call + " and " + chart.stations[1].call +
                     ": Moon elevation from " + isoDate(from) + " " + clockTime(from) + " to " +
                     end + clockTime(until) + " UTC";
  if (text.size() > kMaxLine) text.resize(kMaxLine);
  Line line;
  for (char c : text) line.push_back(Cell{std::string(1, c), ChartPen::kPlain});
  return line;
}

// The lines as text: each pen switched on where it starts and off where it ends, so that no
// colour runs past a line; blanks at the end of a line left out.
std::string encode(const std::vector<Line>& lines, const ChartPens* pens) {
  std::string out;
  for (const Line& line : lines) {
    std::size_t end = line.size();
    while (end > 0 && line[end - 1].glyph == " ") --end;
    ChartPen current = ChartPen::kPlain;
    for (std::size_t i = 0; i < end; ++i) {
      const Cell& c = line[i];
      // A blank keeps the pen in force, so a coloured run with gaps needs one switch on and one
      // reset instead of a pair around each glyph.
      ChartPen pen = c.glyph == " " ? current : c.pen;
      // A pen with no code counts as plain, so neither a code nor a reset is written for it.
      if (pens && pens->on[static_cast<std::size_t>(pen)].empty()) pen = ChartPen::kPlain;
      if (pens && pen != current) {
        // The old pen is reset before the new one starts, so none of its attributes carry over.
        if (current != ChartPen::kPlain) out += pens->reset;
        if (pen != ChartPen::kPlain) out += pens->on[static_cast<std::size_t>(pen)];
        current = pen;
      }
      out += c.glyph;
    }
    if (pens && current != ChartPen::kPlain) out += pens->reset;
    out += '\n';
  }
  return out;
}

}  // namespace

// Gives one sample per dot column. Coarser sampling would leave columns empty, since curveDots
// joins points vertically but does not fill columns between them.
double textChartSampleSeconds(int minutes) {
  return minutes * 60.0 / (2 * G::kIntervals);
}

std::string textChart(const Chart& chart, const TextChartLook& look) {
  const Glyphs g = glyphsFor(look.utf8);
  // The grid ends just above the legend, so the appended legend lines start at kLegendLine.
  std::vector<Line> lines(G::kLegendLine, Line(kMaxLine));
  lines[0] = titleLine(chart);
  drawPlot(lines, chart, g, look.utf8);
  drawTimeAxis(lines, chart, g);
  drawWindowsAndSchedules(lines, chart, g);
  // legendLines returns a vector of its own, so growing lines here does not disturb the loop. It
  // must follow drawPlot, whose pens tell it whether the curves share a cell.
  for (Line& l : legendLines(chart, g, lines)) lines.push_back(std::move(l));
  return encode(lines, look.pens);
}

}  // namespace lunaplan
