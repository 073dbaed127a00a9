/* The reference of "lunaplan propose CALL1 CALL2 --days N --count K" at 144 MHz through a
 * beam of 15 degrees: the windows of the pair, the free slots of an hour on the half hours
 * inside them (clear of the book's schedules of either call), each with its lowest elevation
 * over every minute, the azimuths and the Sun's distance at its start, and the path's distance
 * term and degradation under the mean of both stations' skies at its middle. The last
 * argument is the sky map. */
#include "refbeam.h"

static ref_window found[100000];
static ref_schedule book[630];
static long busy[630];

static ref_sky sky;
static const ref_moon* moon;
static const ref_site *sa, *sb;

static double common_at(long minute) {
  double c;
  ref_margin(moon, sa, sb, minute * 60.0, &c);
  return c;
}

/* The lowest of low and every minute strictly between early and late: only where the bound
 * of the elevation's rate leaves room for a lower one. */
static double lowest(long early, double ve, long late, double vl, double low) {
  if (late - early < 2 || (ve + vl - REF_RATE_DEG_MIN * (late - early)) / 2 >= low) return low;
  const long mid = early + (late - early) / 2;
  const double vm = common_at(mid);
  if (vm < low) low = vm;
  low = lowest(early, ve, mid, vm, low);
  return lowest(mid, vm, late, vl, low);
}

static int upper_eq(const char* field, const char* call) {
  size_t len = strcspn(field, " ");
  return len == strlen(call) && strncasecmp(field, call, len) == 0;
}

int main(int argc, char** argv) {
  double la, lo, lb, mb;
  if (argc < 6 || !ref_station_of(argv[1], &la, &lo) || !ref_station_of(argv[2], &lb, &mb))
    return 1;
  const ref_site a = ref_site_of(la, lo), b = ref_site_of(lb, mb);
  const long from = ref_now(), count = atol(argv[3]) * 1440, want = atol(argv[4]);
  long beyond = 0;
  int nb = 0;
  const int n = ref_book(book, &beyond);
  for (int i = 0; i < n; ++i) {
    const ref_schedule* s = &book[i];
    if (!upper_eq(s->f[0], argv[1]) && !upper_eq(s->f[1], argv[1]) && !upper_eq(s->f[0], argv[2]) &&
        !upper_eq(s->f[1], argv[2]))
      continue;
    const long t = ref_minute(s, from);
    if (t >= 0) busy[nb++] = t;
  }
  if (beyond)
    fprintf(stderr, "%s%ld lines beyond the book's 630 are not listed\n",
            beyond >= 100000 ? "over " : "", beyond);
  if (!ref_sky_load(&sky, argv[5], 144.0, 15.0)) return 1;
  ref_moon m;
  ref_suns suns;
  ref_moon_make(&m, from * 60.0, (from + count) * 60.0);
  ref_suns_make(&suns, from * 60.0, (from + count) * 60.0);
  moon = &m, sa = &a, sb = &b;
  const int nw = ref_windows(&m, &a, &b, from, count, found, 100000);
  printf("   #  Start (UTC)       End      Lowest   Az A   Az B   Loss   Dgrd  Sun\n");
  long shown = 0;
  for (int w = 0; w < nw && shown < want; ++w) {
    long s = found[w].start < from ? from : found[w].start;
    s = (s + 29) / 30 * 30;
    for (; s + 60 < found[w].end && shown < want; s += 30) {
      int taken = 0;
      for (int k = 0; k < nb && !taken; ++k) taken = busy[k] < s + 60 && s < busy[k] + 60;
      if (taken) continue;
      double date[3], earth[3], mm[3][3], tt, sun[3];
      ref_moon_at(&m, s * 60.0, date, NULL, earth, &tt, mm, NULL);
      const double ea = ref_elevation(earth, &a), eb = ref_elevation(earth, &b);
      const double first = ea < eb ? ea : eb, last = common_at(s + 60);
      const double low = lowest(s, first, s + 60, last, first < last ? first : last);
      ref_sun_at(&suns, tt, sun);
      double sky_k;
      const double loss = ref_path(&sky, &m, &a, &b, (s + 30) * 60.0, &sky_k);
      char t1[32], t2[32], n[6][64];
      ref_time(s, t1);
      ref_time(s + 60, t2);
      t1[10] = ' ';
      t1[16] = t2[16] = 0;
      printf("%4ld  %s  %s%s  %s  %s  %s  %s  %s  %s\n", ++shown, t1, t2 + 11,
             (s + 60) / 1440 > s / 1440 ? "+1" : "", ref_fixed(n[0], low, 1, 0),
             ref_fixed(n[1], ref_azimuth(earth, &a), 1, 0),
             ref_fixed(n[2], ref_azimuth(earth, &b), 1, 0), ref_fixed(n[3], loss, 2, 0),
             ref_fixed(n[4], ref_degradation_db(&sky, sky_k, loss), 2, 0),
             ref_fixed(n[5], ref_sun_separation(date, mm, sun), 0, 0));
    }
  }
  return 0;
}
