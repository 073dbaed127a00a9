// A schedule's frequency field as MHz. The field holds four characters: a number of MHz (up to
// 9999), or for the bands from 2.3 GHz up the band's name, since 10368 does not fit: 2.3G,
// 3.4G, 5.7G, 10G, 24G, 47G and 76G (the G in either case) stand for the band's EME frequency,
// 2304, 3400, 5760, 10368, 24048, 47088 and 76032 MHz.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lunaplan {

// The frequency of a field in MHz: a number (digits with at most one point, blanks around it)
// above 0, or a band name; nothing for anything else ("3CM", "", "1.2.3", "0").
std::optional<double> scheduleFrequencyMhz(std::string_view field);

// The field to write for a frequency typed as a number of MHz (digits, at most one point): the
// text itself when it fits, else its whole MHz when they fit, else the name of the band it lies
// in ("10450" gives "10G"); nothing for a frequency outside those bands that does not fit
// ("12000"), or for a text that is no such number.
std::optional<std::string> frequencyField(std::string_view mhzText);

}  // namespace lunaplan
