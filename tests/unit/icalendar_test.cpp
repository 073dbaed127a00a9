/*
 * Checks the iCalendar text that bookCalendar makes from a schedule book, and the helpers that
 * fold lines, escape text and word frequencies. The calendar tests turn schedule lines into a
 * book, export it with a fixed day and time stamp, and read the result back with the parser below.
 * That parser gathers format faults in a list instead of failing itself, so a test has to look at
 * the list to notice them. Station positions come from small lookup functions, or from an empty
 * one where they do not matter.
 */
#include "commands/icalendar.h"

#include <gtest/gtest.h>

#include <map>

#include "book/schedfile.h"
#include "moon/numeric.h"

namespace lunaplan {
namespace {

using moon::DoublePolicy;

// A reader of the calendar written here independently of the writer: it checks the line
// rules, unfolds, and collects the properties of the calendar and of each VEVENT with their
// text unescaped (those of an alarm as "VALARM.NAME"), and the components of the calendar.
struct ParsedCalendar {
  std::map<std::string, std::string> properties;
  // Holds the components directly inside the calendar, such as VTIMEZONE and VEVENT. A VALARM sits
  // one level deeper and is not listed.
  std::vector<std::string> components;
  // One map per VEVENT in the order of the text, so an index here is also a check of the order of
  // the events.
  std::vector<std::map<std::string, std::string>> events;
  std::vector<std::string> errors;
};

// Both characters of an escape are consumed in one step. An escaped backslash followed by the
// letter n therefore stays a backslash and an n and does not turn into a line end.
std::string unescape(const std::string& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (v[i] == '\\' && i + 1 < v.size()) {
      char n = v[++i];
      out += (n == 'n' || n == 'N') ? '\n' : n;
    } else {
      out += v[i];
    }
  }
  return out;
}

// Works in two passes. The first cuts the text at CR LF and joins continuation lines, the second
// walks the joined lines with a stack of open components. Names and values can be split only after
// the joining, since a fold may fall anywhere in a line.
ParsedCalendar parse(const std::string& text) {
  ParsedCalendar cal;
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Only the pair ends a line, so a lone CR or LF stays inside the piece and is reported below.
    std::size_t crlf = text.find("\r\n", pos);
    if (crlf == std::string::npos) {
      cal.errors.push_back("text does not end with CR LF");
      break;
    }
    std::string physical = text.substr(pos, crlf - pos);
    // The size is in bytes, as the limit is in octets. It includes the leading space of a
    // continuation line but not the CR LF.
    if (physical.size() > 75) cal.errors.push_back("longer than 75 octets: " + physical);
    if (physical.find_first_of("\r\n") != std::string::npos) cal.errors.push_back("bare CR/LF");
    if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
      if (lines.empty())
        cal.errors.push_back("continuation first");
      else
        lines.back() += physical.substr(1);
    } else {
      lines.push_back(physical);
    }
    pos = crlf + 2;
  }
  // The names of the components open at this line, outermost first. A size of 1 means directly
  // inside the calendar.
  std::vector<std::string> open;
  for (const std::string& l : lines) {
    std::size_t colon = l.find(':');
    if (colon == std::string::npos) {
      cal.errors.push_back("no colon: " + l);
      continue;
    }
    // The name stops at a semicolon or colon, whichever comes first, so that parameters do not
    // become part of the key.
    std::string name = l.substr(0, l.find_first_of(";:")), value = l.substr(colon + 1);
    if (name == "BEGIN") {
      // Tested before the push, so the size still counts the parents of the new component alone.
      if (open.size() == 1) cal.components.push_back(value);
      open.push_back(value);
      if (value == "VEVENT") cal.events.emplace_back();
    } else if (name == "END") {
      if (open.empty() || open.back() != value)
        cal.errors.push_back("unbalanced END:" + value);
      else
        open.pop_back();
    } else if (!open.empty() && (open.back() == "VEVENT" || open.back() == "VALARM")) {
      // An alarm has a DESCRIPTION of its own. Without the prefix it would count as a repeat of
      // the one of its event.
      if (open.back() == "VALARM") name = "VALARM." + name;
      if (cal.events.back().count(name)) cal.errors.push_back("repeated " + name);
      cal.events.back()[name] = unescape(value);
    } else if (open.size() == 1) {
      cal.properties[name] = unescape(value);
    }
  }
  if (!open.empty()) cal.errors.push_back("unclosed " + open.back());
  if (lines.empty() || lines.front() != "BEGIN:VCALENDAR") cal.errors.push_back("no VCALENDAR");
  // A calendar holds at least one component (RFC 5545, section 3.6).
  if (cal.components.empty()) cal.errors.push_back("no component");
  return cal;
}

