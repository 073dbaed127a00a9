// F2 on a big station file: findStations for two stations near the end of a file of 100 000
// stations (about 3 MB), against a bare line-by-line read of the same file, which is the
// floor any search over the file must pay.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "stations/elevations.h"

namespace {

using namespace lunaplan;

constexpr int kStations = 100000;

class StationFileFixture {
 public:
  StationFileFixture() {
    char tmpl[] = "/tmp/lunaplan-bench-XXXXXX";
    root_ = mkdtemp(tmpl);
    std::ofstream out(root_ / "EME.PCH", std::ios::binary);
    out << "LUNAPLAN station file\r\nbenchmark\r\nfile\r\n";
    for (int i = 0; i < kStations; ++i) {
      out << "QX" << i << (i % 3 == 0 ? " OP RIG 4 X 9EL" : "") << "\r\n"
          << (i % 90) << "." << (i % 100) << " N\r\n"
          << (i % 180) << "." << (i % 97) << " W\r\n";
    }
    out << '\x1a';
  }
  ~StationFileFixture() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  std::uintmax_t size() const { return std::filesystem::file_size(root_ / "EME.PCH"); }

 private:
  std::filesystem::path root_;
};

StationFileFixture& fixture() {
  static StationFileFixture f;
  return f;
}

void bareRead(benchmark::State& state) {
  DataDir dir(fixture().root());
  for (auto _ : state) {
    TextReader in;
    dir.openRead("EME.PCH", in);
    std::size_t chars = 0;
    while (!in.eof()) chars += in.readLine().size();
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().size()));
}
BENCHMARK(bareRead)->Unit(benchmark::kMillisecond);

void findTwoStationsNearTheEnd(benchmark::State& state) {
  DataDir dir(fixture().root());
  const std::string a = "QX" + std::to_string(kStations - 2);
  const std::string b = "QX" + std::to_string(kStations - 1);
  for (auto _ : state) {
    std::string pair = findStations(dir, nullptr, a, b, 1, 15, 1200);
    if (pair.size() < 3) state.SkipWithError("stations not found");
    benchmark::DoNotOptimize(pair);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().size()));
}
BENCHMARK(findTwoStationsNearTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace
