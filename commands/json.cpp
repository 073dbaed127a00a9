/*
 * Builds JSON by joining strings, without a document tree. The typed adders of JsonObject turn a
 * value into JSON text and pass it to raw(), which stores it in members_; str() joins the members
 * in that order, and jsonArray() sets finished texts one to a line. Objects nest by handing the
 * str() of one to the raw() of another.
 */
#include "commands/json.h"

#include <cmath>
#include <cstdio>

#include "console/cp437.h"
#include "numbers/fixedtext.h"

namespace lunaplan {

std::string jsonString(std::string_view bytes) {
  std::string out = "\"";
  for (char c : cp437ToUtf8(std::string(bytes))) {
    // Unsigned, because the bytes of a multi-byte UTF-8 character are negative where char is
    // signed and would then pass as control codes below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string jsonNumber(double value, int decimals) {
  // JSON has no way to write NaN or infinity.
  if (!std::isfinite(value)) return "null";
  return fixedText(value, decimals);
}

JsonObject& JsonObject::text(std::string_view key, std::string_view bytes) {
  return raw(key, jsonString(bytes));
}

JsonObject& JsonObject::number(std::string_view key, double value, int decimals) {
  return raw(key, jsonNumber(value, decimals));
}

JsonObject& JsonObject::number(std::string_view key, const std::optional<double>& value,
                               int decimals) {
  return raw(key, value ? jsonNumber(*value, decimals) : "null");
}

JsonObject& JsonObject::whole(std::string_view key, long long value) {
  return raw(key, std::to_string(value));
}

JsonObject& JsonObject::null(std::string_view key) {
  return raw(key, "null");
}

JsonObject& JsonObject::raw(std::string_view key, std::string json) {
  // The key is escaped here but the value goes in unchecked, and a repeated key is kept twice.
  members_.emplace_back(jsonString(key), std::move(json));
  return *this;
}

std::string JsonObject::str() const {
  std::string out = "{";
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (i > 0) out += ", ";
    out += members_[i].first + ": " + members_[i].second;
  }
  return out + "}";
}

std::string jsonArray(const std::vector<std::string>& elements) {
  if (elements.empty()) return "[]\n";
  std::string out = "[\n";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    out += "  " + elements[i] + (i + 1 < elements.size() ? ",\n" : "\n");
  }
  return out + "]\n";
}

}  // namespace lunaplan
