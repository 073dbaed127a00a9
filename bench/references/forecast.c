/* The reference of "lunaplan forecast CALL1 CALL2 --days N" at 144 MHz through a beam of 15
 * degrees: each UTC day's Moon at 00:00 from the Earth's centre (declination, the distance
 * term, the sky temperature behind it, the degradation, the Sun's distance), the minutes of
 * the pair's common window in the day with its highest elevation, and the lowest degradation
 * of the pair's path in the windows and its minute: the distance term at every 10 minutes and
 * the sky at most 3 hours apart, on a straight line in time between, then the minutes around
 * the lowest; the three best days marked. The last argument is the sky map. */
#include "refbeam.h"

#define REF_MHZ 144.0
#define REF_BEAM 15.0

static ref_window found[64];
static ref_sky sky;
static const ref_moon* moon;
static const ref_site *sa, *sb;

typedef struct {
  long day;
  double dec, loss, tsky, dgrd, sun, high, best;
  long minutes, best_at;
  int windows, has_best, marked;
} ref_day;

static double path_at(long minute, double* sky_k) {
  return ref_path(&sky, moon, sa, sb, minute * 60.0, sky_k);
}

static long on_grid(long m, long every) {
  const long day = m / 1440 * 1440, k = (m - day + every - 1) / every * every;
  return day + (k >= 1440 ? 1440 : k);
}

/* The lowest estimate of the degradation over the minutes first to last: its minute, the
 * estimate, and the degradation itself when the sky was taken at that minute. */
static double lowest_estimate(long first, long last, long* at, double* exact, int* has_exact) {
  const long span = last - first, pieces = span > 180 ? (span + 179) / 180 : 1;
  long knot[16];
  double sky_k[16], dgrd[16];
  for (long i = 0; i <= pieces; ++i) {
    knot[i] = first + span * i / pieces;
    const double loss = path_at(knot[i], &sky_k[i]);
    dgrd[i] = ref_degradation_db(&sky, sky_k[i], loss);
  }
  long best_m = -1;
  double best = 0;
#define CONSIDER(minute)                                                                           \
  do {                                                                                             \
    const long m_ = (minute);                                                                      \
    long k = 1;                                                                                    \
    while (k + 1 <= pieces && knot[k] < m_) ++k;                                                   \
    const double s_ = knot[k] == knot[k - 1] ? sky_k[k]                                            \
                                             : sky_k[k - 1] + (sky_k[k] - sky_k[k - 1]) *          \
                                                                  (double)(m_ - knot[k - 1]) /     \
                                                                  (double)(knot[k] - knot[k - 1]); \
    const double e_ = ref_degradation_db(&sky, s_, path_at(m_, NULL));                             \
    if (best_m < 0 || e_ < best) best_m = m_, best = e_;                                           \
  } while (0)
  CONSIDER(first);
  for (long m = on_grid(first + 1, 10); m < last; m += 10) CONSIDER(m);
  CONSIDER(last);
  const long around = best_m;
  for (long m = around - 9 > first ? around - 9 : first;
       m <= (around + 9 < last ? around + 9 : last); ++m)
    CONSIDER(m);
#undef CONSIDER
  *at = best_m;
  *has_exact = 0;
  for (long i = 0; i <= pieces; ++i)
    if (knot[i] == best_m) *exact = dgrd[i], *has_exact = 1;
  return best;
}

static int by_rank(const void* x, const void* y) {
  const long* a = x;
  const long* b = y;
  return a[0] != b[0] ? (a[0] < b[0] ? -1 : 1) : (a[1] < b[1] ? -1 : a[1] > b[1]);
}