std::vector<Schedule> book(const std::vector<std::string>& lines) {
  std::vector<Schedule> out;
  for (const std::string& l : lines) out.push_back(parseScheduleLine(l));
  return out;
}

// One known station; every other call is unknown.
StationLookup oneStation(const std::string& call) {
  // The calls asked for are ignored. The call is captured by value in both lambdas because they
  // are run after this function has returned.
  return [call](const std::set<std::string>&) {
    StationPositions known;
    known.fileFound = true;
    known.pair = [call](const std::string& a, const std::string& b) {
      StationPosition where{41.71, 72.73};
      StationPair p;
      if (a == call) p.a = where;
      if (b == call) p.b = where;
      return p;
    };
    return known;
  };
}

// The day decides the year of schedules that carry only month and day, and the stamp becomes
// DTSTAMP. Both are constants, so the expected texts do not depend on when the tests run.
const UtcTime kToday{2026, 12, 20, 3, 0};
const UtcTime kStamp{2026, 12, 19, 22, 15};

TEST(Calendar, OneEventPerDatedScheduleInTheRightYear) {
  // Three of the six lines give no start time: one has no date, one names February 30 and one has
  // no time. They must be left out without harm to the others. The first note holds a semicolon, a
  // backslash and a comma-free text end, so it also passes through escaping and back.
  std::vector<Schedule> b = book({
      "QX1AAA,QX2BBB,12,27,2130,144,,,CW; 2.5 min \\ A first,",
      "QX4DDD,QX1AAA,1,3,0615,432,P,,,",
      "QX1AAA,QX3CCC,,,,144,,,no date,",
      "QX1AAA,QX3CCC,2,30,1200,144,,,no such day,",
      "QX1AAA,QX3CCC,6,19,0000,10G,,,midnight,",
      "QX1AAA,QX3CCC,3,1,,144,,,no time,",
  });
  std::string ics = bookCalendar(b, kToday, kStamp, oneStation("QX1AAA"));
  ParsedCalendar cal = parse(ics);
  EXPECT_TRUE(cal.errors.empty()) << ::testing::PrintToString(cal.errors);
  ASSERT_EQ(cal.events.size(), 3u);
  // In date order: the December one this year, January and June next year.
  EXPECT_EQ(cal.events[0]["DTSTART"], "20261227T213000Z");
  EXPECT_EQ(cal.events[0]["DTEND"], "20261227T223000Z");  // an hour, the schedule length
  EXPECT_EQ(cal.events[1]["DTSTART"], "20270103T061500Z");
  EXPECT_EQ(cal.events[1]["DTEND"], "20270103T071500Z");
  EXPECT_EQ(cal.events[2]["DTSTART"], "20270619T000000Z");
  EXPECT_EQ(cal.events[0]["SUMMARY"], "EME QX1AAA - QX2BBB 144 MHz");
  EXPECT_EQ(cal.events[1]["SUMMARY"], "EME QX4DDD - QX1AAA 432 MHz");
  EXPECT_EQ(cal.events[2]["SUMMARY"], "EME QX1AAA - QX3CCC 10368 MHz");
  // The note comes first, then the marks, then the elevations. A station without a known position
  // shows a dash and is not reported as having the Moon down.
  EXPECT_EQ(cal.events[0]["DESCRIPTION"],
            "CW; 2.5 min \\ A first\nPass marks: Pa -, Pb -\n"
            "Moon elevation: QX1AAA -36.4, QX2BBB -\nMoon down at QX1AAA");
  EXPECT_EQ(cal.events[1]["DESCRIPTION"],
            "Pass marks: Pa P, Pb -\nMoon elevation: QX4DDD -, QX1AAA -27.1\n"
            "Moon down at QX1AAA");
  EXPECT_EQ(cal.properties["X-WR-CALNAME"], "EME schedules");
  // count() looks without adding, whereas the brackets would create an empty entry for a missing
  // property.
  EXPECT_EQ(cal.events[0].count("VALARM.TRIGGER"), 0u) << "no reminder unless asked for";
  for (auto& e : cal.events) {
    EXPECT_EQ(e["DTSTAMP"], "20261219T221500Z");
    EXPECT_EQ(e.count("UID"), 1u);
  }
  // The same book gives the same bytes.
  EXPECT_EQ(bookCalendar(b, kToday, kStamp, oneStation("QX1AAA")), ics);
}

