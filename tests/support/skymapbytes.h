// Sky map files made in a test: a small map laid out as data/skymap.bin is, with its check
// sum, and the real map from the sources (its bytes, the map, and the map as the program
// loads it, for a program run by a test).
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/skymapfile.h"
#include "sky/skymap.h"

namespace lunaplan::test {

struct SkyMapContents {
  std::uint32_t nside = 1;
  std::vector<double> knots{0.0, 10.0};  // ln f
  // Per function (S, C_0, C_1, C_2) and interval: a0 a1 a2 a3. Default: S = 0, C_k = 1.
  std::vector<double> coefficients{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::vector<float> pixels;  // [pixel][3]; empty: pixel i holds i, 0, 0
  std::vector<double> beams;
  std::uint32_t latitudes = 0, longitudes = 0;
  std::vector<float> band;  // [beam][latitude][longitude][3]
  std::string text = "test sky map";
};

class ByteWriter {
 public:
  void u32(std::uint32_t v) { put(v, 4); }
  void f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put(bits, 8);
  }
  void f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put(bits, 4);
  }
  void put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  std::string out;
};

// The bytes of the map, closed by their check sum.
inline std::string skyMapBytes(const SkyMapContents& c) {
  ByteWriter w;
  w.out = std::string(sky::kSkyMapMagic);
  w.u32(sky::kSkyMapVersion);
  w.u32(static_cast<std::uint32_t>(c.text.size()));
  w.out += c.text;
  w.u32(c.nside);
  w.u32(3);
  w.u32(static_cast<std::uint32_t>(c.knots.size()));
  w.u32(static_cast<std::uint32_t>(c.beams.size()));
  w.u32(c.latitudes);
  w.u32(c.longitudes);
  for (double v : {-5.0, 1.0, 0.0, 1.0}) w.f64(v);
  for (double v : c.knots) w.f64(v);
  for (double v : c.coefficients) w.f64(v);
  for (double v : c.beams) w.f64(v);
  const std::size_t pixels = 12u * c.nside * c.nside;
  if (c.pixels.empty()) {
    for (std::size_t i = 0; i < pixels; ++i) {
      w.f32(static_cast<float>(i));
      w.f32(0);
      w.f32(0);
    }
  } else {
    for (float v : c.pixels) w.f32(v);
  }
  for (float v : c.band) w.f32(v);
  w.put(sky::skyMapCheckSum(w.out), 8);
  return w.out;
}

// The map shipped with the sources.
inline std::string shippedSkyMapBytes() {
  std::ifstream in(std::string(LUNAPLAN_SOURCE_DIR) + "/data/skymap.bin", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The same map, read once.
inline const sky::SkyMap& shippedSkyMap() {
  static const sky::SkyMap map = *sky::parseSkyMap(shippedSkyMapBytes()).map;
  return map;
}

inline SkyMapLoad shippedSkyMapLoad() {
  return loadSkyMap(std::string(LUNAPLAN_SOURCE_DIR) + "/data/skymap.bin");
}

}  // namespace lunaplan::test
