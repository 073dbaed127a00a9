// A call list of the field (stations/calllist.h) taken into EME.PCH: one record for each call
// the file does not hold yet, located at the centre of its locator's square, in the record
// format of the location entry (the call alone on its line, then "52.52 N" and "13.04 E").
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "files/datadir.h"
#include "stations/stationfile.h"

namespace lunaplan {

struct StationImport {
  std::vector<Station> added;  // in the order of the list
  std::size_t present = 0;     // lines of a call EME.PCH holds, or an earlier line gave
  struct Refusal {
    long line = 0;
    std::string problem;
  };
  std::vector<Refusal> refused;  // lines that are not a call and a locator
};

// Reads the list to its end. held: the calls EME.PCH holds, as the station lookup takes them
// (exactly, in capitals as stored). A UTF-8 byte order mark before the first line is passed
// over.
StationImport planStationImport(TextReader& list, std::unordered_set<std::string> held);

// The record of a call at the centre of a valid locator's square.
Station stationAtLocator(const std::string& call, const std::string& locator);

// Appends the stations to EME.PCH through the file layer (every line after whatever the file
// holds, cut back on failure), followed by the end marker; a missing EME.PCH is created with
// the heading. Failures throw IoError (FileChanged when another program changed the file since
// it was read).
void appendStations(DataDir& dir, const std::vector<Station>& stations);

}  // namespace lunaplan
