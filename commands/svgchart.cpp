/*
 * Draws a finished Chart as one SVG document, built up as a string. The class Svg maps minutes and
 * elevations to drawing coordinates and has small helpers that each append an element; its larger
 * methods draw one layer each from the chart's data. render calls them in painting order, since in
 * SVG a later element covers an earlier one. Text widths are estimated, and that estimate decides
 * the legend's rows, which labels are shown and how schedules share lanes.
 */
#include "commands/svgchart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "console/cp437.h"
#include "dates/utctext.h"
#include "numbers/fixedtext.h"
#include "sky/pathfigures.h"

namespace lunaplan {

namespace {

using G = SvgChartGeometry;

// The marks must stay distinguishable by their dashes as well as by these colours, and the legend
// draws its samples from the same constants, so a change here reaches both.
constexpr const char* kWindowFill = "#d7efd0";
constexpr const char* kWindowText = "#2b6e2b";
constexpr const char* kSunStroke = "#e9a32b";
constexpr const char* kConditionColour = "#6e6e6e";
// Dashes and dots, apart from the second curve's dashes and the limits' dots in greyscale too.
constexpr const char* kConditionDash = " stroke-dasharray=\"7 3 1.5 3\"";
constexpr const char* kPairFill = "#34495e";
constexpr const char* kOtherFill = "#dfe3e6";
constexpr const char* kOtherStroke = "#8d99a3";
constexpr const char* kAxisColour = "#444444";
constexpr const char* kGridColour = "#e2e2e2";
constexpr const char* kTextColour = "#222222";

// Baselines and tops in the drawing's units, where y grows downwards. Below the plot come the tick
// labels, the dates and then four lanes of 22 units, which end 134 units under the plot; the
// footer must stay clear of them.
constexpr double kTitleY = 34;
constexpr double kLegendY = 60;
constexpr double kLegendRow = 18;
constexpr double kTickLabelY = G::kPlotBottom + 18;
constexpr double kDateLabelY = G::kPlotBottom + 34;
constexpr double kLaneTop = G::kPlotBottom + 46;
constexpr double kLaneHeight = 22;
constexpr int kLanes = 4;
// The baseline of the footer's last line; further lines are stacked upwards from it.
constexpr double kFooterY = 588;

// A guess of a text's width in a sans-serif face, a little on the wide side (the program
// cannot measure it; the faces differ): labels are kept apart by it.
double textWidth(const std::string& utf8, double size) {
  double ems = 0;
  for (unsigned char c : utf8) {
    // Continuation bytes of UTF-8 are skipped, so a character of several bytes, such as the dash
    // between two calls, counts once by its first byte.
    if ((c & 0xC0) == 0x80) continue;
    if (c == ' ' || c == '.' || c == ',' || c == ':' || c == '(' || c == ')' || c == '/' ||
        c == 'i' || c == 'l' || c == 'j' || c == 't' || c == 'f' || c == 'r' || c == 'I') {
      ems += 0.36;
    } else if (c >= 'A' && c <= 'Z') {
      ems += 0.72;
    } else if (c == 'm' || c == 'w' || c == 'M' || c == 'W') {
      ems += 0.9;
    } else {
      ems += 0.62;  // digits, the other lowercase letters, a dash
    }
  }
  // For "00:00" at size 11 this gives four digits of 0.62 and a colon of 0.36, 2.84 ems in all, or
  // about 31.2 units.
  return ems * size;
}

// One decimal is a tenth of a drawing unit, fine enough for the eye, and keeps the long point
// lists short.
std::string num(double v) {
  return fixedText(v, 1);
}

// Text for XML character data and attribute values.
std::string xml(const std::string& s) {
  // Each character is replaced on its own in a single pass, so the ampersand of an entity just
  // written is not escaped again.
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A field of the book (code page 437) as XML text.
std::string bookText(const std::string& field) {
  // The conversion comes first because the escaping works on the finished text; the result can go
  // straight into text, which does not escape.
  return xml(cp437ToUtf8(field));
}

// Where a schedule's label goes: inside its bar when it fits there, else after it, or before
// it at the plot's right end; and the stretch of the lane the bar and its label take.
struct Placement {
  // x is the point the anchor refers to, the label's left end for "start" and its right end for
  // "end". lo and hi enclose bar and label together without the gap to the next one, which the
  // layout adds.
  std::string label;
  const char* anchor = "start";
  double x = 0, lo = 0, hi = 0;
  bool inside = false;
};

// Holds the chart by reference, so the chart must outlive the object. The output grows in out_ and
// is not cleared, so an object is good for one rendering.
class Svg {
 public:
  explicit Svg(const Chart& chart) : chart_(chart) {}

  // Minutes count from the start of the period: 0 lies on the plot's left edge, and in a period of
  // 1440 minutes 720 lies in its middle. The period must not be empty, as its length is the
  // divisor.
  double x(double minute) const {
    return G::kPlotLeft + minute / static_cast<double>(chart_.until - chart_.from) *
                              (G::kPlotRight - G::kPlotLeft);
  }
  double xAt(UtcMinute m) const { return x(static_cast<double>(m - chart_.from)); }
  // The subtraction turns the axis round, since SVG counts y downwards. On an axis from 0 to 90
  // degrees, 45 lies halfway up. Values outside the axis are not cut, so they land outside the
  // plot unless the caller clips them.
  double y(double elevationDeg) const {
    const ChartAxis& a = chart_.elevation;
    return G::kPlotBottom - (elevationDeg - a.lo) / (a.hi - a.lo) * (G::kPlotBottom - G::kPlotTop);
  }
  // The same mapping on the right-hand scale; it may be called only when the chart has conditions.
  double yCondition(double db) const {
    const ChartAxis& a = chart_.conditions->axis;
    return G::kPlotBottom - (db - a.lo) / (a.hi - a.lo) * (G::kPlotBottom - G::kPlotTop);
  }

  void add(const std::string& s) { out_ += s + "\n"; }

  // The words go in as they are, so the caller must have escaped anything taken from a call or the
  // book. extra is appended directly after an attribute and must therefore begin with a space.
  void text(double x, double y, const std::string& words, const char* anchor, double size,
            const char* fill, const std::string& extra = "") {
    add("<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" text-anchor=\"" + anchor +
        "\" font-size=\"" + num(size) + "\" fill=\"" + fill + "\"" + extra + ">" + words +
        "</text>");
  }

  // A label over the plot: on a white halo, so that a curve under it does not hide it.
  void haloText(double x, double y, const std::string& words, const char* anchor, double size,
                const char* fill) {
    // The same words are drawn twice, first with a thick white outline and then in their colour.
    // An outline on the coloured text itself would eat into the letters.
    text(x, y, words, anchor, size, "#ffffff",
         " stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\"");
    text(x, y, words, anchor, size, fill);
  }

  void line(double x1, double y1, double x2, double y2, const char* stroke, double width,
            const std::string& extra = "") {
    add("<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
        num(y2) + "\" stroke=\"" + stroke + "\" stroke-width=\"" + num(width) + "\"" + extra +
        "/>");
  }

  // The attributes follow a space written here, so unlike the extra text of line and text they
  // need none in front.
  void rect(double x, double y, double w, double h, const std::string& attributes) {
    add("<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
        num(h) + "\" " + attributes + "/>");
  }

  std::string render();

 private:
  void head();
  void legend();
  void windows();
  void sunNoise();
  void grid();
  void curves();
  void crossings();
  void axes();
  void schedules();
  void footer();

  // Gives the form a polyline wants, "x,y x,y", with no space in front of the first pair.
  std::string points(const std::vector<std::pair<double, double>>& xy) const {
    std::string s;
    for (const auto& [px, py] : xy) s += (s.empty() ? "" : " ") + num(px) + "," + num(py);
    return s;
  }

  const Chart& chart_;
  std::string out_;
};

std::string periodText(const Chart& chart) {
  UtcTime from = fromUtcMinute(chart.from), until = fromUtcMinute(chart.until);
  std::string end = clockTime(until);
  // The end gets a date only when it falls on another day: 18:00 to 23:00 shows the date once,
  // 18:00 to 06:00 shows both dates.
  if (isoDate(until) != isoDate(from)) end = isoDate(until) + " " + end;
  return isoDate(from) + " " + clockTime(from) + " \u2013 " + end + " UTC";
}

std::string freqText(double mhz) {
  char buf[32];
  // This format drops trailing zeros and keeps six significant digits: 144.0 becomes "144 MHz" and
  // 10368.125 becomes "10368.1 MHz".
  std::snprintf(buf, sizeof buf, "%g MHz", mhz);
  return buf;
}

// Opens the root element, which render closes, and defines the clip path and the hatch that later
// layers refer to by id; renaming an id here breaks those references without any error from the
// compiler.
void Svg::head() {
  add("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
  add("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + num(G::kWidth) +
      "\" height=\"" + num(G::kHeight) + "\" viewBox=\"0 0 " + num(G::kWidth) + " " +
      num(G::kHeight) + "\" font-family=\"sans-serif\" font-size=\"13\" fill=\"" + kTextColour +
      "\">");
  // The calls are escaped once here, and the same string then serves both as the document's title
  // and as the visible heading.
  std::string title = xml(chart_.stations[0].call) + " \u2013 " + xml(chart_.stations[1].call) +
                      ": the Moon, " + periodText(chart_);
  if (chart_.freqMhz) title += ", " + freqText(*chart_.freqMhz);
  add("<title>" + title + "</title>");
  add("<defs>");
  add("<clipPath id=\"plot-clip\"><rect x=\"" + num(G::kPlotLeft) + "\" y=\"" + num(G::kPlotTop) +
      "\" width=\"" + num(G::kPlotRight - G::kPlotLeft) + "\" height=\"" +
      num(G::kPlotBottom - G::kPlotTop) + "\"/></clipPath>");
  // The pattern uses the drawing's own coordinates, so the spacing of the stripes does not depend
  // on the size of the box it fills: one every 8 units, turned by 45 degrees.
  add(std::string("<pattern id=\"sun-hatch\" patternUnits=\"userSpaceOnUse\" width=\"8\" "
                  "height=\"8\" patternTransform=\"rotate(45)\"><line x1=\"0\" y1=\"0\" "
                  "x2=\"0\" y2=\"8\" stroke=\"") +
      kSunStroke + "\" stroke-width=\"2.5\"/></pattern>");
  add("</defs>");
  // An SVG has no background of its own; without this white sheet the chart would show whatever
  // lies behind it.
  rect(0, 0, G::kWidth, G::kHeight, "fill=\"#ffffff\"");
  text(G::kWidth / 2, kTitleY, title, "middle", 19, kTextColour, " font-weight=\"bold\"");
}

// The legend: a sample of each mark and its words, centred, on one row or two.
void Svg::legend() {
  struct Item {
    std::string sample;  // drawn with its left end at 0, its middle at 0
    std::string words;
  };
  const double swatch = 26;
  auto lineSample = [&](const char* colour, double width, const std::string& dash) {
    return "<line x1=\"0\" y1=\"0\" x2=\"" + num(swatch) + "\" y2=\"0\" stroke=\"" + colour +
           "\" stroke-width=\"" + num(width) + "\"" + dash + "/>";
  };
  auto boxSample = [&](const std::string& attributes) {
    return "<rect x=\"0\" y=\"-6\" width=\"" + num(swatch) + "\" height=\"12\" " + attributes +
           "/>";
  };
  std::vector<Item> items;
  const std::string dashB = " stroke-dasharray=\"9 5\"";
  items.push_back({lineSample(kSvgColourA, 2.6, ""), xml(chart_.stations[0].call)});
  items.push_back({lineSample(kSvgColourB, 2.6, dashB), xml(chart_.stations[1].call)});
  bool limits = false;
  // One entry covers the limits of both stations, as soon as either of them shows a lowest or
  // highest limit.
  for (const StationCurve& c : chart_.stations) limits = limits || c.lowestShown || c.highestShown;
  if (limits) {
    items.push_back({lineSample(kAxisColour, 1.6, " stroke-dasharray=\"1.5 4\""), "limits"});
  }
  items.push_back({boxSample(std::string("fill=\"") + kWindowFill + "\""), "common window"});
  if (!chart_.sunNoise.empty()) {
    items.push_back({boxSample("fill=\"url(#sun-hatch)\" stroke=\"" + std::string(kSunStroke) +
                               "\" stroke-width=\"0.8\""),
                     "Sun noise"});
  }
  items.push_back({"<path d=\"M6,5 L13,-6 L20,5 Z\" fill=\"" + std::string(kAxisColour) + "\"/>",
                   "moonrise / set"});
  bool others = false, own = false;
  // A single pass sets whichever of the two flags fits the schedule, so the legend names only the
  // kinds of bar that occur.
  for (const ScheduleMark& s : chart_.schedules) (s.pair ? own : others) = true;
  if (own) {
    items.push_back(
        {boxSample(std::string("fill=\"") + kPairFill + "\""),
         "schedule " + xml(chart_.stations[0].call) + " \u2013 " + xml(chart_.stations[1].call)});
  }
  if (others) {
    items.push_back(
        {boxSample(std::string("fill=\"") + kOtherFill + "\" stroke=\"" + kOtherStroke + "\""),
         "other schedule"});
  }
  if (chart_.conditions) {
    items.push_back(
        {lineSample(kConditionColour, 1.6, kConditionDash),
         chart_.conditions->kind == ConditionKind::kDegradation ? "degradation" : "distance term"});
  }
  // Rows of items no wider than the plot, each row centred.
  const double gap = 18, inner = 7;
  // The rows hold pointers into items, which must therefore not grow any more from here on.
  std::vector<std::vector<const Item*>> rows(1);
  std::vector<double> widths(1, 0);
  for (const Item& item : items) {
    double w = swatch + inner + textWidth(item.words, 13);
    // An item opens a new row when it would push the current one past the width less 60. The test
    // for a row already begun lets an item wider than that stand alone instead of leaving an empty
    // row.
    if (widths.back() > 0 && widths.back() + gap + w > G::kWidth - 60) {
      rows.emplace_back();
      widths.push_back(0);
    }
    widths.back() += (widths.back() > 0 ? gap : 0) + w;
    rows.back().push_back(&item);
  }
  // The space above the plot is laid out for two rows, so only the first two are drawn.
  for (std::size_t r = 0; r < rows.size() && r < 2; ++r) {
    double px = G::kWidth / 2 - widths[r] / 2;
    double py = kLegendY + static_cast<double>(r) * kLegendRow;
    for (const Item* item : rows[r]) {
      // Samples are drawn around their own origin and moved into place by the group, which lets
      // the same sample code serve any position.
      add("<g transform=\"translate(" + num(px) + "," + num(py) + ")\">" + item->sample + "</g>");
      text(px + swatch + inner, py + 4.5, item->words, "start", 13, kTextColour);
      // The step uses the same widths as the row sums above; otherwise the rows would not come out
      // centred.
      px += swatch + inner + textWidth(item->words, 13) + gap;
    }
  }
}

void Svg::windows() {
  const double top = G::kPlotTop, height = G::kPlotBottom - G::kPlotTop;
  for (const MoonWindow& w : chart_.windows) {
    double x0 = xAt(w.start), x1 = xAt(w.end);
    // At least one unit wide, so that a window of a minute or less remains visible in a long
    // period.
    rect(x0, top, std::max(x1 - x0, 1.0), height, std::string("fill=\"") + kWindowFill + "\"");
  }
}

// The window times go over the plot, where no curve is drawn yet: inside at its top when the
// window is wide enough for both, else one label over its middle, above the plot.
void windowLabels(Svg& svg, const Chart& chart) {
  const double size = 12;
  double free = 0;  // the first x a label above the plot may take
  // The loop relies on windows in order of time, because only the end of the last label above the
  // plot is remembered.
  for (const MoonWindow& w : chart.windows) {
    double x0 = svg.xAt(w.start), x1 = svg.xAt(w.end);
    // A window cut off by the edge of the period gets no time on that side, since it did not begin
    // or end there. With neither side labelled it spans the whole plot and no text is drawn.
    std::string start = w.start > chart.from ? clockTime(fromUtcMinute(w.start)) : "";
    std::string end = w.end < chart.until ? clockTime(fromUtcMinute(w.end)) : "";
    // The 16 units are a margin of 4 at each end and 8 between the two times. Two times such as
    // "00:00" at size 12 take about 34 units each, so both go inside from about 84 units on.
    double need = textWidth(start, size) + textWidth(end, size) + 16;
    if (x1 - x0 >= need) {
      if (!start.empty()) {
        svg.haloText(x0 + 4, G::kPlotTop + 15, start, "start", size, kWindowText);
      }
      if (!end.empty()) svg.haloText(x1 - 4, G::kPlotTop + 15, end, "end", size, kWindowText);
      continue;
    }
    // A dash on the open side tells that the window goes on beyond the chart: "– 04:10" was
    // already open at the start.
    std::string both = start.empty() ? "\u2013 " + end
                       : end.empty() ? start + " \u2013"
                                     : start + "\u2013" + end;
    double w2 = textWidth(both, size);
    // The clamp keeps the whole label between the plot's edges even when the window lies at one of
    // them.
    double mid = std::clamp((x0 + x1) / 2, G::kPlotLeft + w2 / 2, G::kPlotRight - w2 / 2);
    // A label that would run into the one before it is left out; its window is still shown by its
    // shading.
    if (mid - w2 / 2 < free) continue;
    svg.text(mid, G::kPlotTop - 5, both, "middle", size, kWindowText);
    free = mid + w2 / 2 + 6;
  }
}

void Svg::sunNoise() {
  for (const Span& s : chart_.sunNoise) {
    // The hatch is partly transparent and drawn after the windows, so a common window stays
    // visible where the Sun disturbs it.
    double x0 = xAt(s.start), x1 = xAt(s.end);
    rect(x0, G::kPlotTop, std::max(x1 - x0, 1.0), G::kPlotBottom - G::kPlotTop,
         "fill=\"url(#sun-hatch)\" fill-opacity=\"0.55\"");
  }
}

void Svg::grid() {
  for (double t : chart_.elevation.ticks) {
    // Zero is skipped here because the horizon gets a darker and wider line of its own below.
    if (t == 0) continue;
    line(G::kPlotLeft, y(t), G::kPlotRight, y(t), kGridColour, 1);
  }
  for (UtcMinute t : chart_.timeTicks) {
    line(xAt(t), G::kPlotTop, xAt(t), G::kPlotBottom, kGridColour, 1);
  }
  // Nothing clips this line, so it relies on the elevation axis containing zero; the crossings
  // rely on it as well.
  line(G::kPlotLeft, y(0), G::kPlotRight, y(0), "#8a8a8a", 1.2);
  // The pair's own schedules, from their bars up through the plot.
  for (const ScheduleMark& s : chart_.schedules) {
    // A schedule already under way when the period starts has no line, as its start would lie left
    // of the plot.
    if (!s.pair || s.start < chart_.from) continue;
    line(xAt(s.start), G::kPlotTop, xAt(s.start), G::kPlotBottom, kPairFill, 1,
         " stroke-dasharray=\"3 4\" stroke-opacity=\"0.6\"");
  }
}

void Svg::curves() {
  // Everything up to the closing tag is cut at the plot's edges, which is why the points below
  // need not be limited to the axis exactly.
  add("<g clip-path=\"url(#plot-clip)\" fill=\"none\" stroke-linejoin=\"round\" "
      "stroke-linecap=\"round\">");
  const char* colours[2] = {kSvgColourA, kSvgColourB};
  const char* ids[2] = {"curve-a", "curve-b"};
  const char* dashes[2] = {"", " stroke-dasharray=\"9 5\""};
  // Each limit shown, in its station's colour; a limit both stations share is one grey line.
  for (bool lowest : {true, false}) {
    const StationCurve& a = chart_.stations[0];
    const StationCurve& b = chart_.stations[1];
    auto shown = [&](const StationCurve& c) { return lowest ? c.lowestShown : c.highestShown; };
    auto value = [&](const CurvePoint& p) { return lowest ? p.lowestDeg : p.highestDeg; };
    // The limits count as shared only if both are shown and agree at every sample. The points are
    // compared by index, so the two lists are taken to be sampled at the same minutes.
    bool same = shown(a) && shown(b) && a.points.size() == b.points.size();
    for (std::size_t i = 0; same && i < a.points.size(); ++i) {
      same = value(a.points[i]) == value(b.points[i]);
    }
    for (std::size_t s = 0; s < 2; ++s) {
      const StationCurve& c = chart_.stations[s];
      // When the limits are the same, the first station's turn draws the grey line and the
      // second's is skipped; drawing both would let one dotted line cover the other.
      if (!shown(c) || (same && s == 1)) continue;
      std::vector<std::pair<double, double>> xy;
      for (const CurvePoint& p : c.points) xy.emplace_back(x(p.minute), y(value(p)));
      add("<polyline points=\"" + points(xy) + "\" stroke=\"" + (same ? kAxisColour : colours[s]) +
          "\" stroke-width=\"1.6\" stroke-dasharray=\"1.5 4\"/>");
    }
  }
  // Drawn before the stations' curves, so that the elevations lie on top where the lines meet.
  if (chart_.conditions) {
    std::vector<std::pair<double, double>> xy;
    for (const ConditionPoint& p : chart_.conditions->points) {
      xy.emplace_back(x(p.minute), yCondition(p.db));
    }
    add("<polyline id=\"conditions\" points=\"" + points(xy) + "\" stroke=\"" + kConditionColour +
        "\" stroke-width=\"1.6\"" + kConditionDash + "/>");
  }
  for (std::size_t s = 0; s < 2; ++s) {
    std::vector<std::pair<double, double>> xy;
    for (const CurvePoint& p : chart_.stations[s].points) {
      // Points far below the axis are raised to 5 degrees under its lower end. On an axis from 0,
      // a Moon at -40 is plotted at -5: still outside the plot and clipped away, but without
      // coordinates far off the sheet.
      xy.emplace_back(x(p.minute), y(std::max(p.elevationDeg, chart_.elevation.lo - 5)));
    }
    add(std::string("<polyline id=\"") + ids[s] + "\" points=\"" + points(xy) + "\" stroke=\"" +
        colours[s] + "\" stroke-width=\"2.6\"" + dashes[s] + "/>");
  }
  add("</g>");
}

// Moonrise and moonset: a triangle on the horizon line in the station's colour, its time under
// the line (the first station's on the upper row, the second's on the lower).
void Svg::crossings() {
  const char* colours[2] = {kSvgColourA, kSvgColourB};
  const double y0 = y(0);
  for (std::size_t s = 0; s < 2; ++s) {
    // Each station has a row of its own, so labels need to be kept apart only from those of the
    // same station. The crossings must come in order of time.
    double free = -1e9;  // the first x the row's next label may take
    for (const MoonCrossing& c : chart_.stations[s].crossings) {
      double cx = xAt(c.at);
      // Rising points up, with its tip 10 units above the horizon; setting is the same triangle
      // upside down.
      std::string path = c.rising
                             ? "M" + num(cx - 6) + "," + num(y0 + 1) + " L" + num(cx) + "," +
                                   num(y0 - 10) + " L" + num(cx + 6) + "," + num(y0 + 1) + " Z"
                             : "M" + num(cx - 6) + "," + num(y0 - 10) + " L" + num(cx) + "," +
                                   num(y0 + 1) + " L" + num(cx + 6) + "," + num(y0 - 10) + " Z";
      add("<path d=\"" + path + "\" fill=\"" + colours[s] + "\" stroke=\"#ffffff\" " +
          "stroke-width=\"0.8\"/>");
      // The rows lie 13 and 25 units under the horizon line.
      double ty = y0 + 13 + 12 * static_cast<double>(s);
      // Digits all have the same estimated width, so one sample time serves for every label.
      double w = textWidth("00:00", 11);
      double tx = std::clamp(cx, G::kPlotLeft + w / 2 + 2, G::kPlotRight - w / 2 - 2);
      // Only the time is dropped when there is no room; the triangle is already drawn.
      if (tx - w / 2 < free) continue;
      haloText(tx, ty, clockTime(fromUtcMinute(c.at)), "middle", 11, colours[s]);
      free = tx + w / 2 + 4;
    }
  }
}

void Svg::axes() {
  // The frame comes after the curves, so their clipped ends do not cover it. Its data attributes
  // state the period and the elevation range, from which, with the rectangle's own position and
  // size, a script can turn coordinates back into times and degrees.
  add(std::string("<rect x=\"") + num(G::kPlotLeft) + "\" y=\"" + num(G::kPlotTop) + "\" width=\"" +
      num(G::kPlotRight - G::kPlotLeft) + "\" height=\"" + num(G::kPlotBottom - G::kPlotTop) +
      "\" id=\"plot\" fill=\"none\" stroke=\"" + kAxisColour +
      "\" stroke-width=\"1\" data-from=\"" + isoMinute(chart_.from) + "\" data-until=\"" +
      isoMinute(chart_.until) + "\" data-elevation-lo=\"" + num(chart_.elevation.lo) +
      "\" data-elevation-hi=\"" + num(chart_.elevation.hi) + "\"/>");
  for (double t : chart_.elevation.ticks) {
    line(G::kPlotLeft - 5, y(t), G::kPlotLeft, y(t), kAxisColour, 1);
    text(G::kPlotLeft - 8, y(t) + 4.5, fixedText(t, 0) + "\u00B0", "end", 13, kAxisColour);
  }
  double midY = (G::kPlotTop + G::kPlotBottom) / 2;
  // Rotated about its own anchor point, so the words turn in place; the two numbers in the
  // transform must match the position.
  text(22, midY, "Moon elevation", "middle", 13, kAxisColour,
       " transform=\"rotate(-90 22 " + num(midY) + ")\"");
  bool first = true;
  for (UtcMinute t : chart_.timeTicks) {
    double tx = xAt(t);
    line(tx, G::kPlotBottom, tx, G::kPlotBottom + 5, kAxisColour, 1);
    UtcTime when = fromUtcMinute(t);
    text(tx, kTickLabelY, clockTime(when), "middle", 12, kAxisColour);
    // The date stands under the first tick and under each midnight. The other ticks carry only the
    // time, as repeated dates would crowd the row.
    if (first || minuteOfDay(t) == 0) {
      text(tx, kDateLabelY, isoDate(when), "middle", 11, "#666666");
    }
    first = false;
  }
  if (chart_.conditions) {
    const ChartAxis& a = chart_.conditions->axis;
    int decimals = 0;
    // One tick that is not whole gives all labels a decimal, so 0, 0.5 and 1 read 0.0, 0.5 and
    // 1.0.
    for (double t : a.ticks) decimals = std::fmod(t, 1.0) == 0 ? decimals : 1;
    for (double t : a.ticks) {
      double ty = yCondition(t);
      line(G::kPlotRight, ty, G::kPlotRight + 5, ty, kConditionColour, 1);
      text(G::kPlotRight + 8, ty + 4.5, fixedText(t, decimals), "start", 12, kConditionColour);
    }
    double rx = G::kWidth - 18;
    std::string title = chart_.conditions->kind == ConditionKind::kDegradation
                            ? "degradation (dB)"
                            : "distance term (dB)";
    text(rx, midY, title, "middle", 13, kConditionColour,
         " transform=\"rotate(90 " + num(rx) + " " + num(midY) + ")\"");
  }
}

// The schedules as bars of their length in lanes under the time axis, labelled with their
// time, stations and frequency where there is room. Bars whose labels could meet form a
// cluster; a cluster is laid out with the longest labels that let every bar take a lane where
// it and its label meet nothing (each bar the first such lane, its whole label, else its time
// alone, else none), else with times only, else with no labels; where even bars alone do not
// fit, a bar goes into the lane that comes free first.
void Svg::schedules() {
  if (chart_.schedules.empty()) return;
  text(G::kPlotLeft - 8, kLaneTop + 15, "book", "end", 12, "#666666");
  const double size = 11.5, gap = 8;
  struct Item {
    // Points into the chart's own list, which stays unchanged while the bars are laid out.
    const ScheduleMark* mark;
    double x0, x1;
    std::string full, time;
  };
  std::vector<std::vector<Item>> clusters;
  double clusterEnd = -1e9;
  for (const ScheduleMark& s : chart_.schedules) {
    // A bar that began before the period is cut at the plot's left edge, but its label still gives
    // its real start time.
    Item item{&s, std::max(xAt(s.start), G::kPlotLeft), 0, "", clockTime(fromUtcMinute(s.start))};
    // Cut at the right edge too, and kept at least 2 units wide so that a very short schedule can
    // be seen.
    item.x1 = std::max(std::min(xAt(s.start + s.minutes), G::kPlotRight), item.x0 + 2);
    item.full = item.time + " " + bookText(s.statA) + "\u2013" + bookText(s.statB);
    if (!s.freq.empty()) {
      // A frequency field made only of digits and points is taken as a number and gets its unit:
      // "144.1" becomes "144.1 MHz". Any other text is shown as it was entered.
      bool number = s.freq.find_first_not_of("0123456789.") == std::string::npos;
      item.full += " " + bookText(s.freq) + (number ? " MHz" : "");
    }
    // A label reaches at most its width beyond either end of its bar.
    const double reach = textWidth(item.full, size) + 4 + gap;
    // A new cluster begins when even a label to the left of this bar could not touch anything
    // before it. This needs the schedules in order of start, and it is what allows each cluster to
    // be laid out with all lanes free.
    if (clusters.empty() || item.x0 - reach > clusterEnd) clusters.emplace_back();
    clusters.back().push_back(item);
    clusterEnd = std::max(clusterEnd, item.x1 + reach);
  }
  auto place = [&](const Item& item, const std::string& label) {
    Placement p{label, "start", item.x0 + 4, item.x0, item.x1, false};
    if (label.empty()) return p;
    const double w = textWidth(label, size);
    // Inside, the label needs 4 units of margin at each end. Otherwise it goes to the right of the
    // bar, and to the left only where the right would pass the plot's edge.
    if (item.x1 - item.x0 >= w + 8) {
      p.inside = true;
    } else if (item.x1 + 4 + w <= G::kPlotRight) {
      p.x = item.x1 + 4;
      p.hi = item.x1 + 4 + w;
    } else {
      p.anchor = "end";
      p.x = item.x0 - 4;
      // The label widens the stretch to the left, so the lane must have been free since before the
      // label, not just before the bar.
      p.lo = item.x0 - 4 - w;
    }
    return p;
  };
  // The lanes and labels of a cluster with labels from the first of the candidates on; none
  // where a bar finds no lane, unless it may go where the lane comes free first.
  using Layout = std::vector<std::pair<std::size_t, Placement>>;
  auto layout = [&](const std::vector<Item>& items, int firstCandidate,
                    bool crowd) -> std::optional<Layout> {
    std::vector<double> laneFree(kLanes, -1e9);
    Layout out;
    for (const Item& item : items) {
      const std::string candidates[] = {item.full, item.time, ""};
      std::optional<std::pair<std::size_t, Placement>> chosen;
      // A shorter label is tried only after the longer one has failed in all lanes, so a bar moves
      // to a lower lane before it loses any words.
      for (int c = firstCandidate; c < 3 && !chosen; ++c) {
        Placement p = place(item, candidates[c]);
        for (std::size_t l = 0; l < laneFree.size() && !chosen; ++l) {
          if (laneFree[l] <= p.lo) chosen = std::make_pair(l, p);
        }
      }
      // Giving up here sends the whole cluster back for a try with shorter labels, which leaves
      // more room for the bars that come later.
      if (!chosen && !crowd) return std::nullopt;
      if (!chosen) {
        auto first = std::min_element(laneFree.begin(), laneFree.end());
        // The bar goes without a label and may overlap the one before it in that lane.
        chosen =
            std::make_pair(static_cast<std::size_t>(first - laneFree.begin()), place(item, ""));
      }
      // The maximum matters for a crowded bar: it may end before an earlier bar of its lane does,
      // and the lane must not then count as free too soon.
      laneFree[chosen->first] = std::max(laneFree[chosen->first], chosen->second.hi + gap);
      out.push_back(*chosen);
    }
    return out;
  };
  struct Label {
    Placement where;
    double y;
    bool onDark;
  };
  std::vector<Label> labels;
  for (const std::vector<Item>& items : clusters) {
    std::optional<Layout> lanes;
    for (int first = 0; first < 3 && !lanes; ++first) lanes = layout(items, first, false);
    // With crowding allowed, every bar finds a lane, so the result is present when it is read
    // below.
    if (!lanes) lanes = layout(items, 2, true);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& item = items[i];
      const auto& [lane, where] = (*lanes)[i];
      const double ly = kLaneTop + static_cast<double>(lane) * kLaneHeight;
      rect(item.x0, ly + 2, item.x1 - item.x0, kLaneHeight - 6,
           item.mark->pair ? std::string("fill=\"") + kPairFill + "\" rx=\"2\""
                           : std::string("fill=\"") + kOtherFill + "\" stroke=\"" + kOtherStroke +
                                 "\" stroke-width=\"1\" rx=\"2\"");
      if (!where.label.empty()) {
        // Labels are kept back until all bars are drawn; a label beside its bar could otherwise be
        // covered by a later one. White text is used only inside the pair's dark bars.
        labels.push_back(Label{where, ly + kLaneHeight / 2 + 3, where.inside && item.mark->pair});
      }
    }
  }
  for (const Label& l : labels) {
    if (l.onDark) {
      text(l.where.x, l.y, l.where.label, l.where.anchor, size, "#ffffff");
    } else {
      haloText(l.where.x, l.y, l.where.label, l.where.anchor, size, kTextColour);
    }
  }
}

// What the chart takes its figures as, in sentences filled into two lines at the bottom.
void Svg::footer() {
  // Whole degrees are shown without a decimal, others with one: 10 gives "10°" and 7.5 gives
  // "7.5°".
  auto degrees = [](double v) { return fixedText(v, std::fmod(v, 1.0) == 0 ? 0 : 1) + "\u00B0"; };
  std::vector<std::string> sentences = {
      "Elevations: the precise Moon (ERFA), geometric, no refraction.",
      "Common window: the Moon within both stations' limits."};
  if (!chart_.sunNoise.empty()) {
    std::string sun = "Sun noise: the Sun within " + degrees(chart_.sunWarningDeg) +
                      " of the Moon at either station";
    if (chart_.beamDeg) sun += " (two beam widths of " + degrees(*chart_.beamDeg) + ")";
    sentences.push_back(sun + ".");
  }
  if (chart_.conditions && chart_.conditions->kind == ConditionKind::kDegradation) {
    sentences.push_back(
        "Degradation: the sky behind the Moon and both distances against the "
        "coldest sky of its path at a close perigee, receiver " +
        fixedText(chart_.conditions->receiverK, 0) + " K.");
  } else if (chart_.conditions) {
    const long km = std::lround(sky::kDistanceReferenceKm);
    sentences.push_back("Distance term: the loss over both distances against the Moon at " +
                        std::to_string(km / 1000) + "," +
                        std::to_string(km % 1000 + 1000).substr(1) + " km.");
  }
  std::vector<std::string> lines(1);
  for (const std::string& s : sentences) {
    std::string joined = lines.back().empty() ? s : lines.back() + " " + s;
    // Sentences are not broken. One that does not fit moves to the next line as a whole, and one
    // too long for any line stands alone.
    if (!lines.back().empty() && textWidth(joined, 11) > G::kWidth - 40) {
      lines.push_back(s);
    } else {
      lines.back() = joined;
    }
  }
  // The first baseline is raised by 16 units for each further line, so two lines stand at 572 and
  // 588.
  double ty = kFooterY - 16 * static_cast<double>(lines.size() - 1);
  for (const std::string& l : lines) {
    text(G::kWidth / 2, ty, l, "middle", 11, "#777777");
    ty += 16;
  }
}

// The order is the stacking: shaded areas first, then the grid and the window times, then curves
// and crossings, and the axes over them. head must come first, as it opens the document that the
// last line closes.
std::string Svg::render() {
  head();
  legend();
  windows();
  sunNoise();
  grid();
  windowLabels(*this, chart_);
  curves();
  crossings();
  axes();
  schedules();
  footer();
  add("</svg>");
  return out_;
}

}  // namespace

double svgChartSampleSeconds(int minutes) {
  // Spreads 720 steps over the period: a day of 1440 minutes is sampled every 120 seconds, 12
  // hours every 60. The decimal in 60.0 keeps the division from being cut to whole seconds.
  return minutes * 60.0 / 720;
}

std::string svgChart(const Chart& chart) {
  // The drawing object lasts only for this expression, and the chart it refers to belongs to the
  // caller.
  return Svg(chart).render();
}

}  // namespace lunaplan
