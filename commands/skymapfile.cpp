/*
 * Picks the path of the sky map, from the environment or from the executable's place, then reads
 * and parses the file. A failure comes back as words in the result with the map left empty, so a
 * caller has to test the map before using it.
 */
#include "commands/skymapfile.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "files/datadir.h"
#include "files/filebytes.h"

namespace lunaplan {

namespace fs = std::filesystem;

DataPlaces DataPlaces::built() {
  return {LUNAPLAN_BUILD_DIR, LUNAPLAN_SOURCE_DATA_DIR, LUNAPLAN_DATA_FROM_BINARY};
}

fs::path skyMapPath(const char* dataVariable, const fs::path& executable,
                    const DataPlaces& places) {
  // A variable set to an empty string counts as unset.
  if (dataVariable && *dataVariable) return fs::path(dataVariable) / sky::kSkyMapFileName;
  std::error_code ec;
  const fs::path binDir = executable.parent_path();
  // Compares the directories themselves, so a link to the build tree matches too. With the error
  // code given, a directory that does not exist yields false instead of an exception, and the
  // installed place is used.
  if (!executable.empty() && !places.buildDir.empty() &&
      fs::equivalent(binDir, places.buildDir, ec)) {
    return places.sourceDataDir / sky::kSkyMapFileName;
  }
  // Folds the ".." by text alone: /usr/bin/../share/lunaplan/skymap.bin becomes
  // /usr/share/lunaplan/skymap.bin.
  return (binDir / places.fromBinary / sky::kSkyMapFileName).lexically_normal();
}

fs::path runningExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

SkyMapLoad loadSkyMap(const fs::path& path, const SysCalls& sys) {
  SkyMapLoad out;
  const FileBytes file = readFileBytes(path, kSkyMapMaxBytes, sys);
  if (file.code == iocode::kFileNotFound || file.code == iocode::kPathNotFound) {
    out.error = "sky map not found: " + path.string();
    return out;
  }
  if (file.code != iocode::kOk) {
    out.error = "sky map " + path.string() + " cannot be read: " + file.error;
    return out;
  }
  sky::SkyMapParse parsed = sky::parseSkyMap(file.bytes);
  if (!parsed.map) {
    out.error = "sky map " + path.string() + " is damaged: " + parsed.error;
    return out;
  }
  out.map = std::move(parsed.map);
  return out;
}

SkyMapLoad loadSkyMap() {
  return loadSkyMap(skyMapPath(std::getenv(kDataVariable), runningExecutable()));
}

}  // namespace lunaplan