// The description says at which station the Moon is below the horizon, so that a schedule
// that cannot work stands out in the calendar.
TEST(Calendar, TheStationsWhereTheMoonIsDown) {
  StationLookup two = [](const std::set<std::string>&) {
    StationPositions known;
    known.fileFound = true;
    known.pair = [](const std::string& a, const std::string& b) {
      auto where = [](const std::string& call) -> std::optional<StationPosition> {
        if (call == "QX1AAA") return StationPosition{41.71, 72.73};
        if (call == "QX2BBB") return StationPosition{52.52, -13.40};
        return std::nullopt;
      };
      return StationPair{where(a), where(b)};
    };
    return known;
  };
  // The three times cover both stations down, one down and none down. In the last case the
  // description ends after the elevations. The second line names the stations the other way round,
  // and the elevations follow that order.
  std::vector<Schedule> b = book({
      "QX1AAA,QX2BBB,12,20,1000,144,,,,",
      "QX2BBB,QX1AAA,12,20,1700,144,,,,",
      "QX1AAA,QX2BBB,12,21,0200,144,,,,",
  });
  ParsedCalendar cal = parse(bookCalendar(b, kToday, kStamp, two));
  ASSERT_EQ(cal.events.size(), 3u);
  EXPECT_EQ(cal.events[0]["DESCRIPTION"],
            "Pass marks: Pa -, Pb -\nMoon elevation: QX1AAA -16.1, QX2BBB -12.2\n"
            "Moon down at QX1AAA and QX2BBB");
  EXPECT_EQ(cal.events[1]["DESCRIPTION"],
            "Pass marks: Pa -, Pb -\nMoon elevation: QX2BBB 44.5, QX1AAA -11.7\n"
            "Moon down at QX1AAA");
  EXPECT_EQ(cal.events[2]["DESCRIPTION"],
            "Pass marks: Pa -, Pb -\nMoon elevation: QX1AAA 69.7, QX2BBB 16.5");
}

TEST(Calendar, UidsFollowTheScheduleNotItsLine) {
  // The empty station lookup shows that a UID can be made without positions.
  auto uidsOf = [](const std::vector<std::string>& lines, const UtcTime& today) {
    std::vector<std::string> uids;
    for (auto& e : parse(bookCalendar(book(lines), today, kStamp, {})).events) {
      uids.push_back(e["UID"]);
    }
    return uids;
  };
  std::vector<std::string> base = uidsOf({"QX1AAA,QX2BBB,12,27,2130,144,,,,"}, kToday);
  ASSERT_EQ(base.size(), 1u);
  // Turned around, passed, renoted, or exported another day: the same event.
  EXPECT_EQ(uidsOf({"QX2BBB,QX1AAA,12,27,2130,144,P,P,new note,"}, {2026, 12, 1, 0, 0}), base);
  // Another time, another station, another band, or the same date a year later: another event.
  EXPECT_NE(uidsOf({"QX1AAA,QX2BBB,12,27,2131,144,,,,"}, kToday), base);
  EXPECT_NE(uidsOf({"QX1AAA,QX2BBB,12,27,2130,432,,,,"}, kToday), base);
  EXPECT_NE(uidsOf({"QX1AAA,QX3CCC,12,27,2130,144,,,,"}, kToday), base);
  // Seen from December 20, 2027, the same month and day fall in 2027 instead of 2026.
  EXPECT_NE(uidsOf({"QX1AAA,QX2BBB,12,27,2130,144,,,,"}, {2027, 12, 20, 0, 0}), base);
  // The same schedule booked twice keeps two events.
  std::vector<std::string> twice =
      uidsOf({"QX1AAA,QX2BBB,12,27,2130,144,,,,", "QX2BBB,QX1AAA,12,27,2130,144,,,,"}, kToday);
  ASSERT_EQ(twice.size(), 2u);
  // The first of two equal bookings gets the UID it would have alone, and only the second is made
  // to differ.
  EXPECT_EQ(twice[0], base[0]);
  EXPECT_NE(twice[1], twice[0]);
}

