/* The reference of "lunaplan calendar": the book's dated schedules in time order as the
 * events of an iCalendar file, each with the Moon's elevation at both stations. */
#include "refsky.h"

static ref_schedule book[630];
static ref_station stations[100000];
static ref_dated dated[630];

/* Picks the digits out of ref_time's text by position: 2026-12-20 at 03:00 becomes
   20261220T030000Z. */
static void ical(long minute, char out[32]) {
  char t[32];
  ref_time(minute, t);
  snprintf(out, 32, "%.4s%.2s%.2sT%.2s%.2s00Z", t, t + 5, t + 8, t + 11, t + 14);
}

int main(void) {
  const long now = ref_now();
  long beyond = 0;
  const int n = ref_book(book, &beyond), ns = ref_stations(stations, 100000);
  if (n < 0) return 1;
  int nd = 0;
  for (int i = 0; i < n; ++i) {
    const long t = ref_minute(&book[i], now);
    /* A schedule with a negative minute gets no event. The index i is kept beside the time, so the
       fields can still be found in book after the sort. */
    if (t >= 0) dated[nd++] = (ref_dated){t, i};
  }
  qsort(dated, nd, sizeof dated[0], ref_by_time);
  ref_moon m;
  /* Needs the sorted order: the first and last entries give the span in seconds that the Moon is
     prepared for. With no dated schedule m stays unset, and the loop that reads it does not run. */
  if (nd) ref_moon_make(&m, dated[0].minute * 60.0, dated[nd - 1].minute * 60.0);
  char stamp[32];
  ical(now, stamp);
  fputs(
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//LUNAPLAN//EME schedule book//EN\r\n"
      "CALSCALE:GREGORIAN\r\nX-WR-CALNAME:EME schedules\r\n",
      stdout);
  for (int i = 0; i < nd; ++i) {
    const ref_schedule* s = &book[dated[i].slot];
    char start[32], end[32], ea[16], eb[16];
    ical(dated[i].minute, start);
    /* Each event lasts 60 minutes. */
    ical(dated[i].minute + 60, end);
    ref_elevation_text(&m, ref_find(stations, ns, s->f[0]), dated[i].minute, ea);
    ref_elevation_text(&m, ref_find(stations, ns, s->f[1]), dated[i].minute, eb);
    /* The doubled backslashes put a literal \n and \, into the text, the iCalendar escapes for a
       line break and a comma inside a value. */
    printf(
        "BEGIN:VEVENT\r\nUID:%s-%s-%s-%s@lunaplan\r\nDTSTAMP:%s\r\nDTSTART:%s\r\nDTEND:%s\r\n"
        "SUMMARY:EME %s - %s %s MHz\r\nDESCRIPTION:%s\\nPass marks: Pa %s\\, Pb %s\\nMoon "
        "elevation: %s %s\\, %s %s\r\nEND:VEVENT\r\n",
        start, s->f[0], s->f[1], s->f[5], stamp, start, end, s->f[0], s->f[1], s->f[5], s->f[8],
        s->f[6][0] ? s->f[6] : "-", s->f[7][0] ? s->f[7] : "-", s->f[0], ea, s->f[1], eb);
  }
  fputs("END:VCALENDAR\r\n", stdout);
  /* Goes to standard error, so the calendar on standard output stays well formed. */
  if (beyond)
    fprintf(stderr, "%s%ld lines beyond the book's 630 are not listed\n",
            beyond >= 100000 ? "over " : "", beyond);
  return 0;
}
