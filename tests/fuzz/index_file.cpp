// The index loader on any bytes: at most 300 calls of 1 to 10 characters, the roll position
// on the last, and the same calls as the text split in memory gives, however the reads fall.
#include "book/calllists.h"
#include "fuzz.h"

using namespace lunaplan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  fuzz::MemoryFiles::setFile(text);
  DataDir dir{"/fuzz"};
  dir.setSysCalls(fuzz::MemoryFiles::table());
  CallLists calls;
  FUZZ_CHECK(readIndexList(calls, dir));
  FUZZ_CHECK(calls.indexAvailable);
  FUZZ_CHECK(calls.indexCount >= 0 && calls.indexCount <= 300);
  FUZZ_CHECK(calls.rollPosition == calls.indexCount);
  std::vector<std::string> expected;
  for (const auto& line : splitDosText(text)) {
    if (expected.size() < 300 && !line.empty()) expected.push_back(line.substr(0, 10));
  }
  FUZZ_CHECK(static_cast<int>(expected.size()) == calls.indexCount);
  for (int k = 0; k < 300; ++k) {
    const std::string& entry = calls.indexList[static_cast<std::size_t>(k)];
    if (k < calls.indexCount) {
      FUZZ_CHECK(entry == expected[static_cast<std::size_t>(k)]);
      FUZZ_CHECK(entry.find('\n') == std::string::npos && entry.find('\x1a') == std::string::npos);
    } else {
      FUZZ_CHECK(entry.empty());
    }
  }
  return 0;
}
