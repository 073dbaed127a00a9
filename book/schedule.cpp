#include "book/schedule.h"

#include <cctype>
#include <climits>

namespace lunaplan {

namespace {
constexpr int kWidths[kFieldCount] = {10, 10, 2, 2, 4, 4, 1, 1, 26};
constexpr int kColumns[kFieldCount] = {1, 13, 25, 30, 34, 40, 47, 50, 53};
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}  // namespace

int fieldWidth(int k) {
  return kWidths[k - 1];
}
int fieldColumn(int k) {
  return kColumns[k - 1];
}
std::string fieldPad(int k) {
  return k == kStatA ? std::string() : std::string(kWidths[k - 1], ' ');
}
std::string columnPad(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

void Schedule::set(int k, std::string_view text) {
  fields_.at(static_cast<std::size_t>(k - 1)) =
      std::string(text.substr(0, static_cast<std::size_t>(fieldWidth(k))));
}

void ScheduleTable::clear() {
  for (auto& s : slots_) s.clear();
}

int ScheduleTable::firstEmpty() const {
  for (int slot = 1; slot <= kSlots; ++slot) {
    if ((*this)[slot].statA().empty()) return slot;
  }
  return kSlots + 1;
}

int toNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size()) return 0;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) return 0;  // fields are at most 4 digits; a longer text is no number
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<int> digitsValue(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  }
  return toNumber(text);
}

int daysBeforeMonth(int month) {
  return month >= 1 && month <= 12 ? kDaysBefore[month - 1] : 0;
}
int monthLength(int month) {
  return month >= 1 && month <= 12 ? kLengths[month - 1] : 0;
}

int dayOfYear(std::string_view mo, std::string_view day) {
  return daysBeforeMonth(toNumber(mo)) + toNumber(day);
}

std::int32_t chronKey(const Schedule& s) {
  std::int32_t key = dayOfYear(s.mo(), s.day()) * 10000 + toNumber(s.time());
  return key == 0 ? 999999999 : key;
}

}  // namespace lunaplan
