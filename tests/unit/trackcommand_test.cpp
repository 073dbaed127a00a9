// track as a command, in the test process: Hamlib's library is loaded by track alone, and a
// library that cannot be loaded is one line and exit code 1.
#include <gtest/gtest.h>

#include "commands/track.h"
#include "tracking/hamlibapi.h"

namespace lunaplan {
namespace {

TrackEnv envWith(const char* library) {
  TrackEnv env;
  env.program = "lunaplan";
  env.stations = [](const std::set<std::string>&) {
    StationPositions known;
    known.fileFound = true;
    known.pair = [](const std::string&, const std::string&) {
      return StationPair{StationPosition{41.7, 72.7}, StationPosition{41.7, 72.7}};
    };
    return known;
  };
  env.hamlibLibrary = library;
  return env;
}

TEST(TrackCommand, HamlibIsLoadedWithEveryFunctionTrackCalls) {
  tracking::HamlibLoad load = tracking::loadHamlib(tracking::kHamlibLibrary);
  ASSERT_TRUE(load.api) << load.error;
  EXPECT_EQ(load.error, "");
  EXPECT_NE(load.api->rotSetPosition, nullptr);
  EXPECT_NE(load.api->rigSetSplitFreq, nullptr);
  // A library that is there but is not Hamlib names the function it lacks.
  tracking::HamlibLoad other = tracking::loadHamlib("libm.so.6");
  EXPECT_FALSE(other.api);
  EXPECT_NE(other.error.find("rig_set_debug"), std::string::npos) << other.error;
}

TEST(TrackCommand, WithoutHamlibsLibraryTrackSaysSoInOneLine) {
  const char* missing = "libhamlib-not-here.so.4";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code =
      runTrackCommand({"track", "QX1AAA", "--rotator", "127.0.0.1:1", "--once"}, envWith(missing));
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err.rfind(std::string("lunaplan: track needs Hamlib's library ") + missing +
                          " (package " + tracking::kHamlibPackage + "): ",
                      0),
            0u)
      << err;
  EXPECT_NE(err.find("cannot open shared object file"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  // The help and a wrong command line need no Hamlib.
  testing::internal::CaptureStdout();
  EXPECT_EQ(runTrackCommand({"track", "--help"}, envWith(missing)), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("--doppler"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(runTrackCommand({"track", "QX1AAA"}, envWith(missing)), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("Hamlib"), std::string::npos);
}

TEST(TrackCommand, AMalformedHorizonMaskOfTheOwnStationStopsIt) {
  TrackEnv env = envWith("libhamlib-not-here.so.4");
  env.horizons = [](const std::set<std::string>& calls) {
    HorizonFile f;
    f.found = true;
    if (calls.count("QX1AAA")) {
      f.stations["QX1AAA"].problem = "EME.HOR line 4: the azimuth 400 is not within 0 to 360";
    }
    return f;
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(runTrackCommand({"track", "QX1AAA", "--rotator", "127.0.0.1:1", "--once"}, env), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "lunaplan: the horizon mask of QX1AAA cannot be used: EME.HOR line 4: the azimuth "
            "400 is not within 0 to 360 (--no-horizon ignores EME.HOR)\n");
  // The partner's mask is not needed; with --no-horizon the own one is not read either (the
  // run then goes on to Hamlib, missing here).
  testing::internal::CaptureStderr();
  EXPECT_EQ(runTrackCommand(
                {"track", "QX1AAA", "--rotator", "127.0.0.1:1", "--once", "--no-horizon"}, env),
            1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Hamlib's library"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(
      runTrackCommand({"track", "QX2BBB", "QX1AAA", "--rotator", "127.0.0.1:1", "--once"}, env), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Hamlib's library"), std::string::npos);
}

}  // namespace
}  // namespace lunaplan
