// track's command line on any bytes (arguments split at NUL bytes, after "track"): it is taken
// with every value in range and a combination that can work, or refused with a usage error,
// never anything else; a daemon's address is a host and a real port or none.
#include "commands/errors.h"
#include "commands/optionvalues.h"
#include "commands/trackoptions.h"
#include "fuzz.h"

using namespace lunaplan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args{"track"};
  std::size_t from = 0;
  for (std::size_t nul; (nul = bytes.find('\0', from)) != std::string::npos; from = nul + 1) {
    args.push_back(bytes.substr(from, nul - from));
  }
  args.push_back(bytes.substr(from));

  try {
    TrackOptions o = parseTrackOptions(args);
    if (!o.help) {
      FUZZ_CHECK(!o.call.empty() && o.call.size() <= 10);
      FUZZ_CHECK(o.call2.size() <= 10);
      FUZZ_CHECK(o.rotator || o.rig);
      FUZZ_CHECK(!o.rig == !o.frequencyHz);
      FUZZ_CHECK(!o.once || !o.durationMinutes);
      FUZZ_CHECK(o.doppler != tracking::DopplerMode::kFull || !o.call2.empty());
    }
    if (o.frequencyHz) FUZZ_CHECK(*o.frequencyHz > 0 && *o.frequencyHz <= kMaxFreqMhz * 1e6);
    FUZZ_CHECK(o.stepDeg >= 0 && o.stepDeg <= 90);
    FUZZ_CHECK(o.minElevationDeg >= -90 && o.minElevationDeg <= 90);
    if (o.park) {
      FUZZ_CHECK(o.park->azimuthDeg >= 0 && o.park->azimuthDeg <= 360);
      FUZZ_CHECK(o.park->elevationDeg >= 0 && o.park->elevationDeg <= 180);
    }
    if (o.moveAtSecond) FUZZ_CHECK(*o.moveAtSecond >= 0 && *o.moveAtSecond <= 59);
    if (o.durationMinutes) {
      FUZZ_CHECK(*o.durationMinutes >= 1 && *o.durationMinutes <= kMaxTrackMinutes);
    }
  } catch (const CommandError& e) {
    FUZZ_CHECK(e.code == kUsageExit);
    std::string shown = plainLine(e.what());
    FUZZ_CHECK(!shown.empty() && shown.find_first_of("\r\n\x1b") == std::string::npos);
  }

  if (std::optional<tracking::DaemonAddress> a = tracking::parseDaemonAddress(bytes, 4533)) {
    FUZZ_CHECK(!a->host.empty() && a->port >= 1 && a->port <= 65535);
    for (char c : a->host) FUZZ_CHECK(c > ' ' && c <= '~' && c != '/');
  }
  return 0;
}
