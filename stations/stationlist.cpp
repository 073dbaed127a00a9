/*
 * Folds the records of the station file into one entry per call in a single pass. A map from call
 * to position finds the entry again when a call repeats. The first usable location stays, while
 * later personals replace earlier ones.
 */
#include "stations/stationlist.h"

#include <unordered_map>

namespace lunaplan {

StationList listStations(const DataDir& dir) {
  StationList out;
  TextReader in;
  const int code = dir.openRead(kStationFile, in);
  if (code == iocode::kFileNotFound) return out;
  if (code != iocode::kOk) throw IoError(code, "opening", kStationFile, dir.lastError());
  out.found = true;
  for (int i = 0; i < 3 && !in.eof(); ++i) in.readLine();
  std::unordered_map<std::string, std::size_t> byCall;
  long line = 4;
  while (!in.eof()) {
    const std::string callLine = in.readLine();
    const std::string latitude = in.readLine();
    const std::string longitude = in.readLine();
    const std::string call = recordCall(callLine);
    if (!call.empty()) {
      // The size is the index the push_back below fills; an index stays right when the vector
      // grows, where a pointer might not.
      auto [at, fresh] = byCall.try_emplace(call, out.stations.size());
      if (fresh) {
        ListedStation s;
        s.call = call;
        s.line = line;
        out.stations.push_back(s);
      }
      ListedStation& s = out.stations[at->second];
      // The subcommands' reading: the first record that is plainly a location counts, and
      // without one the first refused record says why.
      if (!s.where) {
        const CheckedLocation checked = checkedLocation(latitude, longitude);
        s.where = checked.where;
        if (s.where) {
          // A usable record after a refused one drops the reason kept so far.
          s.problem.clear();
        } else if (s.problem.empty()) {
          s.problem = std::string(kStationFile) + " line " +
                      std::to_string(line + checked.badLine) + ": " + checked.problem;
        }
      }
      bool hasBlank = false;
      // A later record without a blank after the call leaves the personals found before.
      if (callOfLine(callLine, &hasBlank) == call && hasBlank) {
        s.personals = personalsOfLine(callLine);
      }
    }
    line += 3;
  }
  return out;
}

}  // namespace lunaplan
