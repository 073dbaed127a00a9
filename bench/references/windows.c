/* The reference of "lunaplan windows CALL1 CALL2 --days N --tsv": the windows with the
 * Moon's azimuth at both stations at their edges. */
#include "refsky.h"

/* Static storage keeps this large array off the stack; its size must match the limit passed to
   ref_windows. */
static ref_window found[100000];

int main(int argc, char** argv) {
  double la, lo, lb, mb;
  if (argc < 4 || !ref_station_of(argv[1], &la, &lo) || !ref_station_of(argv[2], &lb, &mb))
    return 1;
  const ref_site a = ref_site_of(la, lo), b = ref_site_of(lb, mb);
  /* Both count minutes, so 366 days give 527040; the Moon's functions take them times 60, as
     seconds. */
  const long from = ref_now(), count = atol(argv[3]) * 1440;
  ref_moon moon;
  ref_moon_make(&moon, from * 60.0, (from + count) * 60.0);
  const int n = ref_windows(&moon, &a, &b, from, count, found, 100000);
  /* The benchmark compares this output with LUNAPLAN's byte for byte, so header, tabs and decimals
     must match exactly. */
  printf("start\tend\tminutes\thighest\taz_a_start\taz_b_start\taz_a_end\taz_b_end\n");
  for (int i = 0; i < n; ++i) {
    double date[3], s[3], e[3];
    char ts[32], te[32];
    /* One Moon position per edge serves both stations; only the site passed to ref_azimuth
       differs. */
    ref_moon_at(&moon, found[i].start * 60.0, date, NULL, s, NULL, NULL, NULL);
    ref_moon_at(&moon, found[i].end * 60.0, date, NULL, e, NULL, NULL, NULL);
    ref_time(found[i].start, ts);
    ref_time(found[i].end, te);
    printf("%s\t%s\t%ld\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\n", ts, te, found[i].end - found[i].start,
           found[i].highest, ref_azimuth(s, &a), ref_azimuth(s, &b), ref_azimuth(e, &a),
           ref_azimuth(e, &b));
  }
  return 0;
}
