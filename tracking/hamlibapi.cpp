#include "tracking/hamlibapi.h"

#include <dlfcn.h>

namespace lunaplan::tracking {

const char* const kHamlibLibrary = LUNAPLAN_HAMLIB_LIBRARY;
const char* const kHamlibPackage = LUNAPLAN_HAMLIB_PACKAGE;

namespace {

// Looks up one function; false, with the reason in `error`, when the library lacks it.
template <class Function>
bool find(void* library, const char* name, Function& function, std::string& error) {
  dlerror();
  void* symbol = dlsym(library, name);
  if (!symbol) {
    const char* why = dlerror();
    error = why ? why : std::string("no function ") + name;
    return false;
  }
  function = reinterpret_cast<Function>(symbol);
  return true;
}

}  // namespace

HamlibLoad loadHamlib(const std::string& library) {
  HamlibLoad load;
  // The library is never unloaded: Hamlib may leave threads or handlers of its own behind,
  // and the process ends soon after the devices are closed.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    load.error = why ? why : "cannot load " + library;
    return load;
  }
  HamlibApi api;
  std::string& e = load.error;
  bool found =
      find(handle, "rig_set_debug", api.setDebug, e) &&
      find(handle, "rigerror2", api.errorText, e) && find(handle, "rot_init", api.rotInit, e) &&
      find(handle, "rot_token_lookup", api.rotTokenLookup, e) &&
      find(handle, "rot_set_conf", api.rotSetConf, e) && find(handle, "rot_open", api.rotOpen, e) &&
      find(handle, "rot_close", api.rotClose, e) &&
      find(handle, "rot_cleanup", api.rotCleanup, e) &&
      find(handle, "rot_set_position", api.rotSetPosition, e) &&
      find(handle, "rig_init", api.rigInit, e) &&
      find(handle, "rig_token_lookup", api.rigTokenLookup, e) &&
      find(handle, "rig_set_conf", api.rigSetConf, e) && find(handle, "rig_open", api.rigOpen, e) &&
      find(handle, "rig_close", api.rigClose, e) &&
      find(handle, "rig_cleanup", api.rigCleanup, e) &&
      find(handle, "rig_set_split_vfo", api.rigSetSplitVfo, e) &&
      find(handle, "rig_set_freq", api.rigSetFreq, e) &&
      find(handle, "rig_set_split_freq", api.rigSetSplitFreq, e);
  if (found) load.api = api;
  return load;
}

}  // namespace lunaplan::tracking
