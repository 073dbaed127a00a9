/* The sky temperature behind the Moon for the references of forecast and propose: the sky map
 * data/skymap.bin (HEALPix RING pixels of three components in galactic coordinates, the
 * splines of the components' weights and scale over ln f, and the components of the Moon's
 * band averaged over the default beams) read as it is, without checking it; the brightness
 * of every pixel at the frequency, once; the beam's Gaussian weights, tabulated over the
 * cosine of the angle from the axis, over the pixels whose centres lie within two beam widths
 * (refdisc.h); the reference sky, the coldest point of the band the map holds for the beam. */
#ifndef LUNAPLAN_BENCH_REFBEAM_H
#define LUNAPLAN_BENCH_REFBEAM_H

#include <erfa.h>
#include <erfam.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "refdisc.h"
#include "refsky.h"

#define REF_STEPS 4096
#define REF_MAX_RANGES 4096
#define REF_CMB_K 2.725
#define REF_RECEIVER_K 80.0
#define REF_PERIGEE_KM 356400.0

typedef struct {
  int nside;
  long npix;
  double *x, *y, *z; /* pixel centres, galactic */
  double* t;         /* brightness at the frequency, K */
  double gal[3][3];  /* ICRS to galactic */
  double radius, cos_radius, per_step, table[REF_STEPS + 2];
  double reference_k; /* the coldest sky of the band, cosmic background included */
  int ranges[2 * REF_MAX_RANGES];
} ref_sky;

