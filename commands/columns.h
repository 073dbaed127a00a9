// Rows of text cells laid out in aligned columns (each column as wide as its widest cell,
// two blanks between columns, the last column unpadded) or as tab-separated values. Cells
// hold screen bytes (code page 437), one column per byte; the result is UTF-8.
#pragma once

#include <string>
#include <vector>

namespace lunaplan {

struct Columns {
  std::vector<std::string> header;
  std::vector<bool> rightAligned;  // per column; missing entries are left-aligned
  std::vector<std::vector<std::string>> rows;

  std::string aligned() const;
  std::string tabSeparated() const;

 private:
  static std::string cellText(const std::string& cell);
};

}  // namespace lunaplan
