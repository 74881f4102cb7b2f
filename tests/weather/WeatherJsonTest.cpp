/*
 * Checks the JSON helpers that the weather code reads vendor answers with. ParseJsonObject must
 * return an object root or nothing. JsonText and JsonCode must turn any member into a string or an
 * int32 without failing. ReadForecastAnswer must fill a WeatherForecast from a recorded answer, or
 * reset it. A parameter table drives the text and code conversions row by row, and separate tests
 * cover non-object values, rejected bodies, a full recorded forecast, and a failed read.
 */
#include "weather/WeatherJson.h"

#include <gtest/gtest.h>

#include "WeatherTestSupport.h"
#include "tests/support/CaseName.h"

namespace vr {
namespace {

// One row per conversion case: its json is parsed as the root, then member "v" is read with
// JsonText and the root's "code" member with JsonCode.
struct JsonCase {
  const char* name;
  const char* json;  // the root object
  const char* text;  // JsonText of member "v"
  int32_t code;      // JsonCode of the root
};

class JsonAccessors : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonAccessors, Member_Type_TextAndCodeNeverFail) {
  std::optional<Json::Value> root = ParseJsonObject(GetParam().json);
  ASSERT_TRUE(root);
  EXPECT_EQ(JsonText(*root, "v"), GetParam().text);
  EXPECT_EQ(JsonCode(*root), GetParam().code);
}

// Strings and booleans become text, and anything else gives "". Code truncates reals toward zero
// (200.99 gives 200, -7.9 gives -7) and maps true to 1. It gives 0 for values outside int32, such
// as 1e300 or 4294967295, and for strings and objects.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonAccessors,
    ::testing::Values(JsonCase{"absent", R"({})", "", 0},
                      JsonCase{"string", R"({"v":"晴","code":200})", "晴", 200},
                      JsonCase{"bool_true", R"({"v":true,"code":true})", "true", 1},
                      JsonCase{"bool_false", R"({"v":false,"code":false})", "false", 0},
                      JsonCase{"number", R"({"v":25,"code":-3})", "", -3},
                      JsonCase{"real", R"({"v":25.5,"code":200.99})", "", 200},
                      JsonCase{"negative_real", R"({"v":null,"code":-7.9})", "", -7},
                      JsonCase{"huge", R"({"v":[1],"code":1e300})", "", 0},
                      JsonCase{"unsigned_over_int", R"({"v":{},"code":4294967295})", "", 0},
                      JsonCase{"code_string", R"({"v":"","code":"200"})", "", 0},
                      JsonCase{"code_object", R"({"code":{"a":1}})", "", 0}),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

// A non-object receiver gives empty text and code 0 rather than failing.
TEST(WeatherJson, JsonText_OnNonObject_Empty) {
  EXPECT_EQ(JsonText(Json::Value(Json::arrayValue), "v"), "");
  EXPECT_EQ(JsonText(Json::Value("text"), "v"), "");
  EXPECT_EQ(JsonCode(Json::Value(5)), 0);
}

TEST(WeatherJson, ParseJsonObject_BadBodies_Nothing) {
  for (const char* body : {"", "[]", "\"x\"", "5", "{", "{\"a\":1}garbage", "null"})
    EXPECT_FALSE(ParseJsonObject(body)) << body;
  // Two hundred bytes of balanced brackets, one hundred levels deep with an array root, must still
  // yield nothing.
  EXPECT_FALSE(ParseJsonObject(std::string(100, '[') + std::string(100, ']')));
  // A well-formed object whose string alone is kWeatherMaxBody bytes long is refused.
  EXPECT_FALSE(ParseJsonObject("{\"a\":\"" + std::string(kWeatherMaxBody, 'x') + "\"}"));
}

TEST(WeatherJson, ReadForecastAnswer_Recorded_DaysInArrayOrder) {
  WeatherForecast f;
  ASSERT_TRUE(ReadForecastAnswer(test::Fixture("vendor_forecast.json"), f));
  EXPECT_EQ(f.code, 200);
  EXPECT_EQ(f.province, "北京");
  EXPECT_EQ(f.reporttime, "2025-01-28 14:00:00");
  ASSERT_EQ(f.days.size(), 4u);
  const ForecastDay& d = f.days[1];
  EXPECT_EQ(d.date, "2025-01-29");
  EXPECT_EQ(d.week, "3");
  EXPECT_EQ(d.dayweather, "多云");
  EXPECT_EQ(d.nightweather, "阴");
  EXPECT_EQ(d.daywind, "南");
  EXPECT_EQ(d.daypower, "≤3");
  EXPECT_EQ(d.daytemp_float, "4.0");
  EXPECT_EQ(d.nighttemp_float, "-5.0");
}

// A code given as the string "200" fails the read, and the record is reset: code goes to 0 and the
// stale city is cleared.
TEST(WeatherJson, ReadForecastAnswer_Failure_EmptyRecordWithCodeZero) {
  WeatherForecast f;
  f.code = 200;
  f.city = "stale";
  EXPECT_FALSE(ReadForecastAnswer(R"({"code":"200","forecast":{"city":"x"}})", f));
  EXPECT_EQ(f.code, 0);
  EXPECT_EQ(f.city, "");
}

}  // namespace
}  // namespace vr
