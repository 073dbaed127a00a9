// The file layer on files of the sizes the program meets: a station file of 300 000 lines
// (3 MB) read through, a line appended to it (the end marker is looked for in the whole
// file), a full book of 630 lines rewritten, and a book with 630 000 lines kept beyond the
// table rewritten (an edit or a delete), measured against the fastest honest copy of the same
// file: a flushed copy as "dd bs=1M conv=fsync" makes it. ratio_to_dd is to stay at or under 2.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/schedfile.h"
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

// The reference: what dd if=from of=to bs=1M conv=fsync does, a megabyte at a time, flushed.
void ddCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
  int in = ::open(from.c_str(), O_RDONLY);
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> buf(1 << 20);
  for (;;) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n <= 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf.data() + done, static_cast<std::size_t>(n - done));
      if (w <= 0) break;
      done += w;
    }
  }
  ::fsync(out);
  ::close(out);
  ::close(in);
}

void rewriteWithKeptLines(benchmark::State& state) {
  Dir d;
  {
    std::ofstream out(d.path / "SCHED.LPD", std::ios::binary);
    for (int i = 0; i < 630 + 630000; ++i) {
      out << "W1AW,K" << i << ",12,27,2130,144,P,,CW 2.5 min A first,\r\n";
    }
  }
  lunaplan::DataDir dir(d.path);
  lunaplan::Book book;
  lunaplan::loadScheduleFile(book, dir);
  double rewrite = 0, reference = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    lunaplan::rewriteScheduleFile(book, dir);
    auto t1 = std::chrono::steady_clock::now();
    ddCopy(d.path / "SCHED.LPD", d.path / "COPY");
    auto t2 = std::chrono::steady_clock::now();
    rewrite += std::chrono::duration<double>(t1 - t0).count();
    reference += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["dd_ms"] = 1000 * reference / static_cast<double>(state.iterations());
  state.counters["ratio_to_dd"] = reference > 0 ? rewrite / reference : 0;
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations()) *
      static_cast<std::int64_t>(std::filesystem::file_size(d.path / "SCHED.LPD")));
}
BENCHMARK(rewriteWithKeptLines)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
