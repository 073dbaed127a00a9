// A station's own horizon: the elevation of the trees, roofs and hills around it at each
// azimuth, as a profile of points, and the text of EME.HOR that holds the profiles of many
// stations.
//
// EME.HOR holds one record per station: a line with the call, then one line per point with
// an azimuth and an elevation in degrees ("95 12.5"), the azimuths ascending from 0 to 360,
// the elevations from -5 to 90; a blank line ends the record. Between two points the
// elevation is interpolated linearly in azimuth, and from the last point to the first it
// wraps through 360. A '#' starts a comment, to the end of its line; a line that holds only
// a comment is passed over (it does not end a record).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lunaplan::sky {

struct HorizonPoint {
  double azimuthDeg = 0;
  double elevationDeg = 0;
};

inline constexpr double kHorizonLowestDeg = -5;
inline constexpr double kHorizonHighestDeg = 90;
// Every tenth of a degree: more is no horizon anyone has measured.
inline constexpr std::size_t kHorizonMaxPoints = 3601;

class HorizonMask {
 public:
  // No mask: the station's horizon is its fixed minimum alone.
  HorizonMask() = default;
  // The points must be a valid profile (parseHorizonMasks checks them): at least one, the
  // azimuths ascending within 0 to 360, and azimuth 360, when it is given beside 0, at the
  // elevation of 0.
  explicit HorizonMask(std::vector<HorizonPoint> points);

  bool empty() const { return points_.empty(); }
  const std::vector<HorizonPoint>& points() const { return points_; }

  // The elevation of the horizon at the azimuth (degrees, any value: taken modulo 360).
  double elevationAt(double azimuthDeg) const;
  double lowestDeg() const { return lowest_; }
  double highestDeg() const { return highest_; }
  // The largest change of elevation per degree of azimuth between two neighbouring points.
  double steepestSlope() const { return steepest_; }

 private:
  std::vector<HorizonPoint> points_;
  double lowest_ = 0, highest_ = 0, steepest_ = 0;
};

// Whether the Moon at an elevation stands clear of a horizon of another (both degrees), as a
// person reads them shown to one decimal: 12.0 is not behind a horizon of 12.0, and a flat
// horizon (0) never has "0.0" below it.
bool clearOfHorizon(double elevationDeg, double horizonDeg);

// One record of EME.HOR as it was read: the call (in capitals) and the line it stands on, and
// either the mask or, for a malformed record, the line of the fault and what it is.
struct HorizonRecord {
  std::string call;
  long line = 0;
  HorizonMask mask;
  long problemLine = 0;  // 0 when the record is good
  std::string problem = {};
};

// Reads the text of EME.HOR one line at a time (line ends already taken off) and hands every
// record on as soon as it ends, so that no more than one record is held. A malformed record
// is handed on with its problem; the records after it are read as usual. A call given a
// second time is a problem of the second record.
class HorizonParser {
 public:
  explicit HorizonParser(std::function<void(HorizonRecord&&)> take);
  void line(std::string_view text);
  // The end of the text: ends the record that is open.
  void finish();

 private:
  void startRecord(std::string call);
  void endRecord();
  void fail(std::string problem);
  void point(std::string_view first, std::string_view second);

  std::function<void(HorizonRecord&&)> take_;
  long lineNo_ = 0;
  bool open_ = false;
  HorizonRecord record_;
  std::vector<HorizonPoint> points_;
  std::map<std::string, long> seen_;  // the calls of the records so far, and their lines
};

// Every record of a whole text (CR LF or LF line ends), in file order.
std::vector<HorizonRecord> parseHorizonMasks(std::string_view text);

}  // namespace lunaplan::sky
