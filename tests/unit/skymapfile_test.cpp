// Where the sky map is looked for, and a missing, truncated or unreadable map as an error
// that names the path.
#include "commands/skymapfile.h"

#include <gtest/gtest.h>

#include "support/skymapbytes.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

namespace fs = std::filesystem;

// The variable and the executable's path are passed in as arguments, so the cases need neither a
// changed environment nor an installed program.
TEST(SkyMapPlace, EnvironmentThenBuildTreeThenInstallation) {
  test::TempDir build;
  // The last place is relative and is joined to the executable's directory: /usr/bin with
  // ../share/lunaplan gives /usr/share/lunaplan. With no executable known it stays relative, as
  // the last case shows.
  const DataPlaces places{build.path(), "/src/lunaplan/data", "../share/lunaplan"};
  const struct {
    // A pointer rather than a string, so that an unset variable (null) and an empty one are
    // separate cases.
    const char* variable;
    fs::path executable;
    fs::path expected;
  } cases[] = {
      {"/opt/sky", "/usr/bin/lunaplan", "/opt/sky/skymap.bin"},
      {"/opt/sky", build.path() / "lunaplan", "/opt/sky/skymap.bin"},
      {"", "/usr/bin/lunaplan", "/usr/share/lunaplan/skymap.bin"},  // set but empty: unset
      {nullptr, build.path() / "lunaplan87", "/src/lunaplan/data/skymap.bin"},
      {nullptr, "/usr/bin/lunaplan", "/usr/share/lunaplan/skymap.bin"},
      {nullptr, "/home/op/.local/bin/lunaplan87", "/home/op/.local/share/lunaplan/skymap.bin"},
      {nullptr, "", "../share/lunaplan/skymap.bin"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(skyMapPath(c.variable, c.executable, places), c.expected)
        << (c.variable ? c.variable : "(unset)") << " " << c.executable;
  }
}

TEST(SkyMapPlace, BuiltPlacesFindTheSources) {
  const DataPlaces built = DataPlaces::built();
  EXPECT_EQ(built.sourceDataDir, fs::path(LUNAPLAN_SOURCE_DIR) / "data");
  // Without the third argument the built places apply.
  EXPECT_EQ(skyMapPath(nullptr, built.buildDir / "lunaplan"),
            fs::path(LUNAPLAN_SOURCE_DIR) / "data" / "skymap.bin");
}

TEST(SkyMapLoading, ShippedMapLoads) {
  const SkyMapLoad load = loadSkyMap(fs::path(LUNAPLAN_SOURCE_DIR) / "data" / "skymap.bin");
  ASSERT_TRUE(load.map) << load.error;
  EXPECT_EQ(load.map->nside(), 64);
}

TEST(SkyMapLoading, FailuresNameThePath) {
  test::TempDir dir;
  const std::string bytes = test::skyMapBytes({});
  dir.write("whole.bin", bytes);
  dir.write("short.bin", bytes.substr(0, bytes.size() - 5));
  // A directory exists under its name but cannot be read as a file, which must not be reported as
  // "not found".
  fs::create_directory(dir.path() / "folder.bin");
  const std::string d = dir.path().string();
  const struct {
    const char* name;
    std::string error;
  } cases[] = {
      {"missing.bin", "sky map not found: " + d + "/missing.bin"},
      {"nowhere/skymap.bin", "sky map not found: " + d + "/nowhere/skymap.bin"},
      {"short.bin", "sky map " + d +
                        "/short.bin is damaged: truncated: " + std::to_string(bytes.size() - 5) +
                        " of " + std::to_string(bytes.size()) + " bytes"},
      {"folder.bin", "sky map " + d + "/folder.bin cannot be read: Is a directory"},
  };
  for (const auto& c : cases) {
    const SkyMapLoad load = loadSkyMap(dir.path() / c.name);
    EXPECT_FALSE(load.map) << c.name;
    // Compared whole, so the path and the reason must both match exactly.
    EXPECT_EQ(load.error, c.error);
  }
  // The uncut bytes load from the same directory, so the failure of short.bin is due to the five
  // missing bytes alone.
  EXPECT_TRUE(loadSkyMap(dir.path() / "whole.bin").map);
}

// LUNAPLAN_DATA pointing at a directory without the map: found nowhere else.
TEST(SkyMapLoading, DataVariableElsewhereIsNotFound) {
  test::TempDir dir;
  // The executable lies in the build tree, which by itself would lead to the shipped map. The
  // variable takes precedence, and its empty directory is not followed by a second try there.
  const fs::path path = skyMapPath(dir.path().c_str(), DataPlaces::built().buildDir / "lunaplan");
  EXPECT_EQ(loadSkyMap(path).error, "sky map not found: " + (dir.path() / "skymap.bin").string());
}

}  // namespace
}  // namespace lunaplan
