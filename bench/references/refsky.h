/* What the reference programs of the subcommand benchmark share: the precise Moon of ERFA
 * over a period (eraMoon98 at nodes a day apart joined by Hermite curves of degree 7, the
 * Earth's orientation of IAU 2006/2000B at nodes two days apart joined by 6-point curves),
 * the Sun from eraEpv00, the station file and the book, in plain C with nothing more than
 * each job needs. Times are POSIX seconds of UTC; TT is counted in days from J2000. */
#ifndef LUNAPLAN_BENCH_REFSKY_H
#define LUNAPLAN_BENCH_REFSKY_H

#include <ctype.h>
#include <erfa.h>
#include <erfam.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define REF_DAY 86400.0
#define REF_UNIX_JD 2440587.5
#define REF_RATE_DEG_MIN 0.3 /* faster than the Moon's elevation ever changes */

typedef struct {
  double x[3], up[3]; /* km, Earth's frame; the zenith */
  double lat, lon;    /* radians, east positive */
} ref_site;

static inline ref_site ref_site_of(double lat_deg, double lon_east_deg) {
  ref_site s;
  double xyz[3] = {0, 0, 0};
  s.lat = lat_deg * ERFA_DD2R;
  s.lon = lon_east_deg * ERFA_DD2R;
  eraGd2gc(ERFA_WGS84, s.lon, s.lat, 0, xyz);
  for (int i = 0; i < 3; ++i) s.x[i] = xyz[i] / 1000;
  eraS2c(s.lon, s.lat, s.up);
  return s;
}

/* TT in days from J2000 at a UTC instant. */
static inline double ref_tt(double unix_s) {
  int y, m, d;
  double f, dat = 0;
  const double day = floor(unix_s / REF_DAY);
  eraJd2cal(REF_UNIX_JD, day, &y, &m, &d, &f);
  eraDat(y, m, d, (unix_s - day * REF_DAY) / REF_DAY, &dat);
  return (REF_UNIX_JD - ERFA_DJ00) + unix_s / REF_DAY + (dat + 32.184) / REF_DAY;
}

/* The weights of the 6-point Lagrange curve through the nodes 0 to 5 at u. */
static inline void ref_weights(double u, double w[6]) {
  static const double den[6] = {-120, 24, -12, 12, -24, 120};
  double before[6], after[6];
  before[0] = after[5] = 1;
  for (int n = 1; n < 6; ++n) before[n] = before[n - 1] * (u - (n - 1));
  for (int n = 4; n >= 0; --n) after[n] = after[n + 1] * (u - (n + 1));
  for (int n = 0; n < 6; ++n) w[n] = before[n] * after[n] / den[n];
}

typedef struct {
  double u0;   /* the first day's node */
  int days;    /* curves */
  double* tt;  /* TT of each day's node */
  double* era; /* its Earth rotation angle */
  double (*z)[8];
  double (*c)[3][8];
  double o0; /* TT of the first orientation node */
  int nodes;
  double (*m)[3][3];
  double* eo;
} ref_moon;

