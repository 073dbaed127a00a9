// track's command line: what each option becomes, and the one-line refusals.
#include "commands/trackoptions.h"

#include <gtest/gtest.h>

#include "commands/errors.h"

namespace lunaplan {
namespace {

using tracking::DopplerMode;

// Puts "track" in front of the words under test, so a case lists only what follows the command's
// name. The vector is taken by value, so the insert leaves the caller's list as it was.
TrackOptions parse(std::vector<std::string> args) {
  args.insert(args.begin(), "track");
  return parseTrackOptions(args);
}

TEST(TrackOptions, EveryOptionTaken) {
  // Mixes the two ways of giving a value, as the next word and after "=", and gives the own call
  // in lower case to show that it is stored in capitals.
  TrackOptions o = parse({"qx1aaa", "QX2BBB", "--rotator", "dish.local", "--rig=[::1]:4600",
                          "--freq", "1296.065", "--step", "0.25", "--min-el=-2.5", "--park",
                          "180,10", "--move-at", "50", "--duration", "90"});
  EXPECT_EQ(o.call, "QX1AAA");
  EXPECT_EQ(o.call2, "QX2BBB");
  // An ASSERT, because the lines below dereference both: going on with an empty one would be
  // undefined behaviour.
  ASSERT_TRUE(o.rotator && o.rig);
  // No port was given, so 4533 is filled in; the rig's explicit 4600 must survive next to the
  // colons of its bracketed IPv6 address.
  EXPECT_EQ(o.rotator->text(), "dish.local:4533");
  EXPECT_EQ(o.rig->text(), "[::1]:4600");
  // MHz become Hz, 1296.065 * 1000000, and the comparison is exact, so a conversion that left a
  // fraction of a hertz would fail here.
  EXPECT_EQ(*o.frequencyHz, 1296065000);
  EXPECT_EQ(o.doppler, DopplerMode::kFull);  // the default with a partner
  EXPECT_EQ(o.stepDeg, 0.25);
  EXPECT_EQ(o.minElevationDeg, -2.5);
  ASSERT_TRUE(o.park);
  EXPECT_EQ(o.park->azimuthDeg, 180);
  EXPECT_EQ(o.park->elevationDeg, 10);
  EXPECT_EQ(*o.moveAtSecond, 50);
  EXPECT_EQ(*o.durationMinutes, 90);
  EXPECT_FALSE(o.once);

  // The shortest useful line for a rig: one call, a host and a frequency. It pins down the
  // defaults, among them the rig's port 4532, one below the rotator's.
  TrackOptions d = parse({"QX1AAA", "--rig", "localhost", "--freq", "10368.1"});
  EXPECT_EQ(d.doppler, DopplerMode::kEcho);  // the default alone
  EXPECT_EQ(d.rig->text(), "localhost:4532");
  EXPECT_EQ(d.stepDeg, 0.5);
  EXPECT_EQ(d.minElevationDeg, 0);
  EXPECT_FALSE(d.rotator || d.park || d.moveAtSecond || d.durationMinutes);
  // With a partner the default would be kFull, so this shows that an explicit mode wins over it.
  EXPECT_EQ(parse({"QX1AAA", "QX2BBB", "--rig", "h", "--freq", "144", "--doppler", "off"}).doppler,
            DopplerMode::kOff);
  // Each station on its own leg: with a partner or without.
  EXPECT_EQ(parse({"QX1AAA", "QX2BBB", "--rig", "h", "--freq", "1296", "--doppler=moon"}).doppler,
            DopplerMode::kMoon);
  EXPECT_EQ(parse({"QX1AAA", "--rig", "h", "--freq", "1296", "--doppler", "moon"}).doppler,
            DopplerMode::kMoon);
  // Help is taken without a call or a device, though an empty command line is refused in the next
  // test.
  EXPECT_TRUE(parse({"--help"}).help);
}

TEST(TrackOptions, WrongCommandLinesAreRefusedInOneLine) {
  // Most rows are complete but for one fault, so the message can only come from that. Numbers sit
  // at or just past a limit: port 65536, azimuth 361, second 60. 1296.0000001 MHz is in range but
  // would be 1296000000.1 Hz, not a whole number of hertz.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "track needs the own call"},
      {{"QX1AAA"}, "track needs --rotator or --rig (or both)"},
      {{"QX1AAA", "--rig", "h"}, "--rig needs --freq"},
      {{"QX1AAA", "--rotator", "h", "--freq", "144"}, "--freq needs --rig"},
      {{"QX1AAA", "--rotator", "h", "--doppler", "echo"}, "--doppler needs --rig and --freq"},
      {{"QX1AAA", "--rig", "h", "--freq", "144", "--doppler", "full"},
       "--doppler full needs the partner's call"},
      {{"QX1AAA", "--rig", "h", "--freq", "144", "--doppler", "half"},
       "--doppler needs full, moon, echo or off, not \"half\""},
      {{"QX1AAA", "--rotator", "h", "--once", "--duration", "5"},
       "--once and --duration exclude each other"},
      {{"QX1AAA", "--rotator", "h:0"}, "--rotator needs HOST or HOST:PORT, not \"h:0\""},
      {{"QX1AAA", "--rotator", "h:65536"}, "--rotator needs HOST or HOST:PORT, not \"h:65536\""},
      {{"QX1AAA", "--rotator", "a b"}, "--rotator needs HOST or HOST:PORT, not \"a b\""},
      {{"QX1AAA", "--rotator", "[::1"}, "--rotator needs HOST or HOST:PORT, not \"[::1\""},
      {{"QX1AAA", "--rig", "h", "--freq", "0"},
       "--freq needs a frequency in MHz above 0 and up to 300000, not \"0\""},
      {{"QX1AAA", "--rig", "h", "--freq", "1296.0000001"},
       "--freq needs a frequency in MHz above 0 and up to 300000, not \"1296.0000001\""},
      {{"QX1AAA", "--rotator", "h", "--step", "-1"},
       "--step needs a number of degrees from 0 to 90, not \"-1\""},
      {{"QX1AAA", "--rotator", "h", "--min-el", "91"},
       "--min-el needs a number of degrees from -90 to 90, not \"91\""},
      {{"QX1AAA", "--rotator", "h", "--park", "180"}, "--park needs AZ,EL in degrees, not \"180\""},
      {{"QX1AAA", "--rotator", "h", "--park", "361,0"},
       "--park azimuth needs a number of degrees from 0 to 360, not \"361\""},
      {{"QX1AAA", "--rotator", "h", "--move-at", "60"},
       "--move-at needs a whole number from 0 to 59, not \"60\""},
      {{"QX1AAA", "--rotator", "h", "--duration", "0"},
       "--duration needs a whole number from 1 to 10080, not \"0\""},
      {{"QX1AAA", "--rotator", "h", "--rotator", "g"}, "--rotator given twice"},
      {{"QX1AAA", "--rotator"}, "--rotator needs a value"},
      {{"QX1AAA", "--rotator", "h", "--once=1"}, "--once takes no value"},
      {{"QX1AAA", "--rotator", "h", "--days", "3"}, "unknown option --days for track"},
      {{"QX1AAA", "QX2BBB", "QX3CCC"}, "unexpected argument \"QX3CCC\" for track"},
      {{"QX1AAA,X", "--rotator", "h"}, "\"QX1AAA,X\" is not a call sign"},
  };
  for (const Case& c : cases) {
    try {
      parse(c.args);
      // Reached only when nothing was thrown. It does not end the test, so the remaining rows
      // still run, and the expected message tells which row was taken.
      ADD_FAILURE() << "taken: " << c.message;
    } catch (const CommandError& e) {
      EXPECT_EQ(e.code, kUsageExit);
      // The whole text is compared, so any rewording of a refusal has to be made in the table too.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace lunaplan
