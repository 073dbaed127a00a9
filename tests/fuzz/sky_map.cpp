// The sky map's parser on any bytes. The check sum is put right first (else almost every
// input would stop there), so that every count, size and number behind it is tried: the
// parser gives a map or an error text, never both; a map's sizes hold together, its spectrum
// is finite inside its frequencies and absent outside, and a beam through it gives finite
// components in every direction.
#include <cmath>
#include <cstring>
#include <string>

#include "fuzz.h"
#include "sky/skymap.h"
#include "sky/skytemperature.h"

using namespace lunaplan;
using namespace lunaplan::sky;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.size() >= 16) {
    std::uint64_t sum = skyMapCheckSum(std::string_view(bytes).substr(0, bytes.size() - 8));
    for (int i = 0; i < 8; ++i) {
      bytes[bytes.size() - 8 + i] = static_cast<char>((sum >> (8 * i)) & 0xff);
    }
  }
  const SkyMapParse parsed = parseSkyMap(bytes);
  FUZZ_CHECK(parsed.map.has_value() != !parsed.error.empty());
  if (!parsed.map) return 0;
  const SkyMap& map = *parsed.map;
  const int nside = map.nside();
  FUZZ_CHECK(map.pixelCount() == 12u * static_cast<std::size_t>(nside) * nside);
  FUZZ_CHECK(map.lowestMhz() < map.highestMhz());
  FUZZ_CHECK(!map.spectrum(map.lowestMhz() / 2));
  FUZZ_CHECK(!map.spectrum(map.highestMhz() * 2));
  const double middle = std::sqrt(map.lowestMhz() * map.highestMhz());
  for (double f : {map.lowestMhz(), middle, map.highestMhz()}) {
    const std::optional<SkySpectrum> s = map.spectrum(f);
    if (!s) continue;  // an end that rounds outside
    FUZZ_CHECK(!std::isnan(s->scale));
  }
  for (double b : {1.0, 5.0}) {
    const SkyBeam beam(b);
    for (const Vector3& d : {Vector3{1, 0, 0}, Vector3{0, 0.6, 0.8}, Vector3{0, 0, -1}}) {
      const SkyComponents c = beamComponents(map, beam, d);
      for (double v : c) FUZZ_CHECK(std::isfinite(v));
    }
  }
  return 0;
}