static inline void ref_moon_make(ref_moon* e, double from, double until) {
  const double first = floor(from / REF_DAY) * REF_DAY, last = ceil(until / REF_DAY) * REF_DAY;
  const int n = (int)((last - first) / REF_DAY) + 3;
  double(*p)[3] = malloc(sizeof *p * n), (*v)[3] = malloc(sizeof *v * n),
  *tt = malloc(sizeof *tt * n);
  for (int k = 0; k < n; ++k) {
    double pv[2][3];
    tt[k] = ref_tt(first + (k - 1) * REF_DAY);
    eraMoon98(ERFA_DJ00, tt[k], pv);
    for (int i = 0; i < 3; ++i) {
      p[k][i] = pv[0][i] * ERFA_DAU / 1000;
      v[k][i] = pv[1][i] * ERFA_DAU / 1000;
    }
  }
  e->u0 = first;
  e->days = n - 3;
  e->tt = malloc(sizeof *e->tt * e->days);
  e->era = malloc(sizeof *e->era * e->days);
  e->z = malloc(sizeof *e->z * e->days);
  e->c = malloc(sizeof *e->c * e->days);
  for (int d = 0; d < e->days; ++d) {
    const int k = d + 1;
    e->tt[d] = tt[k];
    e->era[d] = eraEra00(REF_UNIX_JD, (first + d * REF_DAY) / REF_DAY);
    for (int j = 0; j < 8; ++j) e->z[d][j] = tt[k - 1 + j / 2] - tt[k];
    for (int i = 0; i < 3; ++i) {
      double q[8];
      for (int j = 0; j < 8; ++j) q[j] = p[k - 1 + j / 2][i];
      e->c[d][i][0] = q[0];
      for (int o = 1; o < 8; ++o) {
        for (int j = 7; j >= o; --j) {
          q[j] = (o == 1 && j % 2) ? v[k - 1 + j / 2][i]
                                   : (q[j] - q[j - 1]) / (e->z[d][j] - e->z[d][j - o]);
        }
        e->c[d][i][o] = q[o];
      }
    }
  }
  e->o0 = tt[1] - 6;
  e->nodes = (int)ceil((tt[n - 2] - e->o0) / 2) + 4;
  e->m = malloc(sizeof *e->m * e->nodes);
  e->eo = malloc(sizeof *e->eo * e->nodes);
  for (int k = 0; k < e->nodes; ++k) {
    const double t = e->o0 + 2.0 * k, fj2 = -2.7774e-6 * t / 36525;
    double gamb, phib, psib, epsa, dpsi, deps, x, y;
    eraPfw06(ERFA_DJ00, t, &gamb, &phib, &psib, &epsa);
    eraNut00b(ERFA_DJ00, t, &dpsi, &deps);
    eraFw2m(gamb, phib, psib + dpsi * (1 + 0.4697e-6 + fj2), epsa + deps * (1 + fj2), e->m[k]);
    eraBpn2xy(e->m[k], &x, &y);
    e->eo[k] = eraEors(e->m[k], eraS06(ERFA_DJ00, t, x, y));
  }
  free(p);
  free(v);
  free(tt);
}

/* The Moon at a UTC instant: of date (km, and km/s when rate is given), in the Earth's frame
 * (km, when earth is given), its TT, the bias-precession-nutation matrix and the sidereal
 * time (each when asked for). */
static inline void ref_moon_at(const ref_moon* e, double u, double date[3], double rate[3],
                               double earth[3], double* tt, double m[3][3], double* gst_out) {
  int d = (int)((u - e->u0) / REF_DAY);
  if (d < 0) d = 0;
  if (d >= e->days) d = e->days - 1;
  const double s = (u - (e->u0 + d * REF_DAY)) / REF_DAY, t = e->tt[d] + s;
  double p[3], r[3], mm[3][3] = {{0}}, eo = 0, w[6];
  for (int i = 0; i < 3; ++i) {
    double value = e->c[d][i][7], dv = 0;
    for (int j = 6; j >= 0; --j) {
      dv = dv * (s - e->z[d][j]) + value;
      value = value * (s - e->z[d][j]) + e->c[d][i][j];
    }
    p[i] = value;
    r[i] = dv / REF_DAY;
  }
  const double x = (t - e->o0) / 2;
  int j = (int)floor(x) - 2;
  if (j < 0) j = 0;
  if (j + 6 > e->nodes) j = e->nodes - 6;
  ref_weights(x - j, w);
  for (int a = 0; a < 6; ++a) {
    for (int q = 0; q < 9; ++q) mm[q / 3][q % 3] += w[a] * e->m[j + a][q / 3][q % 3];
    eo += w[a] * e->eo[j + a];
  }
  eraRxp(mm, p, date);
  if (rate) eraRxp(mm, r, rate);
  if (tt) *tt = t;
  if (m) memcpy(m, mm, sizeof mm);
  const double gst = e->era[d] + ERFA_D2PI * 1.00273781191135448 * s - eo;
  if (gst_out) *gst_out = gst;
  if (earth) {
    const double c = cos(gst), sn = sin(gst);
    earth[0] = c * date[0] + sn * date[1];
    earth[1] = c * date[1] - sn * date[0];
    earth[2] = date[2];
  }
}

static inline double ref_elevation(const double earth[3], const ref_site* s) {
  double rho[3], h = 0, along = 0;
  for (int i = 0; i < 3; ++i) rho[i] = earth[i] - s->x[i];
  for (int i = 0; i < 3; ++i) h += rho[i] * s->up[i];
  for (int i = 0; i < 3; ++i) along += (rho[i] - h * s->up[i]) * (rho[i] - h * s->up[i]);
  return atan2(h, sqrt(along)) * ERFA_DR2D;
}

