// The text reader on any bytes, read the two ways the program reads: line by line, and in runs
// of plain lines (each ended by CR LF, no longer than a line may be, taken by a filter) as a
// long book's kept lines are copied. However the reads fall and however the two ways take
// turns, the lines are those the text split in memory gives, and a run holds only plain lines
// the filter took. The first byte chooses the filter and the turns.
#include <string>
#include <vector>

#include "files/datadir.h"
#include "fuzz.h"

using namespace lunaplan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned mode = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzz::MemoryFiles::setFile(text);
  DataDir dir{"/fuzz"};
  dir.setSysCalls(fuzz::MemoryFiles::table());
  TextReader in;
  FUZZ_CHECK(dir.openRead("SCHED.LPD", in) == iocode::kOk);
  auto take = [mode](std::string_view line) {
    return line.empty() || (static_cast<unsigned char>(line[0]) + mode) % 3 != 0;
  };
  std::vector<std::string> lines;
  for (unsigned turn = 0; !in.eof(); ++turn) {
    if (((mode >> (turn % 8)) & 1) == 0) {
      lines.emplace_back(in.readLineView());
      continue;
    }
    const std::string_view run = in.readPlainLines(take);
    // None there: the next line is read the other way, as a copier reads it.
    if (run.empty() && !in.eof()) lines.emplace_back(in.readLineView());
    for (std::size_t at = 0; at < run.size();) {
      const std::size_t end = run.find("\r\n", at);
      FUZZ_CHECK(end != std::string_view::npos);
      const std::string_view line = run.substr(at, end - at);
      FUZZ_CHECK(line.size() <= TextReader::kMaxLine);
      FUZZ_CHECK(line.find('\n') == std::string_view::npos);
      FUZZ_CHECK(take(line));
      lines.emplace_back(line);
      at = end + 2;
    }
  }
  FUZZ_CHECK(lines == splitDosText(text));
  FUZZ_CHECK(in.linesRead() == lines.size());
  return 0;
}
