#include "commands/usage.h"

#include <algorithm>
#include <vector>

namespace lunaplan {

namespace {

constexpr std::size_t kWidth = 79;

// The words laid out from the end of line (a line that ends in a blank takes its first word
// without another), each further line starting with indent blanks; a word that does not fit
// goes to the next line.
std::string wrapped(const std::vector<std::string>& words, std::string line, std::size_t indent) {
  std::string out;
  for (const std::string& word : words) {
    bool fresh = line.empty() || line.back() == ' ';
    if (!fresh && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line = std::string(indent, ' ');
      fresh = true;
    }
    line += (fresh ? "" : " ") + word;
  }
  return out + line + "\n";
}

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::string nameAndValue(const char* name, const OptionRow& row) {
  std::string value = valueLabel(row);
  return value.empty() ? name : std::string(name) + " " + value;
}

// "-o FILE, --output FILE"
std::string optionLabel(const OptionRow& row) {
  std::string label = nameAndValue(row.name, row);
  if (row.alias) label += ", " + nameAndValue(row.alias, row);
  return label;
}

bool takes(Subcommand command, const char* option) {
  return option && findOption(command, option) != nullptr;
}

}  // namespace

std::string usageLines(const SubcommandRow& sub, const std::string& program,
                       const std::string& lead) {
  std::string first = lead + program + " " + sub.name;
  std::vector<std::string> words = splitWords(sub.callsUsage);
  const std::vector<const OptionRow*> options = subcommandOptions(sub.command);
  for (const OptionRow* row : options) {
    // An option that shares the bracket of another is written in that one's bracket.
    if (takes(sub.command, row->alternativeTo)) continue;
    std::string item = "[" + nameAndValue(row->name, *row);
    for (const OptionRow* alt : options) {
      if (alt->alternativeTo && alt->alternativeTo == std::string(row->name)) {
        item += " | " + nameAndValue(alt->name, *alt);
      }
    }
    words.push_back(item + "]");
  }
  return wrapped(words, first, first.size() + 1);
}

std::string optionsHelp(Subcommand command) {
  const std::vector<const OptionRow*> options = subcommandOptions(command);
  if (options.empty()) return "";
  // The help starts in one column after the labels; a longer label stands on a line of its
  // own.
  constexpr std::size_t kLongestBeside = 18;
  std::size_t widest = 0;
  for (const OptionRow* row : options) {
    std::size_t n = optionLabel(*row).size();
    if (n <= kLongestBeside) widest = std::max(widest, n);
  }
  const std::size_t column = 2 + widest + 2;
  std::string out = "Options:\n";
  for (const OptionRow* row : options) {
    std::string label = "  " + optionLabel(*row);
    if (label.size() + 2 > column) {
      out += label + "\n";
      label = std::string(column, ' ');
    }
    label.resize(column, ' ');
    out += wrapped(splitWords(optionHelpText(*row)), label, column);
  }
  return out;
}

std::string subcommandSummaries() {
  constexpr std::size_t kColumn = 12;
  std::string out;
  for (const SubcommandRow& sub : subcommandRows()) {
    std::string line = "  " + std::string(sub.name);
    line.resize(std::max(line.size() + 2, kColumn), ' ');
    out += wrapped(splitWords(sub.summary), line, kColumn);
  }
  return out;
}

std::string wrappedText(const std::string& text, std::size_t indent) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\n\n", at);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(at, end - at);
    for (char& c : paragraph) {
      if (c == '\n') c = ' ';
    }
    out += (out.empty() ? "" : "\n") + wrapped(splitWords(paragraph), "", indent);
    at = end + 2;
  }
  return out;
}

std::string subcommandsTaking(const std::string& option) {
  std::string out;
  for (const SubcommandRow& sub : subcommandRows()) {
    if (findOption(sub.command, option)) out += (out.empty() ? "" : ", ") + std::string(sub.name);
  }
  return out;
}

}  // namespace lunaplan
