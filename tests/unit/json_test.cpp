#include "commands/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "console/cp437.h"

namespace lunaplan {
namespace {

TEST(Json, ObjectsKeepTheirOrderAndReadBack) {
  JsonObject inner;
  inner.number("az", 123.456, 1).number("el", -0.04, 1).null("doppler");
  JsonObject o;
  o.text("call", "QX1AAA")
      .whole("minutes", 95)
      .number("loss", std::optional<double>(), 2)
      .number("dist", 384400.4, 0)
      .raw("station", inner.str());
  EXPECT_EQ(o.str(),
            "{\"call\": \"QX1AAA\", \"minutes\": 95, \"loss\": null, \"dist\": 384400, "
            "\"station\": {\"az\": 123.5, \"el\": 0.0, \"doppler\": null}}");
  nlohmann::json j = nlohmann::json::parse(o.str());
  EXPECT_EQ(j["call"], "QX1AAA");
  EXPECT_TRUE(j["minutes"].is_number_integer());
  EXPECT_TRUE(j["loss"].is_null());
  EXPECT_DOUBLE_EQ(j["station"]["az"].get<double>(), 123.5);
}

TEST(Json, TextsOfTheBookAreEscapedUtf8) {
  // Quotes, backslashes, a control character and code page 437 bytes (176 shade, 248 degree).
  const std::string notes = "say \"hi\" \\ now\x7f\t\xb0\xf8";
  nlohmann::json j = nlohmann::json::parse("[" + jsonString(notes) + "]");
  EXPECT_EQ(j[0].get<std::string>(), "say \"hi\" \\ now\u2302\u25cb\u2591\u00b0");
  EXPECT_EQ(jsonString(""), "\"\"");
  // Every byte, control codes included, is its glyph: no raw control character reaches the
  // JSON text, which a strict reader takes.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string quoted = jsonString(all);
  for (unsigned char c : quoted) EXPECT_GE(c, 0x20);
  EXPECT_EQ(nlohmann::json::parse(quoted).get<std::string>(), cp437ToUtf8(all));
}

TEST(Json, NumbersAreJsonNumbersOrNull) {
  EXPECT_EQ(jsonNumber(12.345, 2), "12.35");
  EXPECT_EQ(jsonNumber(-0.0001, 1), "0.0");
  EXPECT_EQ(jsonNumber(-2.5, 0), "-2");  // printf rounds a tie to even
  EXPECT_EQ(jsonNumber(std::nan(""), 1), "null");
  EXPECT_EQ(jsonNumber(std::numeric_limits<double>::infinity(), 1), "null");
  EXPECT_EQ(jsonArray({}), "[]\n");
  nlohmann::json j = nlohmann::json::parse(jsonArray({"{\"a\": 1}", "{\"a\": 2}"}));
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[1]["a"], 2);
}

}  // namespace
}  // namespace lunaplan