/* Azimuth at a station, degrees from north through east. */
static inline double ref_azimuth(const double earth[3], const ref_site* s) {
  double rho[3];
  for (int i = 0; i < 3; ++i) rho[i] = earth[i] - s->x[i];
  const double sl = sin(s->lon), cl = cos(s->lon), sp = sin(s->lat), cp = cos(s->lat);
  const double east = -sl * rho[0] + cl * rho[1];
  const double north = -sp * cl * rho[0] - sp * sl * rho[1] + cp * rho[2];
  return eraAnp(atan2(east, north)) * ERFA_DR2D;
}

/* The rate of the station's distance from the Moon, m/s: the Moon of date and its rate, the
 * station turned by the sidereal time and moving with the Earth's rotation. */
static inline double ref_range_rate(const double date[3], const double rate[3], double gst,
                                    const ref_site* s) {
  const double w = 1.00273781191135448 * ERFA_D2PI / REF_DAY, c = cos(gst), sn = sin(gst);
  const double st[3] = {c * s->x[0] - sn * s->x[1], sn * s->x[0] + c * s->x[1], s->x[2]};
  const double sv[3] = {-w * st[1], w * st[0], 0};
  double rho[3], rr[3];
  for (int i = 0; i < 3; ++i) {
    rho[i] = date[i] - st[i];
    rr[i] = rate[i] - sv[i];
  }
  return eraPdp(rho, rr) / eraPm(rho) * 1000;
}

/* The Sun's apparent direction, GCRS. */
static inline void ref_sun(double tt, double out[3]) {
  double pvh[2][3], pvb[2][3], sun[3], vs[3], seen[3], nat[3], v[3], dist;
  eraEpv00(ERFA_DJ00, tt, pvh, pvb);
  eraSxp(-1, pvh[0], sun);
  eraPmp(pvb[1], pvh[1], vs);
  eraPpsp(sun, -eraPm(sun) / ERFA_DC, vs, seen);
  eraPn(seen, &dist, nat);
  eraSxp(1 / ERFA_DC, pvb[1], v);
  eraAb(nat, v, dist, sqrt(1 - eraPdp(v, v)), out);
}

/* The separation of a direction of date from the Sun (degrees). */
static inline double ref_sun_separation(const double date[3], double m[3][3], const double sun[3]) {
  double g[3];
  eraTrxp(m, (double*)date, g);
  return eraSepp(g, (double*)sun) * ERFA_DR2D;
}

static inline double ref_loss_db(double km) {
  return 40 * log10(km / 356903.0);
}

/* The stations of EME.PCH: each record's call, latitude north and longitude east. */
typedef struct {
  char call[16];
  double lat, lon;
} ref_station;

static inline int ref_stations(ref_station* out, int max) {
  FILE* f = fopen("EME.PCH", "rb");
  if (!f) return -1;
  char line[3][300];
  int n = 0, count = 0;
  for (int h = 0; h < 3 && fgets(line[0], sizeof line[0], f); ++h) {
  }
  while (count < max && fgets(line[n % 3], sizeof line[0], f)) {
    if (strchr(line[n % 3], 26)) break;
    if (++n % 3) continue;
    size_t len = strcspn(line[0], " \r\n");
    if (len >= sizeof out->call) len = sizeof out->call - 1;
    memcpy(out[count].call, line[0], len);
    out[count].call[len] = 0;
    out[count].lat = atof(line[1]) * (strchr(line[1], 'S') ? -1 : 1);
    out[count].lon = atof(line[2]) * (strchr(line[2], 'W') ? -1 : 1);
    ++count;
  }
  fclose(f);
  return count;
}

/* The first station of the call (blanks after it left out), or NULL. */
static inline const ref_station* ref_find(const ref_station* all, int n, const char* call) {
  size_t len = strcspn(call, " ");
  for (int i = 0; i < n; ++i) {
    if (strlen(all[i].call) == len && strncasecmp(all[i].call, call, len) == 0) return &all[i];
  }
  return NULL;
}

/* The station of a call in EME.PCH: latitude north and longitude east in degrees. */
static inline int ref_station_of(const char* call, double* lat, double* lon) {
  static ref_station all[1000];
  const int n = ref_stations(all, 1000);
  const ref_station* s = ref_find(all, n, call);
  if (!s) return 0;
  *lat = s->lat;
  *lon = s->lon;
  return 1;
}

