// One source for both builds: every stored intermediate is a Real, every expression is
// evaluated in Wide, and the literals are those of the series as published.
#include "moon/moon.h"

#include <cmath>

namespace lunaplan::moon {

namespace {

template <class W>
W trunc(W x) {
  return std::trunc(x);
}

// Int(): the integer part, truncated toward zero.
template <class W>
W intPart(W x) {
  return std::trunc(x);
}

}  // namespace

// Counts days with whole-number steps: a grows with the month, b is 0 in January and February and
// 1 from March, so c takes up a leap day only once February is over. 2000-01-01 gives 734000 -
// 3500 + 30 + 1 - 676534 = 53997. Every fourth year counts as a leap year, so the numbers follow
// the calendar without a gap only from March 1900 to February 2100.
std::int32_t dayNumber(std::int32_t year, std::int32_t month, std::int32_t day) {
  std::int32_t a = static_cast<std::int32_t>(trunc(275.0 * month / 9.0));
  std::int32_t b = static_cast<std::int32_t>(trunc((month + 9) / 12.0));
  std::int32_t c = static_cast<std::int32_t>(trunc(7.0 * (year + b) / 4.0));
  return 367 * year - c + a + day - 676534;
}

// Turns a clock time written as hours times 100 plus minutes into a part of a day: 1830 splits
// into 18 and 30 and gives 18/24 + 30/1440 = 0.77083. Nothing checks the range of the hours or
// minutes.
template <class P>
typename P::Real dayFraction(std::int16_t time) {
  using W = typename P::Wide;
  std::int16_t h = static_cast<std::int16_t>(intPart(W(time) / W(100)));
  return static_cast<typename P::Real>(W(h) / W(24) + W(time - 100 * h) / W(1440));
}

// Turns revolutions into radians after dropping the whole turns. The fraction keeps the sign of x,
// so -1.25 gives about -1.5708 and not the matching positive angle; the series use the result in
// sines and cosines or in sums that end in them, where that makes no difference.
template <class P>
typename P::Real revToRad(typename P::Wide x) {
  using W = typename P::Wide;
  return static_cast<typename P::Real>(W(6.2831853L) * (x - intPart(x)));
}

// The Moon's ecliptic longitude and latitude in radians, for day n and day fraction f. Five angles
// that grow evenly with t are made first, then the sine terms, whose factors are in degrees, are
// added to them.
template <class P>
Ecliptic<P> moonEcliptic(std::int32_t n, typename P::Real f) {
  using W = typename P::Wide;
  using R = typename P::Real;
  const W deg = W(0.01745329L);
  R t = static_cast<R>(W(n - 17472.5L) + W(f));
  R lp = revToRad<P>(W(0.751213L) + W(0.036601102L) * W(t));
  R mp = revToRad<P>(W(0.822513L) + W(0.0362916457L) * W(t));
  R m = revToRad<P>(W(0.995766L) + W(0.00273777852L) * W(t));
  R d = revToRad<P>(W(0.974271L) + W(0.0338631922L) * W(t));
  R fa = revToRad<P>(W(0.0312525L) + W(0.0367481957L) * W(t));
  // The angles are read back from their stored Real values. Where Real is narrower than Wide,
  // using the unrounded expressions instead would change the last digits of the result.
  const W Mp = mp, M = m, D = d, F = fa;
  R s = static_cast<R>(W(6.289L) * std::sin(Mp) - W(1.274L) * std::sin(Mp - 2 * D) +
                       W(0.658L) * std::sin(2 * D) + W(0.214L) * std::sin(2 * Mp) -
                       W(0.186L) * std::sin(M) - W(0.114L) * std::sin(2 * F) -
                       W(0.059L) * std::sin(2 * Mp - 2 * D) - W(0.057L) * std::sin(Mp + M - 2 * D));
  // The longitude is not brought back into one turn; moonEquatorial takes only its sine and
  // cosine.
  R lambda = static_cast<R>(W(lp) + deg * W(s));
  // The latitude needs this corrected angle first: its main term is the sine of u, not of F.
  R u = static_cast<R>(F + deg * (W(6.2303L) * std::sin(Mp) + W(0.6593L) * std::sin(2 * D) -
                                  W(1.272L) * std::sin(Mp - 2 * D)));
  R beta = static_cast<R>(deg * (W(5.144L) * std::sin(W(u)) - W(0.146L) * std::sin(F - 2 * D)));
  return Ecliptic<P>{lambda, beta};
}

// The Moon's distance as a sum of cosine terms in Earth radii, scaled at the end by the radius
// that stationElevation also uses for the parallax; the two must stay equal. Only the day number
// enters, so one distance holds for the whole day.
template <class P>
typename P::Real moonDistance(std::int32_t n) {
  using W = typename P::Wide;
  using R = typename P::Real;
  R t = static_cast<R>(n - 54001);
  const W l = revToRad<P>(W(0.374897L) + W(0.03629164709L) * W(t));
  const W F = revToRad<P>(W(0.259091L) + W(0.0367481952L) * W(t));
  const W D = revToRad<P>(W(0.827362L) + W(0.03386319198L) * W(t));
  const W ls = revToRad<P>(W(0.993126L) + W(0.0027377785L) * W(t));
  auto c = [](W x) { return std::cos(x); };
  // The sum is held in three stored parts. Moving a term from one to another can change the
  // rounding, and with it the last digits.
  R r1 = static_cast<R>(W(60.36298L) - W(3.27746L) * c(l) - W(0.57994L) * c(l - 2 * D) -
                        W(0.46357L) * c(2 * D) - W(0.08904001L) * c(2 * l) +
                        W(0.03865L) * c(2 * l - 2 * D) - W(0.03237L) * c(2 * D - ls) -
                        W(0.02688L) * c(l + 2 * D) - W(0.02358L) * c(l - 2 * D + ls) -
                        W(0.0203L) * c(l - ls) + W(0.01719L) * c(D) + W(0.01671L) * c(l + ls));
  R r2 = static_cast<R>(
      W(0.01247L) * c(l - 2 * F) + W(0.00704L) * c(ls) + W(0.00529L) * c(2 * D + ls) -
      W(0.00524L) * c(l - 4 * D) + W(0.00398L) * c(l - 2 * D - ls) - W(0.00366L) * c(3 * l) -
      W(0.00295L) * c(2 * l - 4 * D) - W(0.00263L) * c(D + ls) + W(0.00249L) * c(3 * l - 2 * D) -
      W(0.00221L) * c(l + 2 * D - ls) + W(0.00185L) * c(2 * F - 2 * D));
  R r3 = static_cast<R>(W(-0.00161L) * c(2 * D - 2 * ls) + W(0.00147L) * c(2 * F + l - 2 * D) -
                        W(0.00142L) * c(4 * D) + W(0.00139L) * c(2 * l - 2 * D + ls) -
                        W(0.00118L) * c(l - 4 * D + ls) - W(0.00116L) * c(2 * l + 2 * D) -
                        W(0.0011L) * c(2 * l - ls));
  R rho = static_cast<R>(W(r1) + W(r2) + W(r3));
  return static_cast<R>(W(6378.16L) * W(rho));
}

// Zero gives 0, which quadrantArcTan relies on when both its arguments are zero. The long double
// parameter takes either policy's Wide without loss.
int signOf(long double x) {
  return x < 0 ? -1 : x > 0 ? 1 : 0;
}

// The arc tangent of y / x, put in the right quadrant by the signs of both. For x > 0 the factor
// is intPart(0.5) = 0 and the plain arc tangent stands; for x < 0 it is intPart(-1.5) = -1, which
// adds pi with the sign of y. So y = 1, x = -1 gives -pi/4 + pi = 3pi/4, and y = -1 gives -3pi/4.
template <class P>
typename P::Real quadrantArcTan(typename P::Wide y, typename P::Wide x) {
  using W = typename P::Wide;
  const W pi = W(3.141592656L);
  // Taken apart first because y / x would divide by zero; the result is a quarter turn with the
  // sign of y, or 0 when y is 0 too.
  if (x == 0) return static_cast<typename P::Real>(pi / 2 * signOf(y));
  return static_cast<typename P::Real>(std::atan(y / x) -
                                       pi * signOf(y) * intPart(W(signOf(x)) - W(0.5L)));
}

// Turns ecliptic into equatorial coordinates by a rotation through the tilt of the ecliptic, whose
// cosine and sine are the two repeated factors. The right ascension comes out between -pi and pi;
// moonPlace brings it to a positive angle.
template <class P>
Equatorial<P> moonEquatorial(typename P::Real lambda, typename P::Real beta) {
  using W = typename P::Wide;
  using R = typename P::Real;
  const W l = lambda, b = beta;
  R s = static_cast<R>(W(0.917463L) * std::sin(b) + W(0.397821L) * std::sin(l) * std::cos(b));
  // Rounding can carry s a little past 1 in size; without the clamp the square root would then be
  // NaN and spoil everything after it. With a root that is never negative, the call works as an
  // arc sine.
  W radicand = 1 - W(s) * W(s);
  R delta = quadrantArcTan<P>(W(s), std::sqrt(radicand < 0 ? W(0) : radicand));
  // The cosine and sine of the right ascension. Both are divided by the same cosine, positive away
  // from the poles, so their signs still choose the quadrant.
  R ca = static_cast<R>(std::cos(l) * std::cos(b) / std::cos(W(delta)));
  R sa = static_cast<R>((W(0.917463L) * std::sin(l) * std::cos(b) - W(0.397821L) * std::sin(b)) /
                        std::cos(W(delta)));
  R alpha = quadrantArcTan<P>(W(sa), W(ca));
  return Equatorial<P>{alpha, delta};
}

// Sidereal time at Greenwich in hours: a share for the whole days, one for the day fraction, a
// constant, and a small sine term. With d = 0 and f = 0.5 the first three give 0 + 12.03285 +
// 6.67170 = 18.70455.
template <class P>
typename P::Real siderealHours(std::int32_t n, typename P::Real f) {
  using W = typename P::Wide;
  using R = typename P::Real;
  // Days since 1950 January 0.0. A 16-bit count would overflow on 2039-09-19 (day 32768) and
  // turn every later sidereal time wrong, so the count keeps the day number's 32 bits.
  std::int32_t d = n - 35735;
  // The share of the days is stored by itself and cut to less than 24 hours before the others are
  // added.
  R s = static_cast<R>(W(0.0657098232L) * W(d));
  R t = static_cast<R>(W(24) * (W(1.0027379093L) * W(f)) + W(6.67170278L) +
                       (W(s) - W(24) * intPart(W(s) / W(24))));
  R node = static_cast<R>(W(0.01745329L) * (W(372.1133L) - W(0.0529539L) * (W(d) + W(f))));
  R a = static_cast<R>(W(0.00029L) * std::sin(W(node)) + W(t));
  // The sum can pass 24 again, so it is cut once more. The cut is toward zero: a negative sum,
  // possible for days before d = 0, stays negative.
  a = static_cast<R>(W(a) - W(24) * intPart(W(a) / W(24)));
  return a;
}

// A correction in radians for an elevation h from 0 to 0.27925 radians, about 16 degrees, both
// ends included. It is worked out from the zenith distance z and a slightly smaller angle zp; h =
// 0 gives about 0.0098. Outside the band the result is 0. The pointer may be null; otherwise it is
// set in either case.
template <class P>
typename P::Real lowAltitudeCorrection(typename P::Real h, bool* applies) {
  using W = typename P::Wide;
  using R = typename P::Real;
  bool inBand = W(h) >= 0 && W(h) <= W(0.27925L);
  if (applies) *applies = inBand;
  if (!inBand) return 0;
  R z = static_cast<R>(W(3.141592656L) / 2 - W(h));
  R q = static_cast<R>(W(0.9986047L) * std::sin(W(0.9967614L) * W(z)));
  W radicand = 1 - W(q) * W(q);
  R zp = quadrantArcTan<P>(W(q), std::sqrt(radicand < 0 ? W(0) : radicand));
  return static_cast<R>(W(0.00104329L) * (W(196.5411L) * (W(z) - W(zp)) - W(0.6393802L) * W(z)));
}

// Elevation in radians from a calendar date and a clock time, with latitude and west longitude in
// degrees, west counted positive.
template <class P>
typename P::Real moonElevation(int year, typename P::Real latitude, typename P::Real westLongitude,
                               std::int16_t month, std::int16_t day, std::int16_t time,
                               ElevationSteps<P>* steps) {
  return moonElevationAt<P>(dayNumber(year, month, day), dayFraction<P>(time), latitude,
                            westLongitude, steps);
}

// The part of the work that does not depend on the station: one place can serve stationElevation
// for many stations at the same moment.
template <class P>
MoonPlace<P> moonPlace(std::int32_t n, typename P::Real f) {
  using W = typename P::Wide;
  using R = typename P::Real;
  const W twoPi = W(6.2831853L);
  MoonPlace<P> place;
  place.distance = moonDistance<P>(n);
  Ecliptic<P> ecl = moonEcliptic<P>(n, f);
  Equatorial<P> equ = moonEquatorial<P>(ecl.lambda, ecl.beta);
  place.delta = equ.delta;
  place.sidereal = siderealHours<P>(n, f);
  R alpha = equ.alpha;
  // The arc tangent may be negative; one turn added brings it into the range from 0 to 2 pi.
  if (alpha < 0) alpha = static_cast<R>(W(alpha) + twoPi);
  if (W(alpha) > twoPi) alpha = static_cast<R>(W(alpha) - twoPi);
  place.alpha = alpha;
  // Hours become radians, 2 pi / 24 to the hour. From d = 0 on, both terms lie within one turn, so
  // their difference needs at most one turn added.
  R g = static_cast<R>(W(0.2617994L) * W(place.sidereal) - W(alpha));
  if (g < 0) g = static_cast<R>(W(g) + twoPi);
  if (W(g) > twoPi) g = static_cast<R>(W(g) - twoPi);
  place.greenwichHourAngle = g;
  return place;
}

// Elevation at one station in radians: first as seen from the Earth's centre, then less the
// parallax, then less the low-altitude correction where that applies. The steps are written only
// when the pointer is not null.
template <class P>
typename P::Real stationElevation(const MoonPlace<P>& place, typename P::Real latitude,
                                  typename P::Real westLongitude, ElevationSteps<P>* steps) {
  using W = typename P::Wide;
  using R = typename P::Real;
  R phi = static_cast<R>(W(0.01745329L) * W(latitude));
  R lon = static_cast<R>(W(0.01745329L) * W(westLongitude));
  // Only the cosine of this angle is used, so neither its sign nor whole turns matter.
  R hourAngle = static_cast<R>(W(lon) - W(place.greenwichHourAngle));
  R s = static_cast<R>(std::sin(W(phi)) * std::sin(W(place.delta)) +
                       std::cos(W(place.delta)) * std::cos(W(hourAngle)) * std::cos(W(phi)));
  W radicand = 1 - W(s) * W(s);
  R h = quadrantArcTan<P>(W(s), std::sqrt(radicand < 0 ? W(0) : radicand));
  R altitude = h;
  // The angle by which the Moon stands lower from the surface than from the centre. On the horizon
  // at a distance of 385000 it is atan(6378.16 / 385000), about 0.0166 radians.
  R parallax = quadrantArcTan<P>(W(6378.16L) * std::cos(W(h)),
                                 W(place.distance) - W(6378.16L) * std::sin(W(h)));
  h = static_cast<R>(W(h) - W(parallax));
  R afterParallax = h;
  bool corrected = false;
  // The parallax must be off before this call, since the band is tested on the lowered value: 0.01
  // falls to about -0.0066 and gets no correction.
  R correction = lowAltitudeCorrection<P>(h, &corrected);
  if (corrected) h = static_cast<R>(W(h) - W(correction));
  // The values are given by position and must keep the order of the fields of ElevationSteps.
  if (steps) {
    *steps = ElevationSteps<P>{place.delta, place.alpha, place.sidereal, place.greenwichHourAngle,
                               altitude,    parallax,    afterParallax,  correction,
                               corrected};
  }
  return h;
}

template <class P>
typename P::Real moonElevationAt(std::int32_t n, typename P::Real f, typename P::Real latitude,
                                 typename P::Real westLongitude, ElevationSteps<P>* steps) {
  return stationElevation<P>(moonPlace<P>(n, f), latitude, westLongitude, steps);
}

// Turns radians into whole degrees. The sum inside adds 0.05 degree before the policy rounds, so
// 17.46 degrees reaches P::nearest as 17.51.
template <class P>
std::int16_t elevationDegrees(typename P::Real h) {
  using W = typename P::Wide;
  return static_cast<std::int16_t>(P::nearest((W(h) * W(57.295779L) * W(10) + W(0.5L)) / W(10)));
}

// The date parts and the time are narrowed to 16 bits here, so a caller must pass values that fit.
template <class P>
std::string stationElevationText(int year, double latitude, double westLongitude, int month,
                                 int day, int time) {
  using R = typename P::Real;
  R h = moonElevation<P>(year, static_cast<R>(latitude), static_cast<R>(westLongitude),
                         static_cast<std::int16_t>(month), static_cast<std::int16_t>(day),
                         static_cast<std::int16_t>(time));
  return std::to_string(elevationDegrees<P>(h));
}

// The templates are defined in this source file, so other sources can link only to what is
// instantiated here. A new template that they call needs a line in the macro, and a new policy
// needs a use of it below.
#define LUNAPLAN_INSTANTIATE(P)                                                                    \
  template P::Real dayFraction<P>(std::int16_t);                                                   \
  template P::Real revToRad<P>(P::Wide);                                                           \
  template Ecliptic<P> moonEcliptic<P>(std::int32_t, P::Real);                                     \
  template P::Real moonDistance<P>(std::int32_t);                                                  \
  template P::Real quadrantArcTan<P>(P::Wide, P::Wide);                                            \
  template Equatorial<P> moonEquatorial<P>(P::Real, P::Real);                                      \
  template P::Real siderealHours<P>(std::int32_t, P::Real);                                        \
  template P::Real lowAltitudeCorrection<P>(P::Real, bool*);                                       \
  template P::Real moonElevation<P>(int, P::Real, P::Real, std::int16_t, std::int16_t,             \
                                    std::int16_t, ElevationSteps<P>*);                             \
  template MoonPlace<P> moonPlace<P>(std::int32_t, P::Real);                                       \
  template P::Real stationElevation<P>(const MoonPlace<P>&, P::Real, P::Real, ElevationSteps<P>*); \
  template P::Real moonElevationAt<P>(std::int32_t, P::Real, P::Real, P::Real,                     \
                                      ElevationSteps<P>*);                                         \
  template std::int16_t elevationDegrees<P>(P::Real);                                              \
  template std::string stationElevationText<P>(int, double, double, int, int, int);

LUNAPLAN_INSTANTIATE(DoublePolicy)
LUNAPLAN_INSTANTIATE(CoprocessorPolicy)

}  // namespace lunaplan::moon
