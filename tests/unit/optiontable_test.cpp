// The option table: every row readable into its field, one row per option and subcommand, the
// value readers' refusals, and the usage and help written from it.
#include "commands/optiontable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "commands/arguments.h"
#include "commands/completiontable.h"
#include "commands/errors.h"
#include "commands/help.h"
#include "commands/optionvalues.h"
#include "commands/usage.h"

namespace lunaplan {
namespace {

// A text each rule reads: its lowest value, or one of its kind.
std::string sampleValue(const OptionRow& row) {
  // Degrees and kelvin take the upper limit rather than the lowest value. The cast cuts it towards
  // zero, so a limit of 12.5 would give 12, which is still not above it.
  const ValueRule& v = row.value;
  switch (v.kind) {
    case ValueKind::kFlag:
      return "";
    case ValueKind::kWhole:
      return std::to_string(static_cast<int>(v.lo));
    case ValueKind::kDegrees:
    case ValueKind::kKelvin:
      return std::to_string(static_cast<int>(v.hi));
    case ValueKind::kFrequency:
      return "144.1";
    case ValueKind::kDate:
      return "2026-12-20";
    case ValueKind::kMinute:
      return "2026-12-20T03:00";
    case ValueKind::kText:
      return "EME";
    case ValueKind::kFile:
      return "out.ics";
    case ValueKind::kChoice:
      return v.choices.back();
    case ValueKind::kAddress:
      return "localhost";
    case ValueKind::kPointing:
      return "180,10";
  }
  // Reached only for a kind outside the cases above. The switch has no default label, so a
  // compiler that checks enum switches can report a new kind that still needs a sample.
  return "";
}

TEST(OptionTable, EveryRowFitsItsFieldAndItsDefaultIsARightValue) {
  for (const OptionRow& row : optionRows()) {
    // A fresh command line for each row keeps one option's value from affecting the next. The
    // default is then stored over the sample, so storing the same row twice must not throw.
    CommandLine cl;
    EXPECT_NO_THROW(storeOption(cl, row, sampleValue(row))) << row.name;
    if (row.defaultValue) {
      EXPECT_NO_THROW(storeOption(cl, row, row.defaultValue)) << row.name;
    }
    EXPECT_FALSE(row.subcommands.empty()) << row.name;
    EXPECT_NE(std::string(row.help), "") << row.name;
  }
}

TEST(OptionTable, OneRowPerOptionAndSubcommand) {
  // Keyed by name and subcommand together, since a name such as --step may have several rows as
  // long as their subcommands differ. Names and aliases share the set, so an alias cannot repeat
  // another option's name within a subcommand.
  std::set<std::pair<std::string, int>> seen;
  for (const OptionRow& row : optionRows()) {
    for (Subcommand s : row.subcommands) {
      for (const char* name : {row.name, row.alias}) {
        // A null pointer marks an option without an alias.
        if (!name) continue;
        EXPECT_TRUE(seen.insert({name, static_cast<int>(s)}).second)
            << name << " twice for subcommand " << static_cast<int>(s);
      }
    }
  }
  // Every subcommand of the table is one the command line takes, and the other way round.
  for (const SubcommandRow& sub : subcommandRows()) {
    EXPECT_TRUE(isSubcommand(sub.name));
    EXPECT_LE(sub.minCalls, sub.maxCalls);
    EXPECT_NE(std::string(sub.summary), "") << sub.name;
    // No calls are passed, so --help must be accepted even where minCalls is above zero.
    EXPECT_EQ(parseCommandLine({sub.name, "--help"}).command, sub.command);
  }
}

TEST(OptionTable, ADefaultIsWhatTheCommandLineHoldsWithoutTheOption) {
  // The expected values are written out here instead of being read from the rows, so changing a
  // default means changing this test too. The same field can start differently by subcommand: days
  // is 3 for windows and 30 for forecast.
  CommandLine w = parseCommandLine({"windows", "A", "B"});
  EXPECT_EQ(w.days, 3);
  EXPECT_EQ(w.stepMinutes, 5);
  EXPECT_EQ(w.maxElevationA, 90);
  CommandLine t = parseCommandLine({"track", "A", "--rotator", "h"});
  EXPECT_EQ(t.stepDeg, 0.5);
  EXPECT_EQ(parseCommandLine({"calendar"}).calendarName, "EME schedules");
  EXPECT_EQ(parseCommandLine({"forecast"}).days, 30);
  // The same name with the rules of another subcommand's row.
  EXPECT_EQ(parseCommandLine({"track", "A", "--rotator", "h", "--step", "2.5"}).stepDeg, 2.5);
  EXPECT_EQ(parseCommandLine({"windows", "A", "B", "--days", "366"}).days, 366);
  // 366 days is taken for windows just above but refused here, so a limit depends on the
  // subcommand as well as the option's name.
  EXPECT_THROW(parseCommandLine({"next", "--days", "366"}), CommandError);
}

// Text that goes into a file is UTF-8 without control characters; anything else is refused
// with one line and exit code 2, before anything is read or written.
TEST(OptionValues, ATextIsPrintableUtf8) {
  // These cover sequences of two, three and four bytes, and U+00A0, the first character after the
  // C1 controls. The first literal is split because a hex escape would otherwise take in the "be"
  // of "ber".
  for (const char* good : {"EME schedules",
                           "\xc3\x9c"
                           "ber 2 m",
                           "\xe2\x9c\x93 \xf0\x9f\x8c\x95", "\xc2\xa0nbsp"}) {
    EXPECT_EQ(textValue("--name", good, "name", 100), good);
  }
  // The limit counts characters, not bytes: 100 two-byte letters are a name, 101 are not.
  std::string umlauts;
  for (int i = 0; i < 100; ++i) umlauts += "\xc3\x9c";
  EXPECT_EQ(textValue("--name", umlauts, "name", 100), umlauts);
  EXPECT_THROW(textValue("--name", umlauts + "\xc3\x9c", "name", 100), std::exception);
  // In ASCII, characters and bytes agree, so 101 letters break the limit under either count.
  EXPECT_THROW(textValue("--name", std::string(101, 'a'), "name", 100), std::exception);
  // Broken encoding and unprintable characters have separate messages. The last row is both, a
  // lead byte followed by a line feed instead of a continuation byte, and the message about
  // printable characters must win.
  struct Case {
    const char* text;
    const char* message;
  } const cases[] = {
      {"\xff", "--name needs a name in UTF-8"},
      {"caf\xe9", "--name needs a name in UTF-8"},           // Latin-1
      {"\xc0\xaf", "--name needs a name in UTF-8"},          // overlong "/"
      {"\xed\xa0\x80", "--name needs a name in UTF-8"},      // a surrogate
      {"\xf4\x90\x80\x80", "--name needs a name in UTF-8"},  // above U+10FFFF
      {"\xe2\x82", "--name needs a name in UTF-8"},          // cut short
      {"a\xc2\x85"
       "b",
       "--name needs a name of 1 to 100 printable characters"},  // C1 NEL
      {"a\x1b[31m", "--name needs a name of 1 to 100 printable characters"},
      {"\xc3\x0a", "--name needs a name of 1 to 100 printable characters"},
  };
  for (const Case& c : cases) {
    try {
      textValue("--name", c.text, "name", 100);
      // Without this, a text that is wrongly accepted would leave the try block quietly and the
      // case would pass.
      ADD_FAILURE() << "taken: " << c.message;
    } catch (const CommandError& e) {
      EXPECT_EQ(e.code, kUsageExit);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_TRUE(isUtf8(""));
  EXPECT_FALSE(isUtf8("\x80"));
}

TEST(OptionValues, TheReadersShareTheirRules) {
  // A leading zero does not mean octal: "059" is read as decimal 59.
  EXPECT_EQ(wholeValue("--x", "059", 0, 59), 59);
  EXPECT_EQ(degreesValue("--x", "-0.000001", -1, 0), -0.000001);
  EXPECT_EQ(frequencyValue("--freq", "10368.100000").mhz, 10368.1);
  // The text keeps the zeros as typed, while the number beside it drops them.
  EXPECT_EQ(frequencyValue("--freq", "10368.100000").text, "10368.100000");
  EXPECT_EQ(choicesText({"full", "echo", "off"}), "full, echo or off");
  EXPECT_EQ(choicesText({"on"}), "on");
  // All but the last break the plain decimal form: a doubled sign, no digit on one side of the
  // point, an exponent, hex or a space. The last is well formed but above 999.
  for (const char* bad : {"--1", "1.", ".5", "1e3", "0x10", " 5", "5 ", "1234.5"}) {
    EXPECT_THROW(degreesValue("--x", bad, -999, 999), CommandError) << bad;
  }
  EXPECT_THROW(frequencyValue("--freq", "1234567"), CommandError);
  // The value lies inside the range given, so it is the number of digits that gets it refused.
  EXPECT_THROW(wholeValue("--x", "1000000000", 0, 2000000000), CommandError) << "ten digits";
}

TEST(Usage, LinesFromTheTableWithinEightyColumns) {
  // Continuation lines are indented by the program name's length, so the longer name leaves less
  // room before column 80.
  for (const char* program : {"lunaplan", "lunaplan87"}) {
    for (const SubcommandRow& sub : subcommandRows()) {
      std::string help = subcommandHelp(sub.name, program);
      // Cuts the help at each newline, and counts on the last line ending with one as well.
      for (std::size_t at = 0, end; at < help.size(); at = end + 1) {
        end = help.find('\n', at);
        EXPECT_LE(end - at, 80u) << sub.name << ": " << help.substr(at, end - at);
      }
      // Every option of the subcommand with its value and its limits.
      for (const OptionRow* row : subcommandOptions(sub.command)) {
        std::string label = row->name;
        if (!valueLabel(*row).empty()) label += " " + valueLabel(*row);
        // The usage part ends at the first blank line. A label that is not found gives npos, the
        // largest position, and so fails the comparison. The second form finds the later choice in
        // a group such as [--tsv | --json].
        EXPECT_TRUE(help.find("[" + label) < help.find("\n\n") ||
                    help.find("| " + label) < help.find("\n\n"))
            << sub.name << " usage: " << label;
        EXPECT_NE(help.find("  " + label), std::string::npos) << sub.name << " options: " << label;
      }
    }
  }
  // Wrapped lines start under the first argument: 21 columns here, for "Usage: lunaplan next ",
  // and 20 below, where the prefix is empty but the name longer.
  EXPECT_EQ(usageLines(*findSubcommand("next"), "lunaplan", "Usage: "),
            "Usage: lunaplan next [CALL] [--days N] [--len MIN] [--tsv | --json]\n"
            "                     [--no-horizon]\n");
  EXPECT_EQ(usageLines(*findSubcommand("calendar"), "lunaplan87", ""),
            "lunaplan87 calendar [-o FILE] [--from YYYY-MM-DD] [--days N] [--len MIN]\n"
            "                    [--alarm MIN] [--name TEXT] [--no-horizon]\n");
  EXPECT_EQ(subcommandsTaking("--tsv"), "next, windows, stations");
}

}  // namespace
}  // namespace lunaplan

namespace lunaplan {
namespace {

// The manual page names every option of the table (as roff writes it, "\-\-len").
TEST(Usage, TheManualPageNamesEveryOption) {
  std::ifstream in(LUNAPLAN_SOURCE_DIR "/man/lunaplan.1");
  std::stringstream page;
  page << in.rdbuf();
  // A page that cannot be opened also reads as empty, so the test stops here instead of failing
  // once for every option.
  ASSERT_FALSE(page.str().empty());
  for (const OptionRow& row : optionRows()) {
    for (const char* name : {row.name, row.alias}) {
      if (!name) continue;
      std::string roff;
      for (const char* c = name; *c; ++c)
        roff += *c == '-' ? std::string("\\-") : std::string(1, *c);
      EXPECT_NE(page.str().find(roff), std::string::npos) << name;
    }
  }
}

TEST(Completion, TheTableGoesIntoTheScript) {
  std::string script = completionScript("# head\n@COMPLETION_TABLE@\n_lunaplan() { :; }\n");
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // table directly follows the line before the marker.
  EXPECT_EQ(script.rfind("# head\n_lunaplan_subcommands=(\n", 0), 0u) << script;
  // Options that take a value end in "=", while flags such as --tsv in the next check do not.
  EXPECT_NE(script.find("  \"windows   2 --days= --min="), std::string::npos) << script;
  EXPECT_NE(script.find("  \"next      0 --days= --len= --tsv --json --no-horizon\"\n"),
            std::string::npos);
  EXPECT_NE(script.find("  \"--doppler full moon echo off\"\n"), std::string::npos);
  EXPECT_NE(script.find("_lunaplan_file_options=\"--import --output --svg -o\"\n"),
            std::string::npos);
  EXPECT_EQ(script.find("@COMPLETION_TABLE@"), std::string::npos);
}

}  // namespace
}  // namespace lunaplan
