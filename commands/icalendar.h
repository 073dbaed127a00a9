// iCalendar (RFC 5545) output: text values escaped, every content line ended by CR LF and
// folded so that no line is longer than 75 octets, and the book's schedules as events.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "book/schedule.h"
#include "dates/utctime.h"
#include "plan/booktimes.h"
#include "plan/stationlookup.h"
#include "stations/horizonfile.h"

namespace lunaplan {

// A TEXT value: backslash, semicolon and comma escaped, a line end as "\n".
std::string escapeText(const std::string& utf8);

// One content line, folded after at most 75 octets (never inside a UTF-8 character), each
// piece ended by CR LF and every continuation begun with a blank.
std::string foldLine(const std::string& utf8);

// "20261223T123000Z"
std::string icalTime(const UtcTime& t);

// What a calendar holds beyond the book: its name (X-WR-CALNAME), the period of the events
// it holds (those that start at or after from and before until), and a reminder (VALARM)
// the minutes given before each event.
struct CalendarOptions {
  std::string name = "EME schedules";
  std::optional<UtcMinute> from;
  std::optional<UtcMinute> until;
  std::optional<int> alarmMinutes;
  int eventMinutes = kScheduleMinutes;  // how long a schedule lasts
};

// The frequency field as the summary shows it: a number is in MHz ("144 MHz"), a band name
// as the frequency it stands for ("10G" as "10368 MHz"), anything else as it is ("3CM").
std::string frequencyText(const std::string& freq);

// The book as a calendar: one event per dated schedule at its UTC time, options.eventMinutes
// long, in the year nearest to today. A calendar without events holds the UTC time zone as its one
// component, since a calendar is to hold at least one. The UID of an event is made from its two
// calls (in either order), date and time, so that a later export of the same schedule replaces the
// earlier one; stamp is the DTSTAMP of every event.
// An event whose station sees the Moon below its horizon, or behind its horizon mask
// (horizons), says "Moon down at CALL".
std::string bookCalendar(const std::vector<Schedule>& book, const UtcTime& today,
                         const UtcTime& stamp, const StationLookup& stations,
                         const CalendarOptions& options = {}, const HorizonLookup& horizons = {});

}  // namespace lunaplan
