// JSON text for scripts: one object per answer whose keys keep the order they are added in,
// numbers written as JSON numbers with a fixed number of decimals, null for what is not
// known, and texts of the book (code page 437 bytes) written as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lunaplan {

// A quoted JSON string of screen bytes: the UTF-8 text (every byte its code page 437 glyph,
// the control codes too) with quotes and backslashes escaped.
std::string jsonString(std::string_view bytes);

// A number with the given decimals ("12.35", "-0.5", "384400"); null when it is not finite.
std::string jsonNumber(double value, int decimals);

class JsonObject {
 public:
  JsonObject& text(std::string_view key, std::string_view bytes);
  JsonObject& number(std::string_view key, double value, int decimals);
  JsonObject& number(std::string_view key, const std::optional<double>& value, int decimals);
  JsonObject& whole(std::string_view key, long long value);
  JsonObject& null(std::string_view key);
  // A value that is JSON text already: a nested object or array.
  JsonObject& raw(std::string_view key, std::string json);

  // The object on one line: {"key": value, ...}
  std::string str() const;

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

// An array of JSON texts, one element a line, ended by a line end: what a listing prints.
std::string jsonArray(const std::vector<std::string>& elements);

}  // namespace lunaplan
