/*
 * Gives schedules their field layout, holds them in a table built block by block, and turns their
 * date texts into sortable numbers. Both slot accessors check the range through slotIndex, then
 * split the index into a block and a place in it; the writing one makes a missing block, the
 * reading one does not. chronKey builds on dayOfYear, and both read text with toNumber, so text
 * that is no number counts as 0 instead of failing.
 */
#include "book/schedule.h"

#include <cctype>
#include <climits>
#include <stdexcept>
#include <string>

namespace lunaplan {

namespace {
constexpr int kWidths[kFieldCount] = {10, 10, 2, 2, 4, 4, 1, 1, 26};
constexpr int kColumns[kFieldCount] = {1, 13, 25, 30, 34, 40, 47, 50, 53};
// There is no leap day: 29 February (31 + 29) and 1 March (59 + 1) both come out as day 60.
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

namespace {
std::size_t slotIndex(int slot) {
  if (slot < 1 || slot > ScheduleTable::kSlots) {
    throw std::out_of_range("schedule slot " + std::to_string(slot));
  }
  return static_cast<std::size_t>(slot - 1);
}
}  // namespace

ScheduleTable::ScheduleTable(const ScheduleTable& other) {
  *this = other;
}

ScheduleTable& ScheduleTable::operator=(const ScheduleTable& other) {
  if (this == &other) return *this;
  // A block already made here is overwritten or cleared but not freed, so references to its slots
  // stay valid across the assignment.
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    if (other.blocks_[b]) {
      if (blocks_[b]) {
        *blocks_[b] = *other.blocks_[b];
      } else {
        blocks_[b] = std::make_unique<Block>(*other.blocks_[b]);
      }
    } else if (blocks_[b]) {
      for (Schedule& s : *blocks_[b]) s.clear();
    }
  }
  return *this;
}

Schedule& ScheduleTable::operator[](int slot) {
  // Slot 31 has index 30, which is place 0 of the second block.
  const std::size_t i = slotIndex(slot);
  std::unique_ptr<Block>& block = blocks_[i / kBlockSlots];
  if (!block) block = std::make_unique<Block>();
  return (*block)[i % kBlockSlots];
}

const Schedule& ScheduleTable::operator[](int slot) const {
  // One shared empty schedule stands in for every slot of a block not made yet.
  static const Schedule kFree;
  const std::size_t i = slotIndex(slot);
  const std::unique_ptr<Block>& block = blocks_[i / kBlockSlots];
  return block ? (*block)[i % kBlockSlots] : kFree;
}

void ScheduleTable::clear() {
  for (auto& block : blocks_) {
    if (block) {
      for (Schedule& s : *block) s.clear();
    }
  }
}

int ScheduleTable::firstEmpty() const {
  // The const access is used here, so the scan makes no blocks.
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
    // Checked after each digit, while value is still small enough that the next multiplication
    // cannot overflow.
    if (value > INT_MAX) return 0;  // fields are at most 4 digits; a longer text is no number
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<int> digitsValue(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  // Stricter than toNumber: a sign is refused, so "+5" gives nothing here but 5 there.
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
  // 15 March at 1830 is day 74 and gives 741830; a time of four digits stays below the step of
  // 10000 between days.
  std::int32_t key = dayOfYear(s.mo(), s.day()) * 10000 + toNumber(s.time());
  return key == 0 ? 999999999 : key;
}

}  // namespace lunaplan
