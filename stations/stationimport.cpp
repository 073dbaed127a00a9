/*
 * Turns a call list into new station records in two steps. Planning sorts the lines into added,
 * present and refused and writes nothing. Appending takes records such as the added ones and hands
 * them to the file layer in one call.
 */
#include "stations/stationimport.h"

#include "stations/calllist.h"
#include "stations/location.h"
#include "stations/locator.h"

namespace lunaplan {

StationImport planStationImport(TextReader& list, std::unordered_set<std::string> held) {
  StationImport out;
  long line = 0;
  while (!list.eof()) {
    std::string_view text = list.readLineView();
    // The count goes up for every line, skipped ones included, so a refusal names the line's place
    // in the list.
    if (++line == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    CallListLine l = parseCallListLine(text);
    switch (l.kind) {
      case CallListLine::Kind::kNothing:
        break;
      case CallListLine::Kind::kRefused:
        out.refused.push_back({line, std::move(l.problem)});
        break;
      case CallListLine::Kind::kStation:
        // held grows with each new call, so a second line for it counts as present even with
        // another locator.
        if (held.insert(l.call).second) {
          out.added.push_back(stationAtLocator(l.call, l.locator));
        } else {
          ++out.present;
        }
        break;
    }
  }
  return out;
}

Station stationAtLocator(const std::string& call, const std::string& locator) {
  const GeoPoint centre = locatorCentre(locator);
  Station s;
  s.call = call;
  s.latitude = latitudeLine(centre.latitude);
  s.longitude = longitudeLine(centre.longitude);
  return s;
}

void appendStations(DataDir& dir, const std::vector<Station>& stations) {
  std::vector<std::string> lines;
  // Room for three lines a station, the heading and the end marker: 10 for two stations.
  lines.reserve(3 * stations.size() + 4);
  if (!dir.exists(kStationFile))
    lines.assign(std::begin(kStationHeading), std::end(kStationHeading));
  for (const Station& s : stations) {
    lines.push_back(stationCallLine(s.call, s.name, s.other));
    lines.push_back(s.latitude);
    lines.push_back(s.longitude);
  }
  lines.push_back("\x1a");
  dir.append(kStationFile, lines);
}

}  // namespace lunaplan
