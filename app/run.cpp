#include "app/run.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "commands/subcommands.h"
#include "console/terminal.h"
#include "files/dirlock.h"
#include "files/tempnames.h"
#include "screens/mainloop.h"
#include "screens/program.h"

namespace lunaplan {

bool hasCoprocessor() {
#if defined(__i386__) || defined(__x86_64__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  return (edx & 1u) != 0;
#elif defined(__SOFTFP__) || defined(__riscv_float_abi_soft) || defined(__mips_soft_float)
  return false;
#else
  return true;
#endif
}

std::optional<ChartPens> chartPensFor(const TerminalDescription& terminal) {
  const int colours = terminal.caps.colours;
  if (colours < 8 || terminal.foreground.empty() || terminal.sgr0.empty()) return std::nullopt;
  // A bright colour (8-15) where the terminal has it, else the colour in bold.
  auto colour = [&](int ansi, bool bright) {
    if (bright && colours >= 16) return terminal.param(terminal.foreground, ansi + 8);
    return (bright ? terminal.bold : "") + terminal.param(terminal.foreground, ansi);
  };
  ChartPens pens;
  pens.reset = terminal.sgr0;
  auto on = [&](ChartPen pen) -> std::string& { return pens.on[static_cast<std::size_t>(pen)]; };
  on(ChartPen::kStationA) = colour(4, true);
  on(ChartPen::kStationB) = colour(1, true);
  on(ChartPen::kBoth) = colour(5, true);
  on(ChartPen::kWindow) = colour(2, false);
  on(ChartPen::kPairSchedule) = terminal.bold;
  return pens;
}

std::optional<ChartPens> terminalChartPens(bool utf8) {
  const char* term = std::getenv("TERM");
  if (!term || !*term) return std::nullopt;
  std::optional<TerminalDescription> terminal = describeTerminal(term, utf8);
  if (!terminal) return std::nullopt;
  return chartPensFor(*terminal);
}

int runSubcommandLine(int argc, char** argv, const char* program) {
  return runCommandLine(argc, argv, program, terminalChartPens);
}

int checkArguments(int argc, char** argv, const AppOptions& options) {
  if (argc <= 1) return -1;
  std::string arg = argv[1];
  if (argc == 2 && (arg == "--help" || arg == "-h")) {
    std::fputs(usageText(options.name).c_str(), stdout);
    return 0;
  }
  if (argc == 2 && arg == "--version") {
    std::printf("%s %s\n", options.name, LUNAPLAN_VERSION);
    return 0;
  }
  if (options.subcommand) return options.subcommand(argc, argv, options.name);
  std::fprintf(stderr, "Usage: %s (no arguments; --help or --version)\n", options.name);
  return 2;
}

std::string bookInUseText(long holder) {
  std::string text = "the book in this directory is open in another LUNAPLAN";
  if (holder > 0) text += " (process " + std::to_string(holder) + ")";
  return text;
}

int runMain(int argc, char** argv, const AppOptions& options) {
  if (options.needsCoprocessor && !(options.hasCoprocessor ? options.hasCoprocessor() : true)) {
    std::printf("Numeric co-processor required\n");
    return 255;
  }
  ignoreFileSizeSignal();
  int code = checkArguments(argc, argv, options);
  if (code >= 0) return code;
  // One full-screen program per directory: a second one would overwrite the first one's
  // changes with its own older book.
  const std::filesystem::path here = std::filesystem::current_path();
  DirLock lock;
  long holder = 0;
  switch (lock.tryLock(here, &holder)) {
    case DirLock::Result::kTaken:
      break;
    case DirLock::Result::kHeld:
      std::fprintf(stderr, "%s: %s\n", options.name, bookInUseText(holder).c_str());
      return 1;
    case DirLock::Result::kUnavailable:
      // Without the lock a second program could write its older book over this one's.
      std::fprintf(stderr, "%s: %s\n", options.name, lock.unavailableText().c_str());
      return 1;
  }
  // The terminal draws in the user's character set: UTF-8 glyphs only where it is UTF-8.
  // Numbers keep the point whatever the locale's decimal sign: the screen shows them as
  // EME.PCH and the subcommands write them.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  std::unique_ptr<TerminalFrontend> terminal;
  try {
    terminal = std::make_unique<TerminalFrontend>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", options.name, e.what());
    return 1;
  }
  Console console(*terminal);
  DataDir dir(here);
  // What a killed run left behind; under the lock no other run can be writing it.
  removeStaleTemporaries(dir);
  Program program(console, dir);
  program.elevationText = options.elevationText;
  try {
    code = runLunaplan(program);
  } catch (const IoError& e) {
    terminal->shutdown(nullptr);
    std::fprintf(stderr, "%s: %s\n", options.name, e.report().c_str());
    return e.code;
  } catch (const std::exception& e) {
    terminal->shutdown(nullptr);
    std::fprintf(stderr, "%s: %s\n", options.name, e.what());
    return 1;
  }
  terminal->shutdown(&console.screen);
  return code;
}

}  // namespace lunaplan