TEST(Calendar, ADoubleBookingKeepsItsUidWhenTheOtherGoes) {
  auto uidsOf = [](const std::vector<std::string>& lines) {
    // Keyed by summary because the position of an event changes when others are deleted or moved.
    // The summaries differ here by band or station, so no entry overwrites another.
    std::map<std::string, std::string> byBand;
    for (auto& e : parse(bookCalendar(book(lines), kToday, kStamp, {})).events) {
      byBand[e["SUMMARY"]] = e["UID"];
    }
    return byBand;
  };
  const std::string on144 = "QX1AAA,QX2BBB,12,27,2130,144,,,,";
  // Same two stations and same minute as the booking above, but turned around, on another band and
  // with a mark. The UIDs of the two must differ without depending on each other.
  const std::string on432 = "QX2BBB,QX1AAA,12,27,2130,432,D,,,";
  const std::string other = "QX1AAA,QX3CCC,12,28,0100,144,,,,";
  std::map<std::string, std::string> both = uidsOf({on144, on432, other});
  ASSERT_EQ(both.size(), 3u);
  EXPECT_NE(both.at("EME QX1AAA - QX2BBB 144 MHz"), both.at("EME QX2BBB - QX1AAA 432 MHz"));
  // Either one deleted, or the book in another order: the other keeps its UID.
  std::map<std::string, std::string> without144 = uidsOf({on432, other});
  EXPECT_EQ(without144.at("EME QX2BBB - QX1AAA 432 MHz"), both.at("EME QX2BBB - QX1AAA 432 MHz"));
  std::map<std::string, std::string> without432 = uidsOf({other, on144});
  EXPECT_EQ(without432.at("EME QX1AAA - QX2BBB 144 MHz"), both.at("EME QX1AAA - QX2BBB 144 MHz"));
  EXPECT_EQ(uidsOf({other, on432, on144}), both);
}

TEST(Calendar, EmptyBookIsAnEmptyCalendar) {
  ParsedCalendar cal = parse(bookCalendar({}, kToday, kStamp, {}));
  EXPECT_TRUE(cal.errors.empty()) << ::testing::PrintToString(cal.errors);
  EXPECT_TRUE(cal.events.empty());
  // The time zone component is there even without events, and it is what keeps the calendar from
  // having no component at all.
  EXPECT_EQ(cal.components, std::vector<std::string>{"VTIMEZONE"});
}

TEST(Calendar, APeriodAReminderAndAName) {
  // The four schedules lie one minute outside and just inside each end of the period.
  std::vector<Schedule> b = book({
      "QX1AAA,QX2BBB,12,26,2359,144,,,before,",
      "QX1AAA,QX2BBB,12,27,0000,144,,,first minute,",
      "QX1AAA,QX2BBB,12,28,2359,144,,,last minute,",
      "QX1AAA,QX2BBB,12,29,0000,144,,,after,",
  });
  CalendarOptions options;
  // The semicolon and comma need escaping in the file, and the reader must get them back
  // unchanged.
  options.name = "Moon; 2 m, 70 cm";
  options.from = toUtcMinute(UtcTime{2026, 12, 27, 0, 0});
  // The end is exclusive. Two days from December 27, 00:00 give December 29, 00:00, so 23:59 on
  // the 28th is in and midnight of the 29th is out.
  options.until = *options.from + 2 * kMinutesPerDay;
  options.alarmMinutes = 15;
  ParsedCalendar cal = parse(bookCalendar(b, kToday, kStamp, {}, options));
  EXPECT_TRUE(cal.errors.empty()) << ::testing::PrintToString(cal.errors);
  EXPECT_EQ(cal.properties["X-WR-CALNAME"], "Moon; 2 m, 70 cm");
  ASSERT_EQ(cal.events.size(), 2u);
  EXPECT_EQ(cal.events[0]["DTSTART"], "20261227T000000Z");
  EXPECT_EQ(cal.events[1]["DTSTART"], "20261228T235900Z");
  for (auto& e : cal.events) {
    EXPECT_EQ(e["VALARM.ACTION"], "DISPLAY");
    EXPECT_EQ(e["VALARM.TRIGGER"], "-PT15M");
    EXPECT_EQ(e["VALARM.DESCRIPTION"], e["SUMMARY"]);
  }
  // Zero asks for a reminder at the start itself, which is not the same as leaving the option
  // unset. The trigger then has no minus sign.
  options.alarmMinutes = 0;
  cal = parse(bookCalendar(b, kToday, kStamp, {}, options));
  EXPECT_EQ(cal.events[0]["VALARM.TRIGGER"], "PT0M");
  // A period without schedules is still a calendar strict readers take.
  options.from = toUtcMinute(UtcTime{2027, 2, 1, 0, 0});
  options.until = *options.from + kMinutesPerDay;
  cal = parse(bookCalendar(b, kToday, kStamp, {}, options));
  EXPECT_TRUE(cal.errors.empty()) << ::testing::PrintToString(cal.errors);
  EXPECT_TRUE(cal.events.empty());
}

