/*
 * Lays out the header and rows as text, in aligned columns or with tabs. The aligned form needs
 * two passes, one to find each column's width and one to write; both forms pass every cell they
 * write through cellText.
 */
#include "commands/columns.h"

#include <algorithm>

#include "console/cp437.h"

namespace lunaplan {

std::string Columns::aligned() const {
  std::vector<std::size_t> width(header.size(), 0);
  auto measure = [&](const std::vector<std::string>& row) {
    // Cells beyond the header's columns have no width and are left out here, while tabSeparated
    // writes them.
    for (std::size_t c = 0; c < row.size() && c < width.size(); ++c) {
      width[c] = std::max(width[c], row[c].size());
    }
  };
  measure(header);
  for (const auto& row : rows) measure(row);
  std::string out;
  auto emit = [&](const std::vector<std::string>& row) {
    std::string line;
    for (std::size_t c = 0; c < row.size() && c < width.size(); ++c) {
      const std::string& cell = row[c];
      // Padding is counted on the cell before conversion, because one screen byte can become
      // several bytes of UTF-8.
      std::string pad(width[c] - cell.size(), ' ');
      bool right = c < rightAligned.size() && rightAligned[c];
      if (c > 0) line += "  ";
      line += right ? pad + cellText(cell) : cellText(cell) + pad;
    }
    // On a line of blanks alone the search gives npos, and npos + 1 is 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  };
  emit(header);
  for (const auto& row : rows) emit(row);
  return out;
}

std::string Columns::tabSeparated() const {
  std::string out;
  auto emit = [&](const std::vector<std::string>& row) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += '\t';
      out += cellText(row[c]);
    }
    out += '\n';
  };
  emit(header);
  for (const auto& row : rows) emit(row);
  return out;
}

std::string Columns::cellText(const std::string& cell) {
  // Control bytes become their screen glyphs, so no tab or line end can come from a field.
  return cp437ToUtf8(cell);
}

}  // namespace lunaplan
