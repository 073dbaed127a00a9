// HEALPix's pixel geometry, included without the start-up work of <iostream>.
//
// HEALPix's headers include <iostream> for the stream operators of their types, which this
// program never uses. With GCC 12's library every translation unit that includes <iostream>
// holds a static object that sets up the standard streams, and with them the classic locale,
// before main: about a fifth of a millisecond at every start of either executable, the
// full-screen book's and --version's included. <istream> and <ostream> declare all that those
// headers use. HEALPix's own translation units are linked from a copy of its archive whose
// set-up of the streams is left to ringBase() (CMakeLists.txt), and ringBase() sets them up
// before HEALPix's first use, since HEALPix writes its failures to std::cerr.
#pragma once

#include <istream>
#include <ostream>

#ifndef _GLIBCXX_IOSTREAM
#define _GLIBCXX_IOSTREAM 1
#define LUNAPLAN_IOSTREAM_HELD_BACK 1
#endif
#include <healpix_base.h>
#include <pointing.h>
#ifdef LUNAPLAN_IOSTREAM_HELD_BACK
#undef _GLIBCXX_IOSTREAM
#undef LUNAPLAN_IOSTREAM_HELD_BACK
#endif

namespace lunaplan::sky {

// The pixels of a map of nside in RING order, the standard streams set up first.
T_Healpix_Base<int> ringBase(int nside);

}  // namespace lunaplan::sky
