#include "stations/stationfile.h"

#include "files/copy.h"

namespace lunaplan {

const char* const kStationHeading[3] = {
    "LUNAPLAN station file",
    "Per station: call [name other], latitude (40.96 N), longitude (85.58 W); the name",
    "has no blank, the other text up to 36 characters. The file ends with character 26.",
};

namespace {

constexpr char kEndMarker = 26;

void writeHeading(TextWriter& out) {
  for (const char* line : kStationHeading) out.writeLine(line);
}

TextWriter createOrFail(DataDir& dir, const char* name) {
  TextWriter out;
  int code = dir.create(name, out);
  if (code != iocode::kOk) throw IoError(code, "creating", name, dir.lastError());
  return out;
}

}  // namespace

std::string removeBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

std::string callOfLine(const std::string& line, bool* hasBlank) {
  std::size_t from = !line.empty() && line[0] == ' ' ? 1 : 0;
  std::size_t blank = line.find(' ', from);
  if (hasBlank) *hasBlank = blank != std::string::npos;
  return line.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
}

Personals personalsOfLine(const std::string& line) {
  std::size_t from = !line.empty() && line[0] == ' ' ? 1 : 0;
  std::size_t blank = line.find(' ', from);
  if (blank == std::string::npos) return {};
  std::string rest = line.substr(blank + 1);
  std::size_t split = rest.find(' ');
  if (split == std::string::npos) return Personals{"", rest};
  return Personals{rest.substr(0, split), rest.substr(split + 1)};
}

std::string stationCallLine(const std::string& call, const std::string& name,
                            const std::string& other) {
  if (name.empty() && other.empty()) return call;
  std::string personals = " " + name + " " + other;
  return personals.size() > 3 ? call + personals : call;
}

void appendStation(DataDir& dir, const Station& station) {
  // The file is copied line by line to a new one with the record added, and put in place in
  // one step: everything a reader can see stays, and a failure part-way leaves the old file.
  TextReader in;
  int code = dir.openRead(kStationFile, in);
  if (code != iocode::kOk && code != iocode::kFileNotFound) {
    throw IoError(code, "reading", kStationFile, dir.lastError());
  }
  TextWriter out = createOrFail(dir, kStationFile);
  if (code == iocode::kFileNotFound) {
    writeHeading(out);
  } else {
    while (!in.eof()) out.writeLine(in.readLine());
  }
  out.writeLine(stationCallLine(station.call, station.name, station.other));
  out.writeLine(station.latitude);
  out.writeLine(station.longitude);
  out.write(std::string(1, kEndMarker));
  out.close();
}

PersonalsPair lookupPersonals(const DataDir& dir, const std::string& callA,
                              const std::string& callB) {
  const std::string a = removeBlanks(callA);
  const std::string b = removeBlanks(callB);
  PersonalsPair found;
  TextReader in;
  if (dir.openRead(kStationFile, in) != iocode::kOk) return found;
  while (!in.eof()) {
    std::string callLine = in.readLine();
    in.readLine();
    in.readLine();
    bool hasBlank = false;
    std::string call = callOfLine(callLine, &hasBlank);
    if (!hasBlank) continue;
    if (call == a) found.a = personalsOfLine(callLine);
    if (call == b) found.b = personalsOfLine(callLine);
  }
  return found;
}

void replacePersonals(DataDir& dir, const std::string& call, const std::string& name,
                      const std::string& other) {
  // EME.BAK is made a copy of EME.PCH first (EME.PCH itself stays where it is), then the new
  // EME.PCH is written from EME.BAK beside the old one and put in its place in one step. At
  // every moment EME.PCH is either the old file or the complete new one.
  int code = copyFile(dir, kStationFile, kStationBackup);
  if (code == iocode::kFileNotFound) {
    TextWriter out = createOrFail(dir, kStationFile);
    writeHeading(out);
    out.writeLine(std::string(1, kEndMarker));
    out.close();
    return;
  }
  if (code != iocode::kOk) throw IoError(code, "reading", kStationFile, dir.lastError());

  TextReader in;
  code = dir.openRead(kStationBackup, in);
  if (code != iocode::kOk) throw IoError(code, "reading", kStationBackup, dir.lastError());
  TextWriter out = createOrFail(dir, kStationFile);
  bool replaced = false;
  while (!in.eof()) {
    std::string callLine = in.readLine();
    std::string latitude = in.readLine();
    std::string longitude = in.readLine();
    if (!replaced && callOfLine(callLine) == call) {
      callLine = call + " " + name + " " + other;
      replaced = true;
    }
    out.writeLine(callLine);
    out.writeLine(latitude);
    out.writeLine(longitude);
  }
  out.writeLine(std::string(1, kEndMarker));
  out.close();
}

}  // namespace lunaplan
