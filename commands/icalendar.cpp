#include "commands/icalendar.h"

#include <cstdio>
#include <map>

#include "book/frequency.h"
#include "commands/elevations.h"
#include "console/cp437.h"
#include "plan/booktimes.h"

namespace lunaplan {

namespace {

constexpr std::size_t kMaxOctets = 75;

// FNV-1a, 64 bits: a fixed hash, so the same schedule gives the same UID on every run.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string trimmedRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The UID names the schedule by what it is: its two stations (in either order), its date and
// time, and its frequency. Pass marks and notes change as a schedule is worked, so they are left
// out and a re-import updates the event; the frequency keeps two schedules of one pair at one
// time (a double booking on two bands) apart, whatever else the book holds.
std::string uidOf(const DatedSchedule& s) {
  std::string a = trimmedRight(s.rec.statA()), b = trimmedRight(s.rec.statB());
  if (b < a) std::swap(a, b);
  const std::string key =
      a + '\n' + b + '\n' + icalTime(s.when) + '\n' + trimmedRight(s.rec.freq());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv1a(key)));
  return std::string(buf) + "@lunaplan";
}

}  // namespace

std::string escapeText(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '\\':
      case ';':
      case ',':
        out += '\\';
        out += c;
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string foldLine(const std::string& utf8) {
  // Most lines fit as they are.
  if (utf8.size() <= kMaxOctets) return utf8 + "\r\n";
  std::string out;
  std::size_t lineOctets = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    // The whole UTF-8 sequence that starts here.
    std::size_t len = 1;
    while (i + len < utf8.size() && (static_cast<unsigned char>(utf8[i + len]) & 0xC0) == 0x80) {
      ++len;
    }
    if (lineOctets + len > kMaxOctets) {
      out += "\r\n ";
      lineOctets = 1;
    }
    out.append(utf8, i, len);
    lineOctets += len;
    i += len;
  }
  return out + "\r\n";
}

std::string frequencyText(const std::string& freq) {
  std::string f = trimmedRight(freq);
  f.erase(0, f.find_first_not_of(' '));
  const std::optional<double> mhz = scheduleFrequencyMhz(f);
  if (!mhz) return f;
  // A band name ("10G") says its frequency; a number is shown as it was typed.
  if (f.find_first_not_of("0123456789.") == std::string::npos) return f + " MHz";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f MHz", *mhz);
  return buf;
}

std::string icalTime(const UtcTime& t) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d00Z", t.year, t.month, t.day, t.hour,
                t.minute);
  return buf;
}

std::string bookCalendar(const std::vector<Schedule>& book, const UtcTime& today,
                         const UtcTime& stamp, const StationLookup& stations,
                         const CalendarOptions& options, const HorizonLookup& horizons) {
  std::vector<DatedSchedule> dated;
  for (DatedSchedule& s : datedSchedules(book, today)) {
    if (options.from && s.minute < *options.from) continue;
    if (options.until && s.minute >= *options.until) continue;
    dated.push_back(std::move(s));
  }
  const std::vector<PairElevations> elevations = scheduleElevations(dated, stations, horizons);
  std::string out;
  auto line = [&](const std::string& text) { out += foldLine(text); };
  line("BEGIN:VCALENDAR");
  line("VERSION:2.0");
  line("PRODID:-//LUNAPLAN//EME schedule book//EN");
  line("CALSCALE:GREGORIAN");
  line("X-WR-CALNAME:" + escapeText(options.name));
  std::map<std::string, int> uids;
  for (std::size_t i = 0; i < dated.size(); ++i) {
    const Schedule& r = dated[i].rec;
    std::string uid = uidOf(dated[i]);
    // The same two stations booked twice for one time on one band: each copy keeps an event
    // of its own, told apart by its order in the book.
    if (int seen = uids[uid]++) uid = std::to_string(seen + 1) + "-" + uid;
    std::string a = cp437ToUtf8(trimmedRight(r.statA())), b = cp437ToUtf8(trimmedRight(r.statB()));
    std::string summary =
        trimmedRight("EME " + a + " - " + b + " " + cp437ToUtf8(frequencyText(r.freq())));
    std::string description;
    if (!trimmedRight(r.notes()).empty()) description += cp437ToUtf8(r.notes()) + "\n";
    auto mark = [](const std::string& m) {
      std::string t = trimmedRight(m);
      return t.empty() ? std::string("-") : cp437ToUtf8(t);
    };
    description += "Pass marks: Pa " + mark(r.pa()) + ", Pb " + mark(r.pb()) + "\n";
    const PairElevations& el = elevations[i];
    description +=
        "Moon elevation: " + a + " " + elevationText(el.a) + ", " + b + " " + elevationText(el.b);
    // A schedule that cannot work says so where the calendar shows it.
    std::vector<std::string> down;
    if (el.downA()) down.push_back(a);
    if (el.downB()) down.push_back(b);
    if (!down.empty()) {
      description += "\nMoon down at " + down[0] + (down.size() > 1 ? " and " + down[1] : "");
    }
    line("BEGIN:VEVENT");
    line("UID:" + uid);
    line("DTSTAMP:" + icalTime(stamp));
    line("DTSTART:" + icalTime(dated[i].when));
    line("DTEND:" + icalTime(fromUtcMinute(dated[i].minute + options.eventMinutes)));
    line("SUMMARY:" + escapeText(summary));
    line("DESCRIPTION:" + escapeText(description));
    if (options.alarmMinutes) {
      line("BEGIN:VALARM");
      line("ACTION:DISPLAY");
      line("DESCRIPTION:" + escapeText(summary));
      line(*options.alarmMinutes == 0
               ? std::string("TRIGGER:PT0M")
               : "TRIGGER:-PT" + std::to_string(*options.alarmMinutes) + "M");
      line("END:VALARM");
    }
    line("END:VEVENT");
  }
  if (dated.empty()) {
    line("BEGIN:VTIMEZONE");
    line("TZID:UTC");
    line("BEGIN:STANDARD");
    line("DTSTART:19700101T000000");
    line("TZOFFSETFROM:+0000");
    line("TZOFFSETTO:+0000");
    line("TZNAME:UTC");
    line("END:STANDARD");
    line("END:VTIMEZONE");
  }
  line("END:VCALENDAR");
  return out;
}

}  // namespace lunaplan
