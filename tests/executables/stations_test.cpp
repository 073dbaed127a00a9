// The horizon masks and the station list in both built executables, run as a user runs them:
// EME.HOR beside EME.PCH shortens the windows and says when the Moon stands behind a mask,
// and a call list imported with "stations --import" is listed and planned with at once.
#include <gtest/gtest.h>

#include "support/runprogram.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using test::Result;
using test::run;

const char* const kExecutables[] = {LUNAPLAN_EXE, LUNAPLAN87_EXE};

void prepare(const test::TempDir& dir) {
  dir.writeLines("SCHED.LPD", {"QX1AAA,QX2BBB,12,27,2130,144,,,,"});
  dir.write("EME.PCH",
            "LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
            "QX1AAA ANNA 4 X 9EL\r\n41.71 N\r\n72.73 W\r\n"
            "QX2BBB\r\n52.52 N\r\n13.40 E\r\n\x1a");
  // Below the call, each line is an azimuth and the elevation of the horizon there. The mask
  // stands at 25 degrees from 82 to 125 and at 30 from 218 to 250, and is at most 3 across the
  // south between them.
  dir.write("EME.HOR",
            "# oaks to the east of QX1AAA, its roof to the south-west\n"
            "QX1AAA\n0 2\n80 2\n82 25\n125 25\n127 3\n215 3\n218 30\n250 30\n252 2\n360 2\n");
}

TEST(StationsExecutables, TheMaskShortensTheWindowsAndHidesTheMoon) {
  // Carries the first executable's masked windows into the second round; in the first round the
  // comparison is with itself.
  std::string first;
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    Result masked = run(exe, dir.path(), {"windows", "QX1AAA", "QX2BBB", "--tsv"});
    Result flat = run(exe, dir.path(), {"windows", "QX1AAA", "QX2BBB", "--tsv", "--no-horizon"});
    EXPECT_EQ(masked.code, 0) << masked.err;
    EXPECT_EQ(flat.code, 0) << flat.err;
    EXPECT_NE(masked.out, flat.out);
    // Both builds plan with the same precise Moon.
    if (first.empty()) first = masked.out;
    EXPECT_EQ(masked.out, first);
    // The propose test lists azimuth 82.8 and a lowest elevation of 23.1 for the slot starting at
    // this minute: above the flat horizon, but under the mask's 25.
    Result moon = run(exe, dir.path(), {"moon", "QX1AAA", "--at", "2026-12-20T20:30"});
    EXPECT_NE(moon.out.find("QX1AAA: Moon behind the horizon mask\n"), std::string::npos)
        << moon.out;
    dir.write("EME.HOR", "QX1AAA\n0 2\n400 1\n");
    Result bad = run(exe, dir.path(), {"windows", "QX1AAA", "QX2BBB"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("EME.HOR line 3: the azimuth 400 is not within 0 to 360"),
              std::string::npos)
        << bad.err;
  }
}

TEST(StationsExecutables, ACallListImportedIsListedAndPlannedWith) {
  for (const char* exe : kExecutables) {
    SCOPED_TRACE(exe);
    test::TempDir dir;
    prepare(dir);
    dir.write("calls.txt", "// EME\r\nQX7ABC,JO62KJ,EME,,,,\r\nQX1AAA,FN31PR\r\nQX8,XX99\r\n");
    Result dry = run(exe, dir.path(), {"stations", "--import", "calls.txt", "--dry-run"});
    EXPECT_EQ(dry.code, 0);
    EXPECT_EQ(dry.out,
              "calls.txt: 1 station to add to EME.PCH, 1 already present, 1 line refused (dry "
              "run: nothing written)\n");
    // Still reporting one station added shows that the dry run wrote nothing; otherwise both would
    // be already present.
    Result r = run(exe, dir.path(), {"stations", "--import", "calls.txt"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "calls.txt: 1 station added to EME.PCH, 1 already present, 1 line refused\n");
    const std::string name = std::string(exe) == LUNAPLAN_EXE ? "lunaplan" : "lunaplan87";
    EXPECT_EQ(r.err, name + ": calls.txt line 4: \"XX99\" is not a locator of 4 or 6 characters\n");
    Result list = run(exe, dir.path(), {"stations", "QX7ABC", "QX1AAA"});
    EXPECT_EQ(list.code, 0);
    // QX7ABC gets the centre of its square: JO62KJ gives 52.396 N, 12.875 E. QX1AAA keeps the
    // location it had, since the centre of FN31PR would read 41.73 N, 72.71 W.
    EXPECT_EQ(list.out,
              "Call    Latitude  Longitude  Locator  Horizon  Name  Other\n"
              "QX7ABC   52.40 N    12.88 E  JO62KJ   flat\n"
              "QX1AAA   41.71 N    72.73 W  FN31PR   mask     ANNA  4 X 9EL\n");
    Result windows = run(exe, dir.path(), {"windows", "QX1AAA", "QX7ABC"});
    EXPECT_EQ(windows.code, 0) << windows.err;
    // This heading appears only when a window was found; with none, the subcommand prints a
    // sentence instead and still exits with 0.
    EXPECT_NE(windows.out.find("Start (UTC)"), std::string::npos);
  }
}

}  // namespace
}  // namespace lunaplan
