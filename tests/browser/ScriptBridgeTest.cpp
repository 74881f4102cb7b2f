#include "browser/ScriptBridge.h"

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

TEST(ScriptBridgeTest, Delivery_NonAscii_EscapedInsideTheExpression) {
  EXPECT_EQ(BridgeDelivery("CallJsFunction", List({"f", "\xe2\x80\xa8"})),
            "window.__vesko_receive(\"CallJsFunction\",[\"f\",\"\\u2028\"])");
}

}  // namespace
}  // namespace vr
