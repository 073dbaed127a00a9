/*
 * Gets the sky map from the environment's own loader, or the default one where none is set, and
 * makes sky conditions from it with the command line's beam and receiver; the "required" functions
 * turn a missing result into a thrown CommandError.
 */
#include "commands/commandsky.h"

#include "commands/errors.h"
#include "numbers/fixedtext.h"

namespace lunaplan {

SkyMapLoad environmentSkyMap(const CommandEnv& env) {
  return env.skyMap ? env.skyMap() : loadSkyMap();
}

sky::SkyMap requiredSkyMap(const CommandEnv& env) {
  SkyMapLoad load = environmentSkyMap(env);
  if (!load.map) throw dataError(load.error);
  // The check above makes sure that the map holds a value; it is moved out since load ends here.
  return std::move(*load.map);
}

std::optional<sky::SkyConditions> commandSky(const sky::SkyMap& map, double freqMhz,
                                             const CommandLine& cl) {
  return sky::SkyConditions::make(map, freqMhz, cl.beamDeg,
                                  cl.receiverK.value_or(sky::kDefaultReceiverK));
}

sky::SkyConditions requiredSky(const sky::SkyMap& map, double freqMhz, const CommandLine& cl,
                               const char* why) {
  std::optional<sky::SkyConditions> sky = commandSky(map, freqMhz, cl);
  if (!sky) {
    // Quotes the user's own text when --freq was given, otherwise the number in whole MHz.
    const std::string given = cl.freq ? "--freq " + cl.freq->text : fixedText(freqMhz, 0) + " MHz";
    throw usageError(given + " is outside the sky map's " + fixedText(map.lowestMhz(), 0) + " to " +
                     fixedText(map.highestMhz(), 0) + " MHz, which " + why + " needs");
  }
  return *sky;
}

}  // namespace lunaplan
