// Hamlib's functions as the tracking devices call them, looked up in Hamlib's shared library
// when track starts. No other run of the program loads Hamlib, nor the many libraries it
// brings with it and their start-up.
#pragma once

#include <hamlib/rig.h>
#include <hamlib/rotator.h>

#include <optional>
#include <string>

namespace lunaplan::tracking {

struct HamlibApi {
  decltype(&::rig_set_debug) setDebug = nullptr;
  decltype(&::rigerror2) errorText = nullptr;

  decltype(&::rot_init) rotInit = nullptr;
  decltype(&::rot_token_lookup) rotTokenLookup = nullptr;
  decltype(&::rot_set_conf) rotSetConf = nullptr;
  decltype(&::rot_open) rotOpen = nullptr;
  decltype(&::rot_close) rotClose = nullptr;
  decltype(&::rot_cleanup) rotCleanup = nullptr;
  decltype(&::rot_set_position) rotSetPosition = nullptr;

  decltype(&::rig_init) rigInit = nullptr;
  decltype(&::rig_token_lookup) rigTokenLookup = nullptr;
  decltype(&::rig_set_conf) rigSetConf = nullptr;
  decltype(&::rig_open) rigOpen = nullptr;
  decltype(&::rig_close) rigClose = nullptr;
  decltype(&::rig_cleanup) rigCleanup = nullptr;
  decltype(&::rig_set_split_vfo) rigSetSplitVfo = nullptr;
  decltype(&::rig_set_freq) rigSetFreq = nullptr;
  decltype(&::rig_set_split_freq) rigSetSplitFreq = nullptr;
};

// The name the library is loaded under: the soname of the Hamlib the program was built with
// ("libhamlib.so.4").
extern const char* const kHamlibLibrary;
// The package that holds it where the program was built ("libhamlib4").
extern const char* const kHamlibPackage;

struct HamlibLoad {
  std::optional<HamlibApi> api;
  std::string error;  // why it could not be loaded, in one line; empty when loaded
};

// Loads the library (a soname, searched as the dynamic linker searches, or a path) and looks
// up every function of the API. The library stays loaded for the rest of the process.
HamlibLoad loadHamlib(const std::string& library);

}  // namespace lunaplan::tracking
