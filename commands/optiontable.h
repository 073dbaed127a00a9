// The subcommands and their options, declared once: the command line is read by this table,
// and the usage lines, the options in each subcommand's help and the bash completion are
// written from it. A new option is one row of the table in optiontable.cpp, with its field in
// CommandLine; the same name may have several rows for different subcommands (--days has
// other limits for next than for windows), never two rows for one subcommand. A new
// subcommand is a value of Subcommand, a row of kSubcommandRows (with the summary --help
// gives), an entry of help.cpp and its case where the subcommands are run.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "commands/commandline.h"

namespace lunaplan {

// What an option's value must be, read by the readers of commands/optionvalues.h.
enum class ValueKind {
  kFlag,       // no value
  kWhole,      // a whole number from lo to hi
  kDegrees,    // a decimal number of degrees from lo to hi
  kKelvin,     // a decimal number of kelvin from lo to hi
  kFrequency,  // MHz above 0 and up to 300000
  kDate,       // YYYY-MM-DD, 1901 to 2099
  kMinute,     // YYYY-MM-DDTHH:MM
  kText,       // printable UTF-8 of 1 to hi bytes, named `what` in the message
  kFile,       // a file name
  kChoice,     // one of `choices`
  kAddress,    // HOST[:PORT], lo the default port
  kPointing,   // AZ,EL
};

struct ValueRule {
  ValueKind kind = ValueKind::kFlag;
  double lo = 0;
  double hi = 0;
  std::vector<std::string> choices;
  const char* what = "";
};

ValueRule flag();
ValueRule whole(int lo, int hi);
ValueRule degrees(double lo, double hi);
ValueRule kelvin(double lo, double hi);
ValueRule frequency();
ValueRule date();
ValueRule minute();
ValueRule text(const char* what, std::size_t maxBytes);
ValueRule file();
ValueRule choice(std::initializer_list<std::string> words);
ValueRule address(int defaultPort);
ValueRule pointing();

// The setting of CommandLine an option makes; its type is the type of the value its rule
// reads (an optional one stays empty until the option is given).
using OptionField =
    std::variant<bool CommandLine::*, int CommandLine::*, std::optional<int> CommandLine::*,
                 double CommandLine::*, std::optional<double> CommandLine::*,
                 std::string CommandLine::*, std::optional<UtcTime> CommandLine::*,
                 std::optional<Frequency> CommandLine::*,
                 std::optional<tracking::DaemonAddress> CommandLine::*,
                 std::optional<tracking::Pointing> CommandLine::*>;

struct OptionRow {
  const char* name;       // "--days"
  const char* valueName;  // in the usage and the help: "N"; "" for a flag (or the words of a
                          // choice: "full|echo|off")
  ValueRule value;        // what the value must be
  OptionField field;      // where it goes
  std::vector<Subcommand> subcommands;  // those that take the option with this row
  const char* defaultValue = nullptr;   // read as if given before the arguments; or none
  // The help: what the option does. The limits of the value and the default are added after
  // it (", 1 to 182 (default 7)"), or where it says "{limits}".
  const char* help = "";
  const char* alias = nullptr;  // another name of the option ("--output" of -o)
  // The option whose bracket it shares in the usage, "[--tsv | --json]", where the
  // subcommand takes both; the two exclude each other.
  const char* alternativeTo = nullptr;

  // The row being declared, one property at a time.
  OptionRow& takenBy(std::initializer_list<Subcommand> commands);
  OptionRow& withDefault(const char* text);
  OptionRow& withHelp(const char* words);
  OptionRow& withAlias(const char* other);
  OptionRow& sharingBracketWith(const char* other);
};

// A row of the table: option("--days", "N", whole(1, 182), &CommandLine::days)
//     .takenBy({Subcommand::kNext}).withDefault("7").withHelp("the days to look ahead")
OptionRow option(const char* name, const char* valueName, ValueRule value, OptionField field);

struct SubcommandRow {
  const char* name;
  Subcommand command;
  const char* callsUsage;  // the calls in the usage: "CALL1 CALL2", "[CALL]"
  std::size_t minCalls;    // the calls it needs (when --help is not given)
  std::size_t maxCalls;    // and may take
  const char* fewCalls;    // the message when it has fewer: "windows needs two calls"
  bool stationCalls;       // its calls are stations of EME.PCH (the completion offers them)
  const char* summary;     // what it does, in the program's --help
};

const std::vector<OptionRow>& optionRows();
const std::vector<SubcommandRow>& subcommandRows();

// The row of the subcommand named, or nullptr.
const SubcommandRow* findSubcommand(const std::string& name);

// The row of the option (by its name or alias) for the subcommand, or nullptr when the
// subcommand does not take it.
const OptionRow* findOption(Subcommand command, const std::string& name);

// The rows of the subcommand's options, in the table's order.
std::vector<const OptionRow*> subcommandOptions(Subcommand command);

// The value a row's field has been given, as a default or from the command line; a rule
// whose value does not fit the row's field is a fault of the table (std::logic_error).
void storeOption(CommandLine& cl, const OptionRow& row, const std::string& text);

// The limits of a row's value as the help gives them ("1 to 182"); empty where it has none.
std::string limitsText(const OptionRow& row);

// The row's help with its limits and default: "the days to look ahead, 1 to 182 (default 7)".
std::string optionHelpText(const OptionRow& row);

// The value as the usage shows it: "N", "full|echo|off"; empty for a flag.
std::string valueLabel(const OptionRow& row);

inline constexpr int kNextDefaultDays = 7;
inline constexpr int kNextMaxDays = 182;
inline constexpr int kWindowsDefaultDays = 3;
inline constexpr int kWindowsMaxDays = 366;
inline constexpr int kCalendarMaxDays = 366;
inline constexpr int kAlarmMaxMinutes = 10080;  // a week
inline constexpr std::size_t kCalendarNameMax = 100;
inline constexpr int kForecastDefaultDays = 30;
inline constexpr int kForecastMaxDays = 366;
// Proposals stay within half a year, so that an added schedule's date reads back in the year
// it was proposed for.
inline constexpr int kProposeMaxDays = 182;
inline constexpr int kProposeMaxCount = 1000;
inline constexpr int kMaxTrackMinutes = 7 * 24 * 60;
// The receiver temperatures --trx takes, in K.
inline constexpr double kLowestReceiverK = 1;
inline constexpr double kHighestReceiverK = 10000;
// The most calls "stations" lists by name.
inline constexpr std::size_t kStationsMaxCalls = 1000;

}  // namespace lunaplan
