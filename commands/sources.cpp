#include "commands/sources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "stations/coordinates.h"
#include "stations/stationfile.h"

namespace lunaplan {

StationLookup commandStations(const DataDir& dir) {
  return [&dir](const std::set<std::string>& calls) {
    StationPositions known;
    known.fileFound = dir.exists(kStationFile);
    auto index = std::make_shared<StationIndex>(indexStations(dir, calls));
    known.pair = [index](const std::string& callA, const std::string& callB) {
      PairCoordinates found = index->pair(callA, callB);
      auto position = [](const std::optional<StationCoordinates>& c) {
        return c ? std::optional<StationPosition>(StationPosition{c->latitude, c->westLongitude})
                 : std::nullopt;
      };
      return StationPair{position(found.a), position(found.b)};
    };
    return known;
  };
}

void writeOutputFile(const std::filesystem::path& path, const std::string& contents) {
  auto fail = [&](const char* action) {
    int err = errno;
    throw IoError(ioCodeFromErrno(err, true), action, path.string(), std::strerror(err));
  };
  std::filesystem::path dirPath = path.parent_path().empty() ? "." : path.parent_path();
  std::string tmpl = (dirPath / ".lunaplan-XXXXXX").string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) fail("creating");
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      ::unlink(tmpl.c_str());
      errno = err;
      fail("writing");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmpl.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    errno = err;
    fail("writing");
  }
}

}  // namespace lunaplan
