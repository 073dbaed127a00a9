/*
 * Reads the book of a data directory, and builds the lookups and the writer that subcommands call
 * later. The book is read in one place, which fills a table, moves the schedules out and counts
 * the lines beyond. The lookups and the writer are function objects that hold a reference to the
 * directory object, so it must outlive them.
 */
#include "commands/sources.h"

#include <memory>

#include "book/schedfile.h"
#include "commands/errors.h"
#include "stations/coordinates.h"
#include "stations/stationfile.h"

namespace lunaplan {

namespace {

BookReading readBookFile(const DataDir& dir, bool missingIsEmpty) {
  TextReader in;
  int code = dir.openRead(kScheduleFile, in);
  // Only a missing file may pass for an empty book. Any other failure stays an error, so that an
  // unreadable book is not taken for one without schedules.
  if (code == iocode::kFileNotFound) {
    if (missingIsEmpty) return {};
    throw dataError("no " + std::string(kScheduleFile) + " in this directory");
  }
  if (code != iocode::kOk) {
    throw dataError("cannot read " + std::string(kScheduleFile) + ": " + dir.lastError());
  }
  // The table of the book is the one place the lines go: no more of the file is held.
  auto book = std::make_unique<Book>();
  readScheduleLines(*book, in);
  BookReading out;
  // Slots count from 1, and the first one with an empty Stat A ends the loop, which relies on the
  // table being filled without gaps.
  for (int slot = 1; slot <= ScheduleTable::kSlots && !book->table[slot].statA().empty(); ++slot) {
    out.schedules.push_back(std::move(book->table[slot]));
  }
  out.linesBeyond = book->keptLineCount;
  out.linesBeyondCut = book->keptLinesCut;
  return out;
}

}  // namespace

BookReading readBook(const DataDir& dir) {
  return readBookFile(dir, false);
}

BookReading readBookIfAny(const DataDir& dir) {
  return readBookFile(dir, true);
}

std::string linesBeyondNotice(const BookReading& book) {
  if (book.linesBeyond == 0) return "";
  // A cut count is only a lower bound, so it takes the plural whatever the number.
  const bool one = book.linesBeyond == 1 && !book.linesBeyondCut;
  return (book.linesBeyondCut ? "over " : "") + std::to_string(book.linesBeyond) +
         (one ? " line" : " lines") + " beyond the book's " +
         std::to_string(ScheduleTable::kSlots) + (one ? " is" : " are") + " not listed";
}

std::vector<Schedule> commandBook(const CommandEnv& env, bool missingIsEmpty) {
  BookReading book = readBookFile(*env.dir, missingIsEmpty);
  const std::string notice = linesBeyondNotice(book);
  // Without a list for notes the notice is dropped; the schedules are returned either way.
  if (!notice.empty() && env.notes) env.notes->push_back(notice);
  return std::move(book.schedules);
}

StationLookup commandStations(const DataDir& dir) {
  return [&dir](const std::set<std::string>& calls) {
    StationPositions known;
    // A station file that is there but cannot be read is an error, not a missing file: the
    // listing would otherwise show every station as unknown.
    {
      // Opened for its result code alone; its scope ends before the stations are indexed.
      TextReader probe;
      const int code = dir.openRead(kStationFile, probe);
      if (code != iocode::kOk && code != iocode::kFileNotFound) {
        throw IoError(code, "opening", kStationFile, dir.lastError());
      }
      known.fileFound = code == iocode::kOk;
    }
    // The subcommands plan and steer dishes by these: only a plain location is taken.
    auto index = std::make_shared<StationIndex>(indexStations(dir, calls, Reading::kStrict));
    // The index is held by shared pointer, so the pair function stays valid after this lookup has
    // returned, and copies of it use the same index.
    known.pair = [index](const std::string& callA, const std::string& callB) {
      PairCoordinates found = index->pair(callA, callB);
      auto position = [](const std::optional<StationCoordinates>& c) {
        return c ? std::optional<StationPosition>(StationPosition{c->latitude, c->westLongitude})
                 : std::nullopt;
      };
      // The problem texts travel with the positions, so that a caller can tell an unusable record
      // from a call the file does not hold.
      return StationPair{position(found.a), position(found.b), found.problemA, found.problemB};
    };
    return known;
  };
}

HorizonLookup commandHorizons(const DataDir& dir) {
  return [&dir](const std::set<std::string>& calls) { return readHorizonFile(dir, calls); };
}

OutputWriter commandOutput(const DataDir& dir) {
  return [&dir](const std::filesystem::path& path, const std::string& contents) {
    writeOutput(path, contents, dir.sys());
  };
}

}  // namespace lunaplan
