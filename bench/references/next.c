/* The reference of "lunaplan next": the book's schedules due in the coming 7 days (or still
 * running, started less than an hour ago), in time order, with the Moon's elevation at both
 * stations at their times. */
#include "refsky.h"

static ref_schedule book[630];
static ref_station stations[100000];
static ref_dated due[630];

int main(void) {
  const long now = ref_now();
  long beyond = 0;
  const int n = ref_book(book, &beyond), ns = ref_stations(stations, 100000);
  if (n < 0) return 1;
  int nd = 0;
  for (int i = 0; i < n; ++i) {
    const long t = ref_minute(&book[i], now);
    if (t >= 0 && t > now - 60 && t < now + 7 * 1440) due[nd++] = (ref_dated){t, i};
  }
  qsort(due, nd, sizeof due[0], ref_by_time);
  ref_moon m;
  if (nd) ref_moon_make(&m, due[0].minute * 60.0, due[nd - 1].minute * 60.0);
  printf("Date        UTC    Stat A      Stat B      Freq  Pa  Pb   El A   El B  Notes\n");
  for (int i = 0; i < nd; ++i) {
    const ref_schedule* s = &book[due[i].slot];
    char t[32], ea[16], eb[16];
    ref_elevation_text(&m, ref_find(stations, ns, s->f[0]), due[i].minute, ea);
    ref_elevation_text(&m, ref_find(stations, ns, s->f[1]), due[i].minute, eb);
    ref_time(due[i].minute, t);
    t[10] = ' ';
    t[16] = 0;
    printf("%s%s  %-10s  %-10s  %-4s  %-2s  %-2s  %5s  %5s  %s\n", t,
           due[i].minute < now ? " running" : "", s->f[0], s->f[1], s->f[5], s->f[6], s->f[7], ea,
           eb, s->f[8]);
  }
  if (beyond)
    fprintf(stderr, "%s%ld lines beyond the book's 630 are not listed\n",
            beyond >= 100000 ? "over " : "", beyond);
  return 0;
}
