// Every station of EME.PCH as the subcommands take it, for listings and imports: one entry per
// call, in the order of the call's first record, with the location of its first record that
// the strict reading takes (checkedLocation: the one the subcommands use) and the personals F3
// shows for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/datadir.h"
#include "stations/coordinates.h"
#include "stations/stationfile.h"

namespace lunaplan {

struct ListedStation {
  std::string call;  // as the coordinate search takes it (recordCall)
  std::optional<StationCoordinates> where;
  long line = 0;        // the line of the call's first record
  std::string problem;  // without a usable record: why, "EME.PCH line 17: ..."
  Personals personals;  // of the call's last record with personals
};

struct StationList {
  bool found = false;  // false when there is no EME.PCH
  std::vector<ListedStation> stations;
};

// Reads EME.PCH once: the heading's three lines are passed over, then a record every three
// lines. A record without a call names no station. A file that is there but cannot be read
// throws IoError.
StationList listStations(const DataDir& dir);

}  // namespace lunaplan
