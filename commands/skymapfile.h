// Where the sky map lies and how it is loaded, for the subcommands and the Moon data box:
// - LUNAPLAN_DATA=DIR: DIR/skymap.bin, and nowhere else;
// - an executable in its build tree: data/skymap.bin of the sources it was built from;
// - an installed executable: share/lunaplan/skymap.bin of its installation, found from the
//   executable's own place (bin/lunaplan -> share/lunaplan/), so that a package and
//   `cmake --install --prefix DIR` both find it.
// A missing or damaged map is an error text that names the path; nothing else of the
// program needs the map.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "files/syscalls.h"
#include "sky/skymap.h"

namespace lunaplan {

// The environment variable that names the directory of the program's data.
inline constexpr const char* kDataVariable = "LUNAPLAN_DATA";
// The most a sky map file may hold.
inline constexpr std::size_t kSkyMapMaxBytes = 64u << 20;

// Where the program looks, as built.
struct DataPlaces {
  std::filesystem::path buildDir;       // the build tree's top, where its executables lie
  std::filesystem::path sourceDataDir;  // data/ of the sources
  std::filesystem::path fromBinary;     // the data directory relative to an installed executable
  static DataPlaces built();            // the places of this build
};

// The sky map's path: dataVariable is LUNAPLAN_DATA's value (null when unset), executable
// the running program's path.
std::filesystem::path skyMapPath(const char* dataVariable, const std::filesystem::path& executable,
                                 const DataPlaces& places = DataPlaces::built());

// The running program's path (/proc/self/exe), or empty when unknown.
std::filesystem::path runningExecutable();

struct SkyMapLoad {
  std::optional<sky::SkyMap> map;
  // "sky map not found: /usr/share/lunaplan/skymap.bin",
  // "sky map /x/skymap.bin is damaged: truncated: 1000 of 925278 bytes", ...
  std::string error;
};

// The map at the path.
SkyMapLoad loadSkyMap(const std::filesystem::path& path, const SysCalls& sys = SysCalls::real());
// The map where this program looks for it (the environment, then its own place).
SkyMapLoad loadSkyMap();

}  // namespace lunaplan
