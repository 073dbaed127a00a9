/*
 * Turns a station's degrees and metres into the radians, zenith vector and kilometre position that
 * Site holds.
 */
#include "sky/station.h"

#include <erfa.h>
#include <erfam.h>

namespace lunaplan::sky {

Site siteOf(const Station& s) {
  Site site;
  site.station = s;
  site.latitudeRad = s.latitudeDeg * ERFA_DD2R;
  site.longitudeRad = s.longitudeEastDeg * ERFA_DD2R;
  eraS2c(site.longitudeRad, site.latitudeRad, site.upItrs);
  double xyzM[3] = {0, 0, 0};
  // ERFA returns nonzero when the conversion fails; itrsKm then keeps its zeros.
  if (eraGd2gc(ERFA_WGS84, site.longitudeRad, site.latitudeRad, s.heightM, xyzM) == 0) {
    for (int i = 0; i < 3; ++i) site.itrsKm[i] = xyzM[i] / 1000.0;
  }
  return site;
}

}  // namespace lunaplan::sky
