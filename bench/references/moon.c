/* The reference of "lunaplan moon CALL1 CALL2 --freq MHZ": the Moon at one minute, computed
 * afresh (eraMoon98, IAU 2006/2000B), for both stations: where to point, the distance and its
 * rate, the self-echo Doppler and the polarisation, the path's Doppler both ways, and the
 * Moon's place in the sky with its distance from the Sun and the galactic centre. */
#include "refsky.h"

int main(int argc, char** argv) {
  double lat[2], lon[2];
  if (argc < 4 || !ref_station_of(argv[1], &lat[0], &lon[0]) ||
      !ref_station_of(argv[2], &lat[1], &lon[1]))
    return 1;
  const double freq = atof(argv[3]) * 1e6, u = ref_now() * 60.0, tt = ref_tt(u);
  double pv[2][3], m[3][3], p[3], v[3], date[3], rate[3], sun[3], gc[3], g[3];
  double gamb, phib, psib, epsa, dpsi, deps, x, y;
  eraMoon98(ERFA_DJ00, tt, pv);
  for (int i = 0; i < 3; ++i) {
    p[i] = pv[0][i] * ERFA_DAU / 1000;
    v[i] = pv[1][i] * ERFA_DAU / 1000 / REF_DAY;
  }
  eraPfw06(ERFA_DJ00, tt, &gamb, &phib, &psib, &epsa);
  eraNut00b(ERFA_DJ00, tt, &dpsi, &deps);
  eraFw2m(gamb, phib, psib + dpsi, epsa + deps, m);
  eraBpn2xy(m, &x, &y);
  const double gst = eraEra00(REF_UNIX_JD, u / REF_DAY) - eraEors(m, eraS06(ERFA_DJ00, tt, x, y));
  eraRxp(m, p, date);
  eraRxp(m, v, rate);
  const double c = cos(gst), s = sin(gst);
  const double earth[3] = {c * date[0] + s * date[1], c * date[1] - s * date[0], date[2]};
  double rr[2];
  for (int k = 0; k < 2; ++k) {
    const ref_site site = ref_site_of(lat[k], lon[k]);
    const double el = ref_elevation(earth, &site), az = ref_azimuth(earth, &site);
    double rho[3];
    for (int i = 0; i < 3; ++i) rho[i] = earth[i] - site.x[i];
    rr[k] = ref_range_rate(date, rate, gst, &site);
    double ra, dec;
    eraC2s(rho, &ra, &dec);
    const double pa = eraHd2pa(site.lon - ra, dec, site.lat) * ERFA_DR2D;
    const double pol = pa > 90 ? pa - 180 : pa < -90 ? pa + 180 : pa;
    printf("%-10s az %6.1f el %5.1f distance %8.0f km rate %+7.1f m/s echo %+8.0f Hz pol %+5.1f\n",
           argv[k + 1], az, el, eraPm(rho), rr[k], -2 * freq * rr[k] / ERFA_CMPS, pol);
  }
  printf("Doppler A to B %+.0f Hz, B to A %+.0f Hz\n", -freq * (rr[0] + rr[1]) / ERFA_CMPS,
         -freq * (rr[0] + rr[1]) / ERFA_CMPS);
  ref_sun(tt, sun);
  eraS2c(266.4 * ERFA_DD2R, -29.0 * ERFA_DD2R, gc);
  eraTrxp(m, date, g);
  double ra, dec;
  eraC2s(date, &ra, &dec);
  printf("RA %.3f Dec %+.3f distance %.0f km loss %.2f dB Sun %.1f galactic centre %.1f\n",
         eraAnp(ra) * ERFA_DR2D, dec * ERFA_DR2D, eraPm(date), ref_loss_db(eraPm(date)),
         eraSepp(g, sun) * ERFA_DR2D, eraSepp(g, gc) * ERFA_DR2D);
  return 0;
}
