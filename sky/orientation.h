// The Earth's orientation at a date, as the Moon computation needs it: the IAU 2006
// precession with the IAU 2000B nutation, which stays within a milliarcsecond of the full
// IAU 2000A series (1995-2050, a few near 2100) for a tenth of its cost; the Moon series
// itself is good to some 3 arcseconds. Pure functions of their arguments.
#pragma once

#include "sky/instant.h"

namespace lunaplan::sky {

// The bias-precession-nutation matrix at the TT date: GCRS to the true equator and equinox of
// date.
void gcrsToDateMatrix(const JulianDate& tt, double gcrsToDate[3][3]);

// The equation of the origins for that matrix (the Earth rotation angle less Greenwich
// apparent sidereal time), radians.
double equationOfOriginsRad(const JulianDate& tt, const double gcrsToDate[3][3]);

}  // namespace lunaplan::sky
