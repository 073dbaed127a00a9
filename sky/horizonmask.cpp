/*
 * Reads station horizon profiles from text, and answers how high the horizon stands at an azimuth.
 * Each line is split into words and drives a small state machine: a lone call opens a record,
 * number pairs add points, and a blank line, another call or the end of the text closes it. Text
 * problems are kept as messages in the record instead of being thrown, and only the first one
 * counts. Points are checked as they arrive, because the finished mask relies on their order
 * without checking it again. Lines must be fed in file order, with finish() last.
 */
#include "sky/horizonmask.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace lunaplan::sky {

namespace {

constexpr std::size_t kMaxCall = 10;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The words are views into the caller's text, so they are valid only as long as that text is.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isBlank(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !isBlank(text[end])) ++end;
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// A plain decimal number: an optional sign, digits, optionally a point and digits.
std::optional<double> decimalNumber(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  const std::size_t digits = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  if (at == digits) return std::nullopt;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == fraction) return std::nullopt;
  }
  // The whole word must be used up: "12x" and "1e3" both stop at the letter and are refused, so
  // from_chars never sees an exponent.
  if (at != text.size()) return std::nullopt;
  // from_chars takes no plus sign.
  const std::size_t from = text[0] == '+' ? 1 : 0;
  double value = 0;
  const auto result = std::from_chars(text.data() + from, text.data() + text.size(), value);
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}

// A word that stands for a call, not for a point gone wrong: no number, a letter in it, no
// comma.
bool callWord(std::string_view w) {
  if (decimalNumber(w) || w.find(',') != std::string_view::npos) return false;
  for (char c : w) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  }
  return false;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

// One pass finds the extremes and the steepest segment. With points 10/5 and 350/15 the first
// segment spans 340 degrees, while the closing one spans 10 - 350 + 360 = 20 and gives the
// steepest slope, 10 / 20 = 0.5.
HorizonMask::HorizonMask(std::vector<HorizonPoint> points) : points_(std::move(points)) {
  if (points_.empty()) return;
  lowest_ = highest_ = points_[0].elevationDeg;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const HorizonPoint& p = points_[i];
    lowest_ = std::min(lowest_, p.elevationDeg);
    highest_ = std::max(highest_, p.elevationDeg);
    // Each point to the next, and the last through 360 to the first.
    const HorizonPoint& q = points_[(i + 1) % points_.size()];
    double span = q.azimuthDeg - p.azimuthDeg;
    if (i + 1 == points_.size()) span += 360;
    // The closing span is 0 when the profile has points at both 0 and 360; skipping it avoids a
    // division by zero.
    if (span > 0)
      steepest_ = std::max(steepest_, std::fabs(q.elevationDeg - p.elevationDeg) / span);
  }
}

double HorizonMask::elevationAt(double azimuthDeg) const {
  if (points_.empty()) return 0;
  if (points_.size() == 1) return points_[0].elevationDeg;
  double az = std::fmod(azimuthDeg, 360.0);
  // fmod keeps the sign of its argument: -90 stays -90 and becomes 270 here.
  if (az < 0) az += 360;
  if (!(az >= 0 && az < 360)) az = 0;  // not a number, or a rounding up to 360
  const auto next =
      std::upper_bound(points_.begin(), points_.end(), az,
                       [](double a, const HorizonPoint& p) { return a < p.azimuthDeg; });
  // The segment around az: between two points, or from the last through 360 to the first.
  HorizonPoint before, after;
  // With points 10/5 and 350/15, azimuth 355 lies past the last point: the first moves to 370,
  // giving 15 - 10 * 5 / 20 = 12.5. Azimuth 5 lies before the first: the last moves to -10, giving
  // 15 - 10 * 15 / 20 = 7.5.
  if (next == points_.begin() || next == points_.end()) {
    before = points_.back();
    after = points_.front();
    if (next == points_.begin()) {
      before.azimuthDeg -= 360;
    } else {
      after.azimuthDeg += 360;
    }
  } else {
    before = *std::prev(next);
    after = *next;
  }
  const double span = after.azimuthDeg - before.azimuthDeg;
  if (span <= 0) return before.elevationDeg;
  return before.elevationDeg +
         (after.elevationDeg - before.elevationDeg) * (az - before.azimuthDeg) / span;
}

// Both sides are compared as whole tenths: 11.96 against 12.04 is 120 against 120 and counts as
// clear, and so does -0.04 against 0.
bool clearOfHorizon(double elevationDeg, double horizonDeg) {
  return std::round(elevationDeg * 10) >= std::round(horizonDeg * 10);
}

HorizonParser::HorizonParser(std::function<void(HorizonRecord&&)> take) : take_(std::move(take)) {}

void HorizonParser::line(std::string_view text) {
  // Blank and comment lines are counted too, so that the reported numbers match the text.
  ++lineNo_;
  const std::size_t comment = text.find('#');
  const std::vector<std::string_view> w = words(text.substr(0, comment));
  if (w.empty()) {
    // A blank line ends the record; a line of a comment alone does not.
    if (comment == std::string_view::npos && open_) endRecord();
    return;
  }
  const bool callLine = callWord(w[0]);
  if (!open_) {
    // Points with no call before them belong to no station: they are passed over up to the
    // next blank line, as the rest of a malformed record is.
    if (!callLine) {
      // The record is opened with an empty call, which is how endRecord knows to drop it instead
      // of handing it on.
      open_ = true;
      record_ = HorizonRecord{};
      record_.line = lineNo_;
      record_.problemLine = lineNo_;
      record_.problem = "an azimuth and an elevation without a call before them";
      return;
    }
    startRecord(std::string(w[0]));
    if (w.size() > 1) fail("the call " + quoted(w[0]) + " is not alone on its line");
    return;
  }
  if (callLine && w.size() == 1) {
    // A call inside a record: the record before it lacks its blank line, and the new record
    // is read as if it were there.
    if (record_.problem.empty())
      fail("no blank line ends the record before the call " + quoted(w[0]));
    // The old record has to be handed on first, since startRecord overwrites record_ and clears
    // the points.
    endRecord();
    startRecord(std::string(w[0]));
    return;
  }
  // After a problem the remaining lines are skipped, but only from here on: blank lines and lone
  // calls above must still end the record.
  if (!record_.problem.empty()) return;
  if (w.size() != 2) {
    fail(quoted(text.substr(0, comment)) + " is not an azimuth and an elevation");
    return;
  }
  point(w[0], w[1]);
}

void HorizonParser::finish() {
  if (open_) endRecord();
}

void HorizonParser::startRecord(std::string call) {
  open_ = true;
  points_.clear();
  record_ = HorizonRecord{};
  record_.line = lineNo_;
  // Capitals come before the lookup in seen_, so that the same call in another case counts as a
  // second record.
  for (char& c : call) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  record_.call = std::move(call);
  bool printable = true;
  // Bytes above 0x7f fail whether char is signed (negative, so not above ' ') or unsigned (not
  // below 0x7f).
  for (char c : record_.call) printable = printable && c > ' ' && c < 0x7f && c != ',';
  if (record_.call.size() > kMaxCall || !printable) {
    fail(quoted(record_.call) + " is not a call (at most " + std::to_string(kMaxCall) +
         " letters, digits and signs)");
    return;
  }
  // emplace leaves an existing entry alone, so a third record also names the first one's line. A
  // call stays listed even if its record turns out malformed later.
  const auto [at, fresh] = seen_.emplace(record_.call, lineNo_);
  if (!fresh) {
    fail("a second record of " + record_.call + " (the first is at line " +
         std::to_string(at->second) + ")");
  }
}

void HorizonParser::endRecord() {
  open_ = false;
  if (record_.problem.empty() && points_.empty()) {
    record_.problemLine = record_.line;
    record_.problem = "no azimuth and elevation follow the call " + record_.call;
  }
  // The mask is built only from a record with no problem, which is what meets the constructor's
  // precondition.
  if (record_.problem.empty()) record_.mask = HorizonMask(std::move(points_));
  points_.clear();
  if (!record_.call.empty()) take_(std::move(record_));
  record_ = HorizonRecord{};
}

// Keeps the first problem and drops the points gathered so far. The record stays open, so that its
// remaining lines are not taken for a new one.
void HorizonParser::fail(std::string problem) {
  if (!record_.problem.empty()) return;
  record_.problemLine = lineNo_;
  record_.problem = std::move(problem);
  points_.clear();
}

void HorizonParser::point(std::string_view first, std::string_view second) {
  const std::optional<double> az = decimalNumber(first), el = decimalNumber(second);
  if (!az || !el) {
    fail(quoted(std::string(first) + " " + std::string(second)) +
         " is not an azimuth and an elevation");
    return;
  }
  if (*az < 0 || *az > 360) {
    fail("the azimuth " + std::string(first) + " is not within 0 to 360");
    return;
  }
  if (*el < kHorizonLowestDeg || *el > kHorizonHighestDeg) {
    fail("the elevation " + std::string(second) + " is not within -5 to 90");
    return;
  }
  // Equal azimuths are refused as well: elevationAt searches by bisection and divides by the
  // distance between neighbours.
  if (!points_.empty() && *az <= points_.back().azimuthDeg) {
    fail("the azimuth " + std::string(first) + " does not ascend from the one before it");
    return;
  }
  // After "0 12.5", the point "360 12.5" is accepted and "360 13" is refused, as one direction
  // cannot have two heights.
  if (*az == 360 && !points_.empty() && points_.front().azimuthDeg == 0 &&
      *el != points_.front().elevationDeg) {
    fail("azimuth 360 is azimuth 0 and needs its elevation, not " + std::string(second));
    return;
  }
  if (points_.size() >= kHorizonMaxPoints) {
    fail("more than " + std::to_string(kHorizonMaxPoints) + " points");
    return;
  }
  points_.push_back(HorizonPoint{*az, *el});
}

std::vector<HorizonRecord> parseHorizonMasks(std::string_view text) {
  std::vector<HorizonRecord> out;
  HorizonParser parser([&out](HorizonRecord&& r) { out.push_back(std::move(r)); });
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a line end is still read; a text that does end in one yields no extra
    // empty line.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Taken off here so that the carriage return does not end up in a problem message that quotes
    // the line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    parser.line(line);
    at = end + 1;
  }
  parser.finish();
  return out;
}

}  // namespace lunaplan::sky
