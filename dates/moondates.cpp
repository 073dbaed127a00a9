/*
 * Tests a minute against two fixed dates, both ends included, and words that range for messages.
 */
#include "dates/moondates.h"

#include "dates/utctext.h"

namespace lunaplan {

bool withinMoonDates(UtcMinute m) {
  return m >= toUtcMinute(kFirstMoonDate) && m <= toUtcMinute(kLastMoonDate);
}

std::string moonDatesText() {
  return isoDate(kFirstMoonDate) + " to " + isoDate(kLastMoonDate);
}

}  // namespace lunaplan
