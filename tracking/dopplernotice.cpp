/*
 * Formats the nominal frequency once and puts it into the sentence for the chosen mode, which
 * pairs this station's correction with what the partner must do or will hear.
 */
#include "tracking/dopplernotice.h"

#include <cstdio>

namespace lunaplan::tracking {

namespace {

// MHz with as many decimals as the frequency has: "1296.065", "10368.1", "432".
std::string megahertz(double frequencyHz) {
  char text[48];
  // Six decimals of a megahertz resolve one hertz; any finer fraction is rounded away.
  std::snprintf(text, sizeof text, "%.6f", frequencyHz / 1e6);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  // The point stops the zero stripping, so zeros of the whole part survive: "430.000000" becomes
  // "430." and then "430".
  if (s.back() == '.') s.pop_back();
  return s + " MHz";
}

}  // namespace

std::string dopplerNotice(DopplerMode mode, double frequencyHz, const std::string& partnerCall) {
  const std::string f = megahertz(frequencyHz);
  const std::string& p = partnerCall;
  switch (mode) {
    case DopplerMode::kFull:
      return "Doppler full: this station corrects the whole path both ways; " + p +
             " must not correct at all and stays on " + f + " (--doppler off)";
    case DopplerMode::kMoon:
      return "Doppler moon: this station corrects its own leg, so it is on " + f +
             " at the Moon; " + (p.empty() ? "the partner" : p) +
             " must correct its own leg too (--doppler moon)";
    case DopplerMode::kEcho:
      return "Doppler echo: rx on the own echoes, tx on " + f +
             (p.empty() ? "" : "; " + p + " hears tx shifted by the whole path");
    case DopplerMode::kOff:
      // Leaves the switch so that the function ends in a return for every value of mode.
      break;
  }
  return "Doppler off: rx and tx on " + f +
         (p.empty() ? "" : "; " + p + " must correct the whole path (--doppler full)");
}

}  // namespace lunaplan::tracking