typedef struct {
  char f[9][27];
} ref_schedule;

/* The table of SCHED.LPD (at most 630) and the lines beyond it, counted up to 100000. */
static inline int ref_book(ref_schedule* book, long* beyond) {
  FILE* f = fopen("SCHED.LPD", "rb");
  static const int width[9] = {10, 10, 2, 2, 4, 4, 1, 1, 26};
  int n = 0;
  char line[512];
  *beyond = 0;
  if (!f) return -1;
  while (fgets(line, sizeof line, f)) {
    char* comma = strchr(line, ',');
    if (!comma || comma == line) continue;
    if (n == 630) {
      if (++*beyond == 100000) break;
      continue;
    }
    char* at = line;
    memset(&book[n], 0, sizeof book[n]);
    for (int k = 0; k < 9 && (comma = strchr(at, ',')); ++k) {
      size_t len = (size_t)(comma - at);
      memcpy(book[n].f[k], at, len < (size_t)width[k] ? len : (size_t)width[k]);
      at = comma + 1;
    }
    ++n;
  }
  fclose(f);
  return n;
}

/* POSIX minutes of a schedule in the year nearest to now, or -1. */
static inline long ref_minute(const ref_schedule* s, long now_min) {
  const int mo = atoi(s->f[2]), day = atoi(s->f[3]), hhmm = atoi(s->f[4]);
  if (mo < 1 || mo > 12 || day < 1 || !s->f[4][0] || hhmm % 100 > 59 || hhmm / 100 > 23) return -1;
  int y, m, d;
  double fd, j1, j2;
  eraJd2cal(REF_UNIX_JD, now_min / 1440.0, &y, &m, &d, &fd);
  long best = -1;
  for (int year = y - 1; year <= y + 1; ++year) {
    if (eraCal2jd(year, mo, day, &j1, &j2) != 0) continue;
    int yy, mm, dd;
    eraJd2cal(j1, j2, &yy, &mm, &dd, &fd);
    if (mm != mo) continue;
    long t = (long)llround((j1 + j2 - REF_UNIX_JD) * 1440) + hhmm / 100 * 60 + hhmm % 100;
    if (best < 0 || labs(t - now_min) < labs(best - now_min)) best = t;
  }
  return best;
}

static inline long ref_now(void) {
  const char* now = getenv("LUNAPLAN_NOW");
  int y, mo, d, h, mi;
  double j1, j2;
  if (!now || sscanf(now, "%d-%d-%dT%d:%d", &y, &mo, &d, &h, &mi) != 5) return 0;
  eraCal2jd(y, mo, d, &j1, &j2);
  return (long)llround((j1 + j2 - REF_UNIX_JD) * 1440) + h * 60 + mi;
}

static inline void ref_time(long minute, char out[32]) {
  int y, m, d;
  double f;
  eraJd2cal(REF_UNIX_JD, floor(minute / 1440.0), &y, &m, &d, &f);
  const long in = minute - (long)floor(minute / 1440.0) * 1440;
  snprintf(out, 32, "%04d-%02d-%02dT%02d:%02dZ", y % 10000, m, d, (int)(in / 60), (int)(in % 60));
}

/* A schedule of the book at its minute; in time order, then in the book's order. */
typedef struct {
  long minute;
  int slot;
} ref_dated;

static inline int ref_by_time(const void* x, const void* y) {
  const ref_dated *a = x, *b = y;
  return a->minute != b->minute ? (a->minute < b->minute ? -1 : 1) : a->slot - b->slot;
}

/* The Moon's elevation at a station at a minute, one decimal, or "-" for no station. */
static inline void ref_elevation_text(const ref_moon* m, const ref_station* s, long minute,
                                      char out[16]) {
  if (!s) {
    strcpy(out, "-");
    return;
  }
  const ref_site site = ref_site_of(s->lat, s->lon);
  double date[3], earth[3];
  ref_moon_at(m, minute * 60.0, date, NULL, earth, NULL, NULL, NULL);
  snprintf(out, 16, "%.1f", ref_elevation(earth, &site));
}

/* The Sun over a period: its direction at nodes two days of TT apart, 6-point curves. */
typedef struct {
  double t0;
  int n;
  double (*d)[3];
} ref_suns;

