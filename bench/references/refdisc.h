/* The pixel arithmetic the C references take from HEALPix (refdisc.cpp). */
#ifndef LUNAPLAN_BENCH_REFDISC_H
#define LUNAPLAN_BENCH_REFDISC_H

#ifdef __cplusplus
extern "C" {
#endif

/* The RING pixels whose centres lie within radius (radians) of the unit vector v: up to max
 * ranges, begin and end (one past) in turn; their number. */
int ref_disc(int nside, const double v[3], double radius, int* ranges, int max);
/* The centre of a RING pixel, a unit vector. */
void ref_centre(int nside, int pixel, double v[3]);

#ifdef __cplusplus
}
#endif

#endif