TEST(Calendar, FrequenciesInMHz) {
  // A plain number is trimmed and gets the unit, and a number with G in either case becomes the
  // MHz figure shown. Text that is neither, such as 3CM or 1.2.3, comes back unchanged and without
  // a unit.
  const std::pair<const char*, const char*> cases[] = {
      {"144", "144 MHz"},   {"432.05", "432.05 MHz"}, {" 1296 ", "1296 MHz"}, {"10G", "10368 MHz"},
      {"24g", "24048 MHz"}, {"2.3G", "2304 MHz"},     {"3CM", "3CM"},         {"", ""},
      {".", "."},           {"1.2.3", "1.2.3"},
  };
  for (auto& [in, out] : cases) EXPECT_EQ(frequencyText(in), out) << in;
}

TEST(Calendar, LinesAreFoldedAt75OctetsBetweenCharacters) {
  const std::string u = "\xc3\xbc";  // two octets
  struct Case {
    std::string in, out;
  };
  // The space that opens a continuation line counts towards its 75 octets, leaving 74 for text.
  // That splits 150 letters into 75 + 74 + 1, three lines rather than two.
  const Case cases[] = {
      {std::string(75, 'a'), std::string(75, 'a') + "\r\n"},
      {std::string(76, 'a'), std::string(75, 'a') + "\r\n a\r\n"},
      {std::string(150, 'a'), std::string(75, 'a') + "\r\n " + std::string(74, 'a') + "\r\n a\r\n"},
      // A two-octet character that would end at octet 76 moves to the next line whole.
      {std::string(74, 'a') + u + "b", std::string(74, 'a') + "\r\n " + u + "b\r\n"},
      {std::string(73, 'a') + u + "b", std::string(73, 'a') + u + "\r\n b\r\n"},
      {"", "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(foldLine(c.in), c.out) << c.in;
}

TEST(Calendar, TextEscaping) {
  // The colon is the one mark here that stays bare. The line end becomes two characters, a
  // backslash and an n, so the value stays on one line.
  EXPECT_EQ(escapeText("a,b;c\\d\ne:f"), "a\\,b\\;c\\\\d\\ne:f");
}

TEST(Calendar, ScreenCharactersBecomeUtf8AndFoldWhole) {
  // Notes of 26 code-page-437 letters (0x81 is u with diaeresis) make a long description.
  std::string notes(26, '\x81');
  std::string ics =
      bookCalendar(book({"QX1AAA,QX2BBB,12,27,2130,144,,," + notes + ","}), kToday, kStamp, {});
  ParsedCalendar cal = parse(ics);
  EXPECT_TRUE(cal.errors.empty()) << ::testing::PrintToString(cal.errors);
  ASSERT_EQ(cal.events.size(), 1u);
  std::string want;
  // Each single byte of the note must come back as the two octets of its UTF-8 letter, 52 in all.
  for (int i = 0; i < 26; ++i) want += "\xc3\xbc";
  EXPECT_EQ(cal.events[0]["DESCRIPTION"],
            want + "\nPass marks: Pa -, Pb -\nMoon elevation: QX1AAA -, QX2BBB -");
}

}  // namespace
}  // namespace lunaplan