static inline void ref_suns_make(ref_suns* s, double from, double until) {
  s->t0 = ref_tt(from) - 6;
  s->n = (int)ceil((ref_tt(until) - s->t0) / 2) + 7;
  s->d = malloc(sizeof *s->d * s->n);
  for (int k = 0; k < s->n; ++k) ref_sun(s->t0 + 2.0 * k, s->d[k]);
}

static inline void ref_sun_at(const ref_suns* s, double tt, double out[3]) {
  const double x = (tt - s->t0) / 2;
  int j = (int)floor(x) - 2;
  if (j < 0) j = 0;
  if (j + 6 > s->n) j = s->n - 6;
  double v[3] = {0, 0, 0};
  for (int a = 0; a < 6; ++a) {
    double w = 1;
    for (int b = 0; b < 6; ++b)
      if (b != a) w *= (x - (j + b)) / (a - b);
    for (int i = 0; i < 3; ++i) v[i] += w * s->d[j + a][i];
  }
  double r;
  eraPn(v, &r, out);
}

/* The windows in which both stations see the Moon at 0 to 90 degrees, on whole minutes of
 * [from, from + count): a scan that skips as far as the Moon cannot reach a limit, at most
 * 5 minutes a step, bisection to the minute, golden section to the second for the highest. */
typedef struct {
  long start, end;
  double highest;
} ref_window;

static inline double ref_margin(const ref_moon* e, const ref_site* a, const ref_site* b, double u,
                                double* common) {
  double date[3], earth[3];
  ref_moon_at(e, u, date, NULL, earth, NULL, NULL, NULL);
  const double ea = ref_elevation(earth, a), eb = ref_elevation(earth, b);
  if (common) *common = ea < eb ? ea : eb;
  double m = ea;
  if (90 - ea < m) m = 90 - ea;
  if (eb < m) m = eb;
  if (90 - eb < m) m = 90 - eb;
  return m;
}

static inline double ref_highest(const ref_moon* e, const ref_site* a, const ref_site* b,
                                 long start, long end) {
  const double g = (sqrt(5.0) - 1) / 2;
  double lo = start * 60.0, hi = end * 60.0, l = hi - g * (hi - lo), r = lo + g * (hi - lo);
  double fl, fr, first, last;
  ref_margin(e, a, b, l, &fl);
  ref_margin(e, a, b, r, &fr);
  while (hi - lo > 1) {
    if (fl < fr) {
      lo = l, l = r, fl = fr, r = lo + g * (hi - lo);
      ref_margin(e, a, b, r, &fr);
    } else {
      hi = r, r = l, fr = fl, l = hi - g * (hi - lo);
      ref_margin(e, a, b, l, &fl);
    }
  }
  double best = fl > fr ? fl : fr;
  /* A window cut by the period may be highest at its first or last instant. */
  ref_margin(e, a, b, start * 60.0, &first);
  ref_margin(e, a, b, end * 60.0, &last);
  if (first > best) best = first;
  if (last > best) best = last;
  return best;
}

static inline int ref_windows(const ref_moon* e, const ref_site* a, const ref_site* b, long from,
                              long count, ref_window* out, int max) {
  int n = 0;
  long i = 0, open = -1;
  double m = ref_margin(e, a, b, from * 60.0, NULL);
  if (m >= 0) open = from;
  while (i < count - 1) {
    const long skip = (long)(fabs(m) / REF_RATE_DEG_MIN);
    long next = i + (skip > 5 ? skip : 5);
    if (next > count - 1) next = count - 1;
    const double mn = ref_margin(e, a, b, (from + next) * 60.0, NULL);
    if ((mn >= 0) == (m >= 0)) {
      i = next, m = mn;
      continue;
    }
    long same = i, other = next;
    double mo = mn;
    while (other - same > 1) {
      const long mid = same + (other - same) / 2;
      const double mm = ref_margin(e, a, b, (from + mid) * 60.0, NULL);
      if ((mm >= 0) == (m >= 0)) {
        same = mid;
      } else {
        other = mid, mo = mm;
      }
    }
    if (m < 0) {
      open = from + other;
    } else if (n < max) {
      out[n++] = (ref_window){open, from + other, ref_highest(e, a, b, open, from + other)};
      open = -1;
    }
    i = other, m = mo;
  }
  if (open >= 0 && n < max)
    out[n++] = (ref_window){open, from + count, ref_highest(e, a, b, open, from + count)};
  return n;
}

#endif
