// A schedule, the table of 630 slots that holds the book, and the conversions of a schedule's
// month, day and time into the numbers that order and purge the book.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lunaplan {

// Field numbers, in the order of the file, the screen and the edit cursor.
enum FieldNo : int {
  kStatA = 1,
  kStatB = 2,
  kMo = 3,
  kDay = 4,
  kTime = 5,
  kFreq = 6,
  kPa = 7,
  kPb = 8,
  kNotes = 9,
};
constexpr int kFieldCount = 9;

// Width of field k (1..9).
int fieldWidth(int k);
// Screen column of field k (1..9) in every schedule window and on the entry line.
int fieldColumn(int k);
// Blanks that cover field k on screen: none for Stat A, else as many as the field is wide.
std::string fieldPad(int k);
// n blanks (1..12), the column pads of the chronological file.
std::string columnPad(int n);

struct Schedule {
  // Field k, 1..9.
  const std::string& get(int k) const { return fields_.at(static_cast<std::size_t>(k - 1)); }
  // Sets field k; a longer text keeps its first characters.
  void set(int k, std::string_view text);
  void clear() {
    for (std::string& f : fields_) f.clear();
  }

  const std::string& statA() const { return get(kStatA); }
  const std::string& statB() const { return get(kStatB); }
  const std::string& mo() const { return get(kMo); }
  const std::string& day() const { return get(kDay); }
  const std::string& time() const { return get(kTime); }
  const std::string& freq() const { return get(kFreq); }
  const std::string& pa() const { return get(kPa); }
  const std::string& pb() const { return get(kPb); }
  const std::string& notes() const { return get(kNotes); }

  bool operator==(const Schedule& o) const { return fields_ == o.fields_; }
  bool operator!=(const Schedule& o) const { return !(*this == o); }

 private:
  std::array<std::string, kFieldCount> fields_;
};

// The book: slots 1..630, used from slot 1 without a gap; a slot with an empty Stat A is free.
// A slot out of 1..630 throws std::out_of_range.
//
// The slots are kept in blocks, each made when a slot of it is first reached for writing
// (the non-const access): a book of a few dozen schedules touches a few pages, not the whole
// table's 180 KB, at every start of the full-screen book. A slot whose block is not made yet
// reads as a free one. A slot's place never moves while the table lives.
class ScheduleTable {
 public:
  static constexpr int kSlots = 630;

  ScheduleTable() = default;
  ScheduleTable(const ScheduleTable& other);
  ScheduleTable& operator=(const ScheduleTable& other);
  ScheduleTable(ScheduleTable&&) noexcept = default;
  ScheduleTable& operator=(ScheduleTable&&) noexcept = default;
  ~ScheduleTable() = default;

  Schedule& operator[](int slot);
  const Schedule& operator[](int slot) const;
  void clear();
  // The first slot whose Stat A is empty, or kSlots + 1 when every slot is used.
  int firstEmpty() const;

 private:
  static constexpr int kBlockSlots = 30;
  static_assert(kSlots % kBlockSlots == 0);
  using Block = std::array<Schedule, kBlockSlots>;
  std::array<std::unique_ptr<Block>, kSlots / kBlockSlots> blocks_;
};

// Letters a to z in capitals; every other character as it is.
inline char upcase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Decimal value of a text: leading blanks skipped, an optional sign, then digits to the end.
// Anything else (an empty text, a trailing blank, another character) gives 0.
int toNumber(std::string_view text);

// The value of a field of digits (blanks before them allowed); nothing for anything else, an
// empty or blank field included: a date or time field that is not plainly a number.
std::optional<int> digitsValue(std::string_view text);

// Days before the month in a year of 365 days, and the length of the month; months outside
// 1..12 count as month 0 (no days before it) and have length 0.
int daysBeforeMonth(int month);
int monthLength(int month);

int dayOfYear(std::string_view mo, std::string_view day);
// dayOfYear x 10000 + time; 999999999 in place of 0, so undated schedules come last.
std::int32_t chronKey(const Schedule& s);

}  // namespace lunaplan
