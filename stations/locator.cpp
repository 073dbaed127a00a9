/*
 * Turns positions into locators and back, measuring longitude from 180 west and latitude from the
 * south pole so that both count up from zero. Each coordinate is split into field, square and
 * subsquare, and the two alternate in the text, longitude first. Decoding checks nothing itself,
 * so text must pass validLocator before locatorCentre.
 */
#include "stations/locator.h"

#include <algorithm>
#include <cmath>

namespace lunaplan {

namespace {

constexpr double kStoredPrecisionDeg = 0.005;

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool within(char c, char from, char to) {
  c = upper(c);
  return c >= from && c <= to;
}

int indexOf(char c, char first) {
  return upper(c) - first;
}

// The letters and digits of one coordinate counted from its origin (0 to span): the field of
// span / 18, the square of a tenth of it, the subsquare of a 24th of that.
void put(double fromOrigin, double span, char* field, char* square, char* subsquare) {
  // Latitude 0.04 is 90.04 from its origin; the added 0.005 makes 90.045, giving J, 0 and B, where
  // 90.04 alone would give subsquare A. The upper clamp keeps x below span.
  const double x = std::clamp(fromOrigin + kStoredPrecisionDeg, 0.0, span * (1 - 1e-12));
  const double fieldSize = span / 18, squareSize = fieldSize / 10, subsquareSize = squareSize / 24;
  const int f = std::min(17, static_cast<int>(x / fieldSize));
  const double inField = x - f * fieldSize;
  const int s = std::min(9, static_cast<int>(inField / squareSize));
  const double inSquare = inField - s * squareSize;
  const int u = std::min(23, static_cast<int>(inSquare / subsquareSize));
  *field = static_cast<char>('A' + f);
  *square = static_cast<char>('0' + s);
  *subsquare = static_cast<char>('A' + u);
}

}  // namespace

bool validLocator(std::string_view l) {
  // Length is tested first because the later tests index into the text.
  if (l.size() != 4 && l.size() != 6) return false;
  if (!within(l[0], 'A', 'R') || !within(l[1], 'A', 'R')) return false;
  if (!within(l[2], '0', '9') || !within(l[3], '0', '9')) return false;
  return l.size() == 4 || (within(l[4], 'A', 'X') && within(l[5], 'A', 'X'));
}

GeoPoint locatorCentre(std::string_view l) {
  GeoPoint g;
  g.longitude = indexOf(l[0], 'A') * 20 - 180 + indexOf(l[2], '0') * 2;
  g.latitude = indexOf(l[1], 'A') * 10 - 90 + indexOf(l[3], '0');
  if (l.size() == 6) {
    g.longitude += (indexOf(l[4], 'A') + 0.5) * 5 / 60.0;
    g.latitude += (indexOf(l[5], 'A') + 0.5) * 2.5 / 60.0;
  } else {
    // Half a square each way: JJ00 gives 1 east, 0.5 north.
    g.longitude += 1;
    g.latitude += 0.5;
  }
  return g;
}

std::string maidenheadLocator(double latitude, double eastLongitude) {
  std::string out(6, ' ');
  put(eastLongitude + 180, 360, &out[0], &out[2], &out[4]);
  put(latitude + 90, 180, &out[1], &out[3], &out[5]);
  return out;
}

}  // namespace lunaplan
