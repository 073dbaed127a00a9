// EME.HOR, the stations' horizon masks (sky/horizonmask.h has the format), read from the data
// directory for the calls a feature asks about. The file is passed through once, one record at
// a time, and only the records of those calls are kept.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "files/datadir.h"
#include "sky/horizonmask.h"

namespace lunaplan {

inline constexpr const char* kHorizonFile = "EME.HOR";

// The horizon of one station that has a record: its mask, or why the record cannot be used
// ("EME.HOR line 12: the azimuth 370 is not within 0 to 360").
struct StationHorizon {
  sky::HorizonMask mask;
  std::string problem = {};
};

struct HorizonFile {
  bool found = false;  // false when there is no EME.HOR: every horizon is flat
  // The calls asked for that have a record; every other call has a flat horizon.
  std::map<std::string, StationHorizon> stations;
};

// Where a feature gets the masks of the calls it works on (readHorizonFile of a directory, or
// a test's own); throws IoError when the file cannot be read.
using HorizonLookup = std::function<HorizonFile(const std::set<std::string>& calls)>;

// Reads EME.HOR for the calls (in capitals; the file's calls are taken in capitals). A missing
// file gives no record; one that is there but cannot be read throws IoError, as EME.PCH does.
HorizonFile readHorizonFile(const DataDir& dir, const std::set<std::string>& calls);

// Every record of a whole text of EME.HOR, for the calls (the fuzz target's way in).
HorizonFile horizonsOfText(const std::string& text, const std::set<std::string>& calls);

}  // namespace lunaplan
