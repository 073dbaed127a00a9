// A command line of the subcommands as it was read: the subcommand, its calls as given, and
// every setting an option can make, each holding its default until an option sets it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dates/utctime.h"
#include "tracking/hamlibdevices.h"
#include "tracking/tracker.h"

namespace lunaplan {

enum class Subcommand {
  kNext,
  kWindows,
  kCalendar,
  kMoon,
  kForecast,
  kPropose,
  kTrack,
  kChart,
  kStations
};

// A frequency given on the command line: its megahertz, and the text as given (the book's
// frequency field is written from the text).
struct Frequency {
  double mhz = 0;
  std::string text;
};

struct CommandLine {
  Subcommand command = Subcommand::kNext;
  std::string name;   // the subcommand as it was given
  bool help = false;  // --help after the subcommand
  std::vector<std::string> calls;

  int days = 0;           // the subcommand's default when not given (calendar: 0 for no end)
  int lengthMinutes = 0;  // --len: how long a schedule lasts
  // windows and propose: both stations' minimum, each station's own limits (a minimum given
  // for a station overrides --min) and the minutes between samples.
  double minElevation = 0;
  std::optional<double> minElevationA, minElevationB;
  double maxElevationA = 0, maxElevationB = 0;
  int stepMinutes = 0;
  // EME.HOR is not read: every station's horizon is its fixed minimum alone.
  bool noHorizon = false;
  bool tsv = false;
  bool json = false;
  std::optional<Frequency> freq;
  // calendar: the file to write (-o; empty or "-" for standard output), the first day of the
  // period (--from, 00:00 UTC; chart: its first minute), the minutes before each event of its
  // reminder (--alarm) and the calendar's name (--name).
  std::string output;
  std::optional<UtcTime> from;
  std::optional<int> alarmMinutes;
  std::string calendarName;
  // moon: the minute (--at); none for now.
  std::optional<UtcTime> at;
  // moon, forecast and propose: the antenna's beam width (FWHM, degrees; none: the default of
  // the frequency) and the receiver's noise temperature (K; none: 80), for the sky
  // temperature, the degradation and the noise warnings.
  std::optional<double> beamDeg;
  std::optional<double> receiverK;
  // propose: the grid of the slots, their number, the proposal to add (0: none), and the best
  // slots by degradation instead of the first ones (--best).
  int everyMinutes = 0;
  int count = 0;
  int addNumber = 0;
  bool best = false;
  // track: the daemons, the Doppler mode as given (empty: the default for the calls), the
  // rotator's step and lowest elevation, its park position, the second of the minute for
  // commands, one update or the minutes of the run.
  std::optional<tracking::DaemonAddress> rotator, rig;
  std::string doppler;
  double stepDeg = 0;
  double minElevationDeg = 0;
  std::optional<tracking::Pointing> park;
  std::optional<int> moveAtSecond;
  bool once = false;
  std::optional<int> durationMinutes;
  // chart: the hours of the period, and the SVG file to write (empty: the text chart on
  // standard output; "-": the SVG there).
  int hours = 0;
  std::string svg;
  // stations: the call list to import into EME.PCH (--import), and only counting (--dry-run).
  std::string importFile;
  bool dryRun = false;
};

}  // namespace lunaplan
