// The Moon's altitude from libnova's precise lunar theory, to check the series against.
#pragma once

#include <libnova/dynamical_time.h>
#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/parallax.h>
#include <libnova/precession.h>
#include <libnova/transform.h>

namespace lunaplan::moon {

struct Sample {
  int year, month, day, time;
  double latitude, westLongitude;
};

// Topocentric altitude of the Moon's centre in degrees, no refraction.
inline double preciseAltitude(const Sample& s) {
  ln_date date{s.year, s.month, s.day, s.time / 100, s.time % 100, 0.0};
  double jd = ln_get_julian_day(&date);
  double jde = ln_get_jde(jd);
  ln_equ_posn j2000, ofDate;
  ln_get_lunar_equ_coords(jde, &j2000);
  ln_get_equ_prec(&j2000, jde, &ofDate);
  ln_lnlat_posn observer{-s.westLongitude, s.latitude};
  ln_equ_posn parallax;
  ln_get_parallax(&ofDate, ln_get_lunar_earth_dist(jde) / 149597870.7, &observer, 0, jd, &parallax);
  ln_equ_posn topocentric{ofDate.ra + parallax.ra, ofDate.dec + parallax.dec};
  ln_hrz_posn horizon;
  ln_get_hrz_from_equ(&topocentric, &observer, jd, &horizon);
  return horizon.alt;
}

}  // namespace lunaplan::moon
