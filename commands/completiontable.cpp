/*
 * Writes the subcommand and option tables as bash assignments and puts them into a script template
 * at its marker line.
 */
#include "commands/completiontable.h"

#include <algorithm>
#include <set>
#include <vector>

#include "commands/optiontable.h"

namespace lunaplan {

namespace {

std::string completedName(const char* name, const OptionRow& row) {
  return std::string(name) + (row.value.kind == ValueKind::kFlag ? "" : "=");
}

}  // namespace

std::string completionTable() {
  std::string subcommands = "_lunaplan_subcommands=(\n";
  for (const SubcommandRow& sub : subcommandRows()) {
    std::string line = sub.name;
    // Pads to 10 columns but leaves at least one space: "next" is filled up to 10, a name of 12
    // letters grows to 13, so the count never touches the name.
    line.resize(std::max<std::size_t>(line.size() + 1, 10), ' ');
    line += std::to_string(sub.stationCalls ? sub.maxCalls : 0);
    for (const OptionRow* row : subcommandOptions(sub.command)) {
      line += " " + completedName(row->name, *row);
      if (row->alias) line += " " + completedName(row->alias, *row);
    }
    subcommands += "  \"" + line + "\"\n";
  }
  std::string values = "_lunaplan_values=(\n";
  std::set<std::string> files, valued;
  for (const OptionRow& row : optionRows()) {
    // The kind is tested first, so only a choice row claims its name; a later choice row of that
    // name adds no second line.
    if (row.value.kind == ValueKind::kChoice && valued.insert(row.name).second) {
      std::string line = row.name;
      for (const std::string& word : row.value.choices) line += " " + word;
      values += "  \"" + line + "\"\n";
    }
    if (row.value.kind == ValueKind::kFile) {
      files.insert(row.name);
      if (row.alias) files.insert(row.alias);
    }
  }
  std::string fileOptions;
  // The set gives the names sorted and without duplicates.
  for (const std::string& f : files) fileOptions += (fileOptions.empty() ? "" : " ") + f;
  return subcommands + ")\n" + values + ")\n_lunaplan_file_options=\"" + fileOptions + "\"\n";
}

std::string completionScript(const std::string& scriptTemplate) {
  const std::string mark = "@COMPLETION_TABLE@\n";
  std::string out = scriptTemplate;
  std::size_t at = out.find(mark);
  // Only the first marker is replaced, with its line end, as the table brings its own; a template
  // without one comes back unchanged.
  if (at != std::string::npos) out.replace(at, mark.size(), completionTable());
  return out;
}

}  // namespace lunaplan