int main(int argc, char** argv) {
  double la, lo, lb, mb;
  if (argc < 5 || !ref_station_of(argv[1], &la, &lo) || !ref_station_of(argv[2], &lb, &mb))
    return 1;
  const ref_site a = ref_site_of(la, lo), b = ref_site_of(lb, mb);
  const long first = ref_now() / 1440 * 1440, days = atol(argv[3]);
  if (!ref_sky_load(&sky, argv[4], REF_MHZ, REF_BEAM)) return 1;
  ref_moon m;
  ref_suns suns;
  ref_moon_make(&m, first * 60.0, (first + days * 1440) * 60.0);
  ref_suns_make(&suns, first * 60.0, (first + days * 1440) * 60.0);
  moon = &m, sa = &a, sb = &b;
  ref_day* out = calloc((size_t)days, sizeof *out);
  long(*rank)[2] = malloc(sizeof *rank * (size_t)days);
  long ranked = 0;
  for (long d = 0; d < days; ++d) {
    ref_day* o = &out[d];
    o->day = first + d * 1440;
    double date[3], mm[3][3], tt, sun[3], ra, dec, g[3];
    ref_moon_at(&m, o->day * 60.0, date, NULL, NULL, &tt, mm, NULL);
    ref_sun_at(&suns, tt, sun);
    eraC2s(date, &ra, &dec);
    o->dec = dec * ERFA_DR2D;
    const double r = eraPm(date);
    o->loss = ref_distance_db(r, r);
    eraTrxp(mm, date, g);
    for (int i = 0; i < 3; ++i) g[i] /= r;
    o->tsky = ref_sky_k(&sky, g);
    o->dgrd = ref_degradation_db(&sky, o->tsky, o->loss);
    o->sun = ref_sun_separation(date, mm, sun);
    o->windows = ref_windows(&m, &a, &b, o->day, 1440, found, 64);
    o->high = -90;
    double lowest = 0;
    for (int i = 0; i < o->windows; ++i) {
      o->minutes += found[i].end - found[i].start;
      if (found[i].highest > o->high) o->high = found[i].highest;
      if (found[i].end <= found[i].start) continue;
      long at;
      double exact = 0;
      int has_exact;
      const double e = lowest_estimate(found[i].start, found[i].end - 1, &at, &exact, &has_exact);
      if (!o->has_best || e < lowest) {
        lowest = e, o->has_best = 1, o->best_at = at;
        o->best = exact;
        if (!has_exact) {
          double s;
          const double loss = path_at(at, &s);
          o->best = ref_degradation_db(&sky, s, loss);
        }
      }
    }
    if (o->sun >= 2 * REF_BEAM && o->has_best) {
      rank[ranked][0] = llround(o->best * 100);
      rank[ranked++][1] = d;
    }
  }
  qsort(rank, (size_t)ranked, sizeof *rank, by_rank);
  for (long k = 0; days > 3 && k < ranked && k < 3; ++k) out[rank[k][1]].marked = 1;
  static const char* const weekday[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  printf("Date        Day    Dec  Loss  Tsky   Dgrd  Sun  Window  Highest   Best     at\n");
  for (long d = 0; d < days; ++d) {
    const ref_day* o = &out[d];
    char t[32], n[6][64], best[64] = "-", at[32] = "-", high[64] = "-", marks[64] = "";
    const int wd = (int)((o->day / 1440 + 3) % 7);
    ref_time(o->day, t);
    t[10] = 0;
    if (o->windows) ref_fixed(high, o->high, 1, 0);
    if (o->has_best) {
      ref_fixed(best, o->best, 2, 0);
      ref_time(o->best_at, at);
      memmove(at, at + 11, 5);
      at[5] = 0;
    }
    if (wd >= 5) strcat(marks, "weekend");
    if (o->sun < 2 * REF_BEAM) strcat(marks, *marks ? ", Sun noise" : "Sun noise");
    if (o->marked) strcat(marks, *marks ? ", best" : "best");
    printf("%s  %s  %s  %s  %s  %s  %s  %ld:%02ld  %s  %s  %s  %s\n", t, weekday[wd],
           ref_fixed(n[0], o->dec, 1, 1), ref_fixed(n[1], o->loss, 2, 0),
           ref_fixed(n[2], o->tsky, 0, 0), ref_fixed(n[3], o->dgrd, 2, 0),
           ref_fixed(n[4], o->sun, 0, 0), o->minutes / 60, o->minutes % 60, high, best, at, marks);
  }
  return 0;
}
