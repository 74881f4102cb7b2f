#include "browser/ScriptBridge.h"

#include "browser/CalendarBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vr {
namespace {

Json::Value List(std::initializer_list<Json::Value> values) {
  Json::Value list(Json::arrayValue);
  for (const auto& v : values) list.append(v);
  return list;
}

struct Sent {
  std::string name;
  Json::Value list;
};

TEST(ScriptBridgeTest, CallWithCallback_KnownFunction_AnswersWithIdAndResult) {
  ScriptBridge bridge;
  Json::Value seen;
  bridge.SetCallFunction("add", [&](const Json::Value& args) -> std::optional<Json::Value> {
    seen = args;
    return args[0].asInt() + args[1].asInt();
  });
  std::vector<Sent> sent;
  bridge.OnMessage("vesko_call_cb", List({"add", 2, 3, Json::Value(), 4}),
                   [&](const std::string& n, const Json::Value& l) {
                     sent.push_back({n, l});
                   });
  EXPECT_EQ(seen, List({2, 3}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "CallCppFunctionCb");
  EXPECT_EQ(sent[0].list, List({4, 5}));
}

TEST(ScriptBridgeTest, Messages_BadOrUnknown_NothingCalledNothingSent) {
  ScriptBridge bridge;
  int calls = 0;
  bridge.SetCallFunction("f", [&](const Json::Value&) -> std::optional<Json::Value> {
    ++calls;
    return 1;
  });
  int sends = 0;
  const auto send = [&](const std::string&, const Json::Value&) { ++sends; };
  bridge.OnMessage("vesko_call", List({}), send);                          // no name
  bridge.OnMessage("vesko_call", List({7}), send);                         // name not a string
  bridge.OnMessage("vesko_call_cb", List({"f", "x"}), send);               // no id last
  bridge.OnMessage("other", List({"f"}), send);                            // unknown message
  bridge.OnMessage("vesko_call_cb", List({"g", Json::Value(), 0}), send);  // unknown function
  bridge.OnMessage("vesko_call", List({"f", 1}), send);  // known, no answer expected
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sends, 0);
}

TEST(ScriptBridgeTest, Payload_ParsedOrRefused) {
  std::string name;
  Json::Value list;
  EXPECT_TRUE(ParseBridgeMessage(R"({"msg":"vesko_call","list":["a",1]})", &name, &list));
  EXPECT_EQ(name, "vesko_call");
  EXPECT_EQ(list, List({"a", 1}));
  for (const char* bad :
       {"", "[]", "{\"msg\":1,\"list\":[]}", "{\"msg\":\"x\",\"list\":{}}", "{broken"})
    EXPECT_FALSE(ParseBridgeMessage(bad, &name, &list)) << bad;
}

TEST(ScriptBridgeTest, PageSendsDeepNesting_Parse_RefusedWithoutThrowing) {
  // A page's script chooses this text; jsoncpp throws past its stack limit.
  const std::string deep =
      R"({"msg":"vesko_call","list":[)" + std::string(5000, '[') + std::string(5000, ']') + "]}";
  std::string name;
  Json::Value list;
  EXPECT_FALSE(ParseBridgeMessage(deep, &name, &list));
}

TEST(ScriptBridgeTest, Delivery_NonAscii_EscapedInsideTheExpression) {
  EXPECT_EQ(BridgeDelivery("CallJsFunction", List({"f", "\xe2\x80\xa8"})),
            "window.__vesko_receive(\"CallJsFunction\",[\"f\",\"\\u2028\"])");
}

TEST(CalendarBridgeTest, SolarTerms_Year2025_PublishedMoments) {
  const Json::Value terms = SolarTermsOfYear(2025);
  ASSERT_EQ(terms.size(), 24u);
  // Published Beijing times (to the minute) of two terms of 2025; the last is 冬至.
  EXPECT_EQ(terms[0]["name"].asString(), "小寒");
  EXPECT_EQ(terms[0]["time"].asString().substr(0, 16), "2025-01-05 10:32");
  EXPECT_EQ(terms[2]["name"].asString(), "立春");
  EXPECT_EQ(terms[2]["time"].asString().substr(0, 16), "2025-02-03 22:10");
  EXPECT_EQ(terms[23]["name"].asString(), "冬至");
  EXPECT_EQ(terms[23]["time"].asString().substr(0, 10), "2025-12-21");
}

TEST(CalendarBridgeTest, DayFacts_BadDate_NullAndGoodDateHasLunarDate) {
  EXPECT_TRUE(DayFacts(2025, 2, 29).isNull());
  EXPECT_TRUE(DayFacts(0, 1, 1).isNull());
  const Json::Value facts = DayFacts(2025, 1, 29);  // 春节 2025
  EXPECT_EQ(facts["lunar"].asString(), "正月初一");
  EXPECT_EQ(facts["zodiac"].asString(), "蛇");
}

TEST(CalendarBridgeTest, Bridge_GetSolarTermsWithCallback_AnswersTheYear) {
  ScriptBridge bridge;
  RegisterCalendarFunctions(bridge, [] { return true; });
  std::vector<Sent> sent;
  const auto send = [&](const std::string& n, const Json::Value& l) { sent.push_back({n, l}); };
  bridge.OnMessage("vesko_call_cb", List({"GetSolarTerms", 2025, Json::Value(), 0}), send);
  bridge.OnMessage("vesko_call_cb", List({"GetTheme", Json::Value(), 1}), send);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].list[1].size(), 24u);
  EXPECT_EQ(sent[1].list, List({1, "dark"}));
}

}  // namespace
}  // namespace vr
