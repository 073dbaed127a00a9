// F2 on a big station file: findStations for two stations near the end of a file of 100 000
// stations (about 3 MB), against a bare line-by-line read of the same file, which is the
// floor any search over the file must pay; and the import of a call list of 100 000 lines
// into that file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "commands/subcommands.h"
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

// stations --import of a call list of 100 000 lines into an EME.PCH of 100 000 stations (a
// tenth of the list's calls among them), against the floor any import must pay: reading the
// list line by line and appending as many records through the file layer. The goal is under a
// second.
namespace {

constexpr int kListLines = 100000;

class ImportFixture {
 public:
  ImportFixture() {
    char tmpl[] = "/tmp/lunaplan-bench-XXXXXX";
    root_ = mkdtemp(tmpl);
    std::ofstream out(root_ / "calls.txt", std::ios::binary);
    out << "// a call list of the field\n";
    for (int i = 0; i < kListLines; ++i) {
      // Every tenth call is one of the station file's (QX0, QX10, ...).
      out << (i % 10 == 0 ? "QX" + std::to_string(i) : "QY" + std::to_string(i)) << ","
          << static_cast<char>('A' + i % 18) << static_cast<char>('A' + i / 18 % 18) << i % 10
          << i / 10 % 10 << static_cast<char>('A' + i % 24) << static_cast<char>('A' + i / 24 % 24)
          << ",EME,,,,\r\n";
    }
  }
  ~ImportFixture() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A fresh copy of the big station file, as every run must find it.
  void freshStationFile() const {
    std::filesystem::copy_file(fixture().root() / "EME.PCH", root_ / "EME.PCH",
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

ImportFixture& importFixture() {
  static ImportFixture f;
  return f;
}

void readListAndAppendAsMany(benchmark::State& state) {
  ImportFixture& f = importFixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.freshStationFile();
    DataDir dir(f.root());
    state.ResumeTiming();
    TextReader in;
    std::string error;
    TextReader::openFile(f.root() / "calls.txt", in, error);
    std::vector<std::string> lines;
    while (!in.eof()) {
      const std::string_view line = in.readLineView();
      lines.emplace_back(line.substr(0, line.find(',')));
      lines.emplace_back("52.40 N");
      lines.emplace_back("12.88 E");
    }
    dir.append("EME.PCH", lines);
  }
}
BENCHMARK(readListAndAppendAsMany)->Unit(benchmark::kMillisecond);

void importAHundredThousandLines(benchmark::State& state) {
  ImportFixture& f = importFixture();
  const std::vector<std::string> args{"stations", "--import", (f.root() / "calls.txt").string()};
  for (auto _ : state) {
    state.PauseTiming();
    f.freshStationFile();
    DataDir dir(f.root());
    CommandEnv env;
    env.dir = &dir;
    state.ResumeTiming();
    const CommandResult r = runSubcommand(args, env);
    if (r.code != 0 || r.out.find(": 90000 stations added") == std::string::npos) {
      state.SkipWithError(("import failed: " + r.out + r.err).c_str());
    }
  }
}
BENCHMARK(importAHundredThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace
