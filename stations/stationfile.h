// EME.PCH, the station file: three heading lines, then one record of three lines per station
// (the call line, the latitude line, the longitude line), ended by the character 26.
//
// The call line holds the call and, when the station has personals, one blank, the name, one
// blank and the other text: "W1ABC JOE RIG 4X17EL". Every reader drops one blank at the start
// of a call line and takes the text before the first blank as the call. The file is never
// held in memory: every operation passes through it once from the top.
//
// Stations are found by their call, exactly and case-sensitively. A call may be stored more
// than once: lookupPersonals takes the last record of the call, replacePersonals changes the
// first. Both read the file in groups of three lines from its first line, so the heading is
// read as a group too (and copied unchanged by the rewrite).
#pragma once

#include <string>

#include "files/datadir.h"

namespace lunaplan {

inline constexpr const char* kStationFile = "EME.PCH";
inline constexpr const char* kStationBackup = "EME.BAK";

// The heading a new station file is created with.
extern const char* const kStationHeading[3];

// One station record as it is stored.
struct Station {
  std::string call;       // up to 10 characters, no blank
  std::string latitude;   // the whole latitude line, "40.96 N"
  std::string longitude;  // the whole longitude line, "85.58 W"
  std::string name;       // personals: up to 10 characters, no blank; empty when none
  std::string other;      // personals: up to 36 characters; empty when none
};

struct Personals {
  std::string name;
  std::string other;
  bool operator==(const Personals& o) const { return name == o.name && other == o.other; }
};

// The call line of a record: the call alone, or with " name other" when the name and the
// other text together hold at least two characters ("W1ABC JO " for the name JO).
std::string stationCallLine(const std::string& call, const std::string& name,
                            const std::string& other);

// Adds one station at the end of EME.PCH; the file then ends with the end marker right after
// the longitude line's CR LF. A missing EME.PCH is created with the heading. The file is
// rewritten as a whole, so a failure part-way leaves it as it was; failures are fatal
// (IoError).
void appendStation(DataDir& dir, const Station& station);

// The personals stored for two calls (blanks removed from both before comparing): those of
// the last record of each call. A call not found, found only on a call line without a
// blank, or empty gives empty personals; a missing or unopenable EME.PCH gives both empty.
struct PersonalsPair {
  Personals a;
  Personals b;
};
PersonalsPair lookupPersonals(const DataDir& dir, const std::string& callA,
                              const std::string& callB);

// Puts new personals on the call line of the first record of the call; the latitude and
// longitude lines stay, and the file ends with the end marker and CR LF. EME.BAK becomes a
// byte-for-byte copy of EME.PCH as it was, and the new EME.PCH is put in place in one step:
// a failure at any point is fatal (IoError) and leaves EME.PCH as it was, and every station
// stays in EME.PCH. When no record matches, EME.PCH is rewritten unchanged. When EME.PCH is
// missing, it is created holding the heading and the end marker, and EME.BAK is kept.
void replacePersonals(DataDir& dir, const std::string& call, const std::string& name,
                      const std::string& other);

// The text with every blank removed.
std::string removeBlanks(const std::string& text);

// The call of a call line as the personals readers take it: one leading blank dropped, then
// the text before the first blank. hasBlank tells whether a blank followed the call.
std::string callOfLine(const std::string& line, bool* hasBlank = nullptr);

// The personals of a call line (after its call and one blank): the name up to the next blank
// and the other text after it; without that blank the name is empty and the rest is the
// other text. Empty for a line without personals.
Personals personalsOfLine(const std::string& line);

}  // namespace lunaplan
