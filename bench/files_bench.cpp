// The file layer on files of the sizes the program meets: a station file of 300 000 lines
// (3 MB) read through, a line appended to it (the end marker is looked for in the whole
// file), and a full book of 630 lines rewritten.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/datadir.h"

namespace {

struct Dir {
  std::filesystem::path path;
  Dir() {
    char tmpl[] = "/tmp/lunaplan-bench-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~Dir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::string stationFile() {
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    text += "W" + std::to_string(i) + "ABC JOE RIG\r\n41.71 N\r\n72.73 W\r\n";
  }
  return text + "\x1a";
}

void readThreeMegabytes(benchmark::State& state) {
  Dir d;
  std::ofstream(d.path / "EME.PCH", std::ios::binary) << stationFile();
  lunaplan::DataDir dir(d.path);
  for (auto _ : state) {
    lunaplan::TextReader in;
    dir.openRead("EME.PCH", in);
    std::size_t lines = 0;
    while (!in.eof()) lines += in.readLine().size() > 0;
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(readThreeMegabytes)->Unit(benchmark::kMillisecond);

void appendToThreeMegabytes(benchmark::State& state) {
  Dir d;
  const std::string text = stationFile();
  lunaplan::DataDir dir(d.path);
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(d.path / "EME.PCH", std::ios::binary) << text;
    state.ResumeTiming();
    dir.append("EME.PCH", {"G4ABC", "52.00 N", "1.00 E"});
  }
}
BENCHMARK(appendToThreeMegabytes)->Unit(benchmark::kMillisecond);

void rewriteAFullBook(benchmark::State& state) {
  Dir d;
  std::vector<std::string> book;
  for (int i = 0; i < 630; ++i) book.push_back("W1AW,K" + std::to_string(i) + ",1,1,0100,,,,,");
  lunaplan::DataDir dir(d.path);
  for (auto _ : state) dir.rewrite("SCHED.LPD", book);
}
BENCHMARK(rewriteAFullBook)->Unit(benchmark::kMillisecond);

}  // namespace
