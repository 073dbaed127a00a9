#include "sky/healpix.h"

#include <ios>

// The set-up and the end of the standard streams in HEALPix's own translation units, renamed
// to these in the build's copy of its archive: nothing to do before main, nor at exit.
extern "C" void lunaplan_healpix_streams_init(void*) {}
extern "C" void lunaplan_healpix_streams_end(void*) {}

namespace lunaplan::sky {

T_Healpix_Base<int> ringBase(int nside) {
  // Set up once, at the first use, and flushed and ended at exit like any static.
  static const std::ios_base::Init streams;
  return T_Healpix_Base<int>(nside, RING, SET_NSIDE);
}

}  // namespace lunaplan::sky