static inline uint32_t ref_u32(const unsigned char* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

/* The map of the file at a frequency (MHz) through a beam (FWHM, degrees); 0 when it cannot
 * be read or holds no band for the beam. */
static inline int ref_sky_load(ref_sky* s, const char* path, double mhz, double beam_deg) {
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  fseek(f, 0, SEEK_END);
  const long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  unsigned char* b = malloc((size_t)size);
  if (fread(b, 1, (size_t)size, f) != (size_t)size) return 0;
  fclose(f);
  /* The magic and the version, the description's length and the description. */
  const unsigned char* at = b + 16 + ref_u32(b + 12);
  const uint32_t nside = ref_u32(at), knots = ref_u32(at + 8), beams = ref_u32(at + 12),
                 lats = ref_u32(at + 16), lons = ref_u32(at + 20);
  /* Past the six counts and the band's first latitude and longitude and their steps (1 degree
   * from -5 and from 0, as LUNAPLAN's band). */
  at += 6 * 4 + 4 * 8;
  /* The numbers of the file, copied where they are aligned. */
  const size_t npix = 12u * nside * nside, nbeam = (size_t)beams * lats * lons * 3;
  const size_t ndouble = knots + 16 * (knots - 1) + beams;
  double* knot = malloc(sizeof(double) * ndouble);
  memcpy(knot, at, sizeof(double) * ndouble);
  at += sizeof(double) * ndouble;
  const double* coef = knot + knots;
  const double* held = coef + 16 * (knots - 1);
  float* pix = malloc(sizeof(float) * (3 * npix + nbeam));
  memcpy(pix, at, sizeof(float) * (3 * npix + nbeam));
  s->nside = (int)nside;
  s->npix = (long)npix;
  const float* bands = pix + 3 * npix;

  /* The spectrum: exp(S(ln f)) and the components' weights C_k(ln f). */
  const double lf = log(mhz);
  uint32_t i = 0;
  while (i + 2 < knots && lf >= knot[i + 1]) ++i;
  const double u = lf - knot[i];
  double c[4];
  for (int fn = 0; fn < 4; ++fn) {
    const double* a = &coef[(fn * (knots - 1) + i) * 4];
    c[fn] = a[0] + u * (a[1] + u * (a[2] + u * a[3]));
  }
  const double scale = exp(c[0]);
  s->x = malloc(sizeof(double) * s->npix);
  s->y = malloc(sizeof(double) * s->npix);
  s->z = malloc(sizeof(double) * s->npix);
  s->t = malloc(sizeof(double) * s->npix);
  for (long p = 0; p < s->npix; ++p) {
    double v[3];
    ref_centre(s->nside, (int)p, v);
    s->x[p] = v[0], s->y[p] = v[1], s->z[p] = v[2];
    const float* m = pix + 3 * p;
    s->t[p] = scale * (c[1] * m[0] + c[2] * m[1] + c[3] * m[2]);
  }

  /* The reference sky from the band of the beam. */
  int k = -1;
  for (uint32_t n = 0; n < beams; ++n)
    if (held[n] == beam_deg) k = (int)n;
  if (k < 0 || lats * lons == 0) return 0;
  double lowest = INFINITY;
  for (uint32_t n = 0; n < lats * lons; ++n) {
    const float* m = bands + 3 * ((size_t)k * lats * lons + n);
    const double t = scale * (c[1] * m[0] + c[2] * m[1] + c[3] * m[2]);
    if (t < lowest) lowest = t;
  }
  s->reference_k = lowest + REF_CMB_K;
  free(b);
  free(knot);
  free(pix);

  /* The beam's weights and the galactic frame (ERFA's, as its columns). */
  s->radius = 2 * beam_deg * ERFA_DD2R;
  s->cos_radius = cos(s->radius < ERFA_DPI ? s->radius : ERFA_DPI);
  const double span = 1 - s->cos_radius, w = beam_deg * ERFA_DD2R, g = 4 * log(2.0) / (w * w);
  s->per_step = REF_STEPS / span;
  for (int n = 0; n <= REF_STEPS + 1; ++n) {
    double cs = s->cos_radius + span * n / REF_STEPS;
    if (cs > 1) cs = 1;
    const double a = acos(cs);
    s->table[n] = exp(-g * a * a);
  }
  for (int j = 0; j < 3; ++j) {
    double e[3] = {j == 0, j == 1, j == 2}, ra, dec, l, bb, v[3];
    eraC2s(e, &ra, &dec);
    eraIcrs2g(ra, dec, &l, &bb);
    eraS2c(l, bb, v);
    for (int r = 0; r < 3; ++r) s->gal[r][j] = v[r];
  }
  return 1;
}

static inline double ref_weight(const ref_sky* s, double cs) {
  double u = (cs - s->cos_radius) * s->per_step;
  u = u < 0 ? 0 : (u > REF_STEPS ? REF_STEPS : u);
  const int i = (int)u;
  return s->table[i] + (u - i) * (s->table[i + 1] - s->table[i]);
}

/* The sky temperature (K, cosmic background included) through the beam towards a GCRS
 * direction (a unit vector). */
static inline double ref_sky_k(ref_sky* s, const double icrs[3]) {
  double g[3];
  eraRxp(s->gal, (double*)icrs, g);
  const int n = ref_disc(s->nside, g, s->radius, s->ranges, REF_MAX_RANGES);
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0, w0 = 0, w1 = 0, w2 = 0, w3 = 0;
  const double *x = s->x, *y = s->y, *z = s->z, *t = s->t;
#define REF_ADD(p, sum, ws)                                                  \
  do {                                                                       \
    const double w = ref_weight(s, g[0] * x[p] + g[1] * y[p] + g[2] * z[p]); \
    sum += w * t[p];                                                         \
    ws += w;                                                                 \
  } while (0)
  for (int r = 0; r < n; ++r) {
    int i = s->ranges[2 * r];
    const int end = s->ranges[2 * r + 1];
    for (; i + 4 <= end; i += 4) {
      REF_ADD(i, s0, w0);
      REF_ADD(i + 1, s1, w1);
      REF_ADD(i + 2, s2, w2);
      REF_ADD(i + 3, s3, w3);
    }
    for (; i < end; ++i) REF_ADD(i, s0, w0);
  }
#undef REF_ADD
  return ((s0 + s1) + (s2 + s3)) / ((w0 + w1) + (w2 + w3)) + REF_CMB_K;
}

/* The distance term against a close perigee, both ways (dB). */
static inline double ref_distance_db(double da, double db) {
  return 20 * log10(da / REF_PERIGEE_KM) + 20 * log10(db / REF_PERIGEE_KM);
}

static inline double ref_degradation_db(const ref_sky* s, double sky_k, double distance_db) {
  return 10 * log10((sky_k + REF_RECEIVER_K) / (s->reference_k + REF_RECEIVER_K)) + distance_db;
}

/* The path from station a to b at a UTC instant: its distance term, and with sky_k the mean of
 * the sky temperatures behind the Moon from both stations. */
static inline double ref_path(ref_sky* s, const ref_moon* moon, const ref_site* a,
                              const ref_site* b, double unix_s, double* sky_k) {
  double date[3], mm[3][3], gst, d[2], t[2];
  ref_moon_at(moon, unix_s, date, NULL, NULL, NULL, mm, &gst);
  const double c = cos(gst), sn = sin(gst);
  const ref_site* site[2] = {a, b};
  for (int k = 0; k < 2; ++k) {
    const double* x = site[k]->x;
    double rho[3] = {date[0] - (c * x[0] - sn * x[1]), date[1] - (sn * x[0] + c * x[1]),
                     date[2] - x[2]};
    d[k] = sqrt(rho[0] * rho[0] + rho[1] * rho[1] + rho[2] * rho[2]);
    if (sky_k) {
      double g[3];
      eraTrxp(mm, rho, g);
      for (int i = 0; i < 3; ++i) g[i] /= d[k];
      t[k] = ref_sky_k(s, g);
    }
  }
  if (sky_k) *sky_k = (t[0] + t[1]) / 2;
  return ref_distance_db(d[0], d[1]);
}

/* A number as LUNAPLAN writes it: no sign on a value that rounds to zero. */
static inline const char* ref_fixed(char* buf, double v, int decimals, int sign) {
  snprintf(buf, 64, sign ? "%+.*f" : "%.*f", decimals, v);
  if ((buf[0] == '-' || buf[0] == '+') && strspn(buf + 1, "0.") == strlen(buf + 1))
    memmove(buf, buf + 1, strlen(buf));
  return buf;
}

#endif
