/* The reference of "lunaplan forecast CALL1 CALL2 --days N": each UTC day's Moon at 00:00
 * (declination, distance, path loss, the Sun's distance) and the minutes of the pair's
 * common window in the day with its highest elevation. */
#include "refsky.h"

static ref_window found[64];

int main(int argc, char** argv) {
  double la, lo, lb, mb;
  if (argc < 4 || !ref_station_of(argv[1], &la, &lo) || !ref_station_of(argv[2], &lb, &mb))
    return 1;
  const ref_site a = ref_site_of(la, lo), b = ref_site_of(lb, mb);
  const long first = ref_now() / 1440 * 1440, days = atol(argv[3]);
  ref_moon m;
  ref_suns suns;
  ref_moon_make(&m, first * 60.0, (first + days * 1440) * 60.0);
  ref_suns_make(&suns, first * 60.0, (first + days * 1440) * 60.0);
  printf("Date          Dec  Distance km  Loss dB    Sun  Window  Highest\n");
  for (long d = 0; d < days; ++d) {
    const long day = first + d * 1440;
    double date[3], mm[3][3], tt, sun[3], ra, dec;
    ref_moon_at(&m, day * 60.0, date, NULL, NULL, &tt, mm, NULL);
    ref_sun_at(&suns, tt, sun);
    eraC2s(date, &ra, &dec);
    const int n = ref_windows(&m, &a, &b, day, 1440, found, 64);
    long minutes = 0;
    double high = -90;
    for (int i = 0; i < n; ++i) {
      minutes += found[i].end - found[i].start;
      if (found[i].highest > high) high = found[i].highest;
    }
    char t[32];
    ref_time(day, t);
    t[10] = 0;
    printf("%s  %+5.1f  %11.0f  %7.2f  %5.1f  %3ld:%02ld  ", t, dec * ERFA_DR2D, eraPm(date),
           ref_loss_db(eraPm(date)), ref_sun_separation(date, mm, sun), minutes / 60, minutes % 60);
    if (n)
      printf("%7.1f\n", high);
    else
      printf("      -\n");
  }
  return 0;
}
