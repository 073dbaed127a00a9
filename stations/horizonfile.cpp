#include "stations/horizonfile.h"

namespace lunaplan {

namespace {

// Keeps the records of the calls wanted, each with its problem named by file and line.
class Keeper {
 public:
  Keeper(const std::set<std::string>& calls, HorizonFile& out) : calls_(calls), out_(out) {}
  void operator()(sky::HorizonRecord&& r) {
    if (!calls_.count(r.call)) return;
    StationHorizon h;
    if (r.problem.empty()) {
      h.mask = std::move(r.mask);
    } else {
      h.problem =
          std::string(kHorizonFile) + " line " + std::to_string(r.problemLine) + ": " + r.problem;
    }
    // A second record of a call is a problem of its own, and the call's record as a whole
    // cannot be used.
    auto [at, fresh] = out_.stations.emplace(r.call, h);
    if (!fresh && !h.problem.empty()) at->second = h;
  }

 private:
  const std::set<std::string>& calls_;
  HorizonFile& out_;
};

}  // namespace

HorizonFile readHorizonFile(const DataDir& dir, const std::set<std::string>& calls) {
  HorizonFile out;
  TextReader in;
  const int code = dir.openRead(kHorizonFile, in);
  if (code == iocode::kFileNotFound) return out;
  if (code != iocode::kOk) throw IoError(code, "opening", kHorizonFile, dir.lastError());
  out.found = true;
  sky::HorizonParser parser(Keeper(calls, out));
  while (!in.eof()) parser.line(in.readLine());
  parser.finish();
  return out;
}

HorizonFile horizonsOfText(const std::string& text, const std::set<std::string>& calls) {
  HorizonFile out;
  out.found = true;
  sky::HorizonParser parser(Keeper(calls, out));
  for (const std::string& line : splitDosText(text)) parser.line(line);
  parser.finish();
  return out;
}

}  // namespace lunaplan
