/*
 * Adapts the Moon position of the sky code to the callback type of the tracking code, passing on
 * only azimuth, elevation and range rate.
 */
#include "commands/trackmoon.h"

#include "sky/moonposition.h"

namespace lunaplan {

tracking::MoonAt preciseMoon() {
  return [](const tracking::Site& site, tracking::UtcSeconds t) {
    sky::MoonPosition p =
        sky::moonPosition(sky::UtcInstant{static_cast<double>(t)},
                          sky::Station{site.latitudeDeg, site.longitudeEastDeg, site.heightM});
    return tracking::MoonView{p.azimuthDeg, p.elevationDeg, p.rangeRateMs};
  };
}

}  // namespace lunaplan
