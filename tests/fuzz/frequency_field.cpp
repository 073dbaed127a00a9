// The frequency field on any bytes, against a plain reading of its rules: blanks around it
// dropped, a band name (2.3G ... 76G, the G in either case) or digits with at most one point
// above 0, converted by the C library in the C locale. And the field written for a frequency
// typed as MHz: at most four characters, reading back as that frequency to the whole MHz or
// as the band that holds it.
#include <locale.h>

#include <cmath>
#include <regex>

#include "book/frequency.h"
#include "fuzz.h"

using namespace lunaplan;

namespace {

std::optional<double> reference(std::string t) {
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  static const std::pair<std::regex, double> kBands[] = {
      {std::regex("2\\.3[Gg]"), 2304}, {std::regex("3\\.4[Gg]"), 3400},
      {std::regex("5\\.7[Gg]"), 5760}, {std::regex("10[Gg]"), 10368},
      {std::regex("24[Gg]"), 24048},   {std::regex("47[Gg]"), 47088},
      {std::regex("76[Gg]"), 76032},
  };
  for (const auto& [name, mhz] : kBands) {
    if (std::regex_match(t, name)) return mhz;
  }
  static const std::regex kNumber("[0-9]*\\.?[0-9]*");
  if (!std::regex_match(t, kNumber) || t.find_first_of("0123456789") == std::string::npos) {
    return std::nullopt;
  }
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  double value = strtod_l(t.c_str(), nullptr, c);
  if (!(value > 0)) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 300) return 0;  // a field, or an option's value
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<double> got = scheduleFrequencyMhz(text);
  std::optional<double> want = reference(text);
  FUZZ_CHECK(got.has_value() == want.has_value());
  if (got) FUZZ_CHECK(*got == *want);

  // A number of MHz as the command line takes it: digits, optionally a point and digits.
  static const std::regex kTyped("[0-9]+(\\.[0-9]+)?");
  if (!std::regex_match(text, kTyped)) return 0;
  std::optional<std::string> field = frequencyField(text);
  if (!field) return 0;
  FUZZ_CHECK(field->size() <= 4);
  std::optional<double> typed = scheduleFrequencyMhz(text);
  std::optional<double> stored = scheduleFrequencyMhz(*field);
  if (!typed || !stored) return 0;
  // The whole MHz of the text: at most 1 below the number, which may round up to the next.
  const bool whole = *stored <= *typed && *typed - *stored <= 1;
  const bool band = field->back() == 'G' && std::fabs(*typed - *stored) < 5600;
  FUZZ_CHECK(whole || band);
  return 0;
}
