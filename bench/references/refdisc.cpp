// HEALPix's pixel arithmetic for the C references (Debian's C++ library, as LUNAPLAN uses it,
// since the C library has no disc query): the pixels whose centres lie within a disc, as
// ranges of RING indices, and the centre of a pixel.
#include "refdisc.h"

#include <healpix_base.h>
#include <pointing.h>

extern "C" int ref_disc(int nside, const double v[3], double radius, int* ranges, int max) {
  static rangeset<int> disc;  // kept from call to call: its storage is reused
  const T_Healpix_Base<int> base(nside, RING, SET_NSIDE);
  base.query_disc(pointing(vec3(v[0], v[1], v[2])), radius, disc);
  int n = 0;
  for (std::size_t r = 0; r < disc.nranges() && n < max; ++r, ++n) {
    ranges[2 * n] = disc.ivbegin(r);
    ranges[2 * n + 1] = disc.ivend(r);
  }
  return n;
}

extern "C" void ref_centre(int nside, int pixel, double v[3]) {
  const T_Healpix_Base<int> base(nside, RING, SET_NSIDE);
  const vec3 c = base.pix2vec(pixel);
  v[0] = c.x;
  v[1] = c.y;
  v[2] = c.z;
}
