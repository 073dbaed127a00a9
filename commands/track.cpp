/*
 * Runs one tracking session from command line to exit code. The options and the station files are
 * read first into a TrackPlan, and a command or file error there becomes one line on standard
 * error; only then is Hamlib loaded, so a wrong command line is reported even on a machine without
 * it. The devices asked for are then built and handed, with the clock and two output callbacks, to
 * runTracking, whose result is the exit code. SIGPIPE is ignored for just that stretch and put
 * back after it.
 */
#include "commands/track.h"

#include <signal.h>

#include <cstdio>
#include <memory>

#include "commands/errors.h"
#include "commands/help.h"
#include "commands/horizons.h"
#include "commands/stationerrors.h"
#include "commands/trackoptions.h"
#include "files/datadir.h"
#include "tracking/dopplernotice.h"
#include "tracking/hamlibapi.h"
#include "tracking/hamlibdevices.h"
#include "tracking/signalclock.h"
#include "tracking/tracker.h"

namespace lunaplan {

namespace {

// The station record counts longitude positive to the west and a Site positive to the east, so the
// sign flips: 75 west becomes -75. The height is taken as 0.
tracking::Site siteOf(const StationPosition& p) {
  return tracking::Site{p.latitude, -p.westLongitude, 0};
}

// The stations' locations from EME.PCH and the own station's horizon mask from EME.HOR; a
// call EME.PCH does not know, or a malformed mask, is a data error.
void locate(const TrackOptions& o, const TrackEnv& env, tracking::TrackPlan& plan) {
  const StationLookup& stations = env.stations;
  std::set<std::string> calls{o.call};
  if (!o.call2.empty()) calls.insert(o.call2);
  StationPositions known = stations(calls);
  if (!known.fileFound) throw dataError("no EME.PCH here: it holds the stations' locations");
  // Without a partner the own call fills both places, so pair.a is the own station in either case
  // and pair.b is not looked at.
  StationPair pair = known.pair(o.call, o.call2.empty() ? o.call : o.call2);
  // A record that is no location steers no dish.
  if (!pair.a && !pair.problemA.empty()) throw dataError(notUsableText(o.call, pair.problemA));
  if (!pair.a) throw dataError(o.call + " has no location in EME.PCH");
  plan.own = siteOf(*pair.a);
  if (!o.call2.empty()) {
    if (!pair.b && !pair.problemB.empty()) throw dataError(notUsableText(o.call2, pair.problemB));
    if (!pair.b) throw dataError(o.call2 + " has no location in EME.PCH");
    plan.partner = siteOf(*pair.b);
  }
  plan.horizon = Horizons(env.horizons, {o.call}, o.noHorizon).required(o.call);
}

void printLine(std::FILE* stream, const std::string& line) {
  std::fputs((plainLine(line) + "\n").c_str(), stream);
  // Flushed at once because a stream to a pipe or file is buffered, and a status line could
  // otherwise show long after its update.
  std::fflush(stream);
}

}  // namespace

int runTrackCommand(const std::vector<std::string>& args, const TrackEnv& env) {
  std::string program = env.program;
  TrackOptions o;
  tracking::TrackPlan plan;
  try {
    o = parseTrackOptions(args);
    // Help leaves before locate, so it works in a directory without EME.PCH.
    if (o.help) {
      std::fputs(subcommandHelp("track", env.program).c_str(), stdout);
      return 0;
    }
    locate(o, env, plan);
  } catch (const CommandError& e) {
    std::string line = program + ": " + plainLine(e.what());
    if (e.code == kUsageExit) line += " (see " + program + " track --help)";
    std::fprintf(stderr, "%s\n", line.c_str());
    return e.code;
  } catch (const IoError& e) {
    std::fprintf(stderr, "%s: %s\n", env.program, plainLine(e.report()).c_str());
    return kDataExit;
  }
  // Hamlib is loaded here, for track alone.
  const char* library = env.hamlibLibrary ? env.hamlibLibrary : tracking::kHamlibLibrary;
  tracking::HamlibLoad hamlib = tracking::loadHamlib(library);
  if (!hamlib.api) {
    std::fprintf(stderr, "%s: track needs Hamlib's library %s (package %s): %s\n", env.program,
                 library, tracking::kHamlibPackage, plainLine(hamlib.error).c_str());
    return kDataExit;
  }
  plan.stepDeg = o.stepDeg;
  plan.minElevationDeg = o.minElevationDeg;
  plan.park = o.park;
  plan.moveAtSecond = o.moveAtSecond;
  plan.frequencyHz = o.frequencyHz;
  plan.doppler = o.doppler;
  plan.once = o.once;
  plan.durationMinutes = o.durationMinutes;

  // A daemon that goes away between two commands must not end the program with SIGPIPE.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  sigaction(SIGPIPE, &ignore, &before);

  int code;
  {
    // The block destroys the clock and the devices before the old SIGPIPE action returns, so
    // whatever their destructors may still send is covered too.
    tracking::SignalClock clock(env.fixedStart);
    std::unique_ptr<tracking::HamlibRotator> rotator;
    std::unique_ptr<tracking::HamlibRig> rig;
    if (o.rotator) rotator = std::make_unique<tracking::HamlibRotator>(*hamlib.api, *o.rotator);
    if (o.rig) rig = std::make_unique<tracking::HamlibRig>(*hamlib.api, *o.rig);
    // A device not asked for is a null pointer; the unique_ptrs keep ownership and must outlive
    // the run.
    tracking::TrackDevices devices{rotator.get(), rig.get()};
    tracking::TrackOutput output;
    output.status = [](const std::string& line) { printLine(stdout, line); };
    output.problem = [&program](const std::string& line) {
      printLine(stderr, program + ": " + line);
    };
    if (o.rig && o.frequencyHz) {
      output.status(tracking::dopplerNotice(o.doppler, *o.frequencyHz, o.call2));
    }
    code = tracking::runTracking(plan, devices, env.moon, clock, output);
  }
  sigaction(SIGPIPE, &before, nullptr);
  return code;
}

}  // namespace lunaplan
