/*
 * Drives ScriptBridge through OnMessage with a send callback that records every answer, checking
 * which registered functions run and what goes back, plus the free helpers that parse page and
 * DevTools messages, format deliveries and compute calendar facts. A "vesko_call" list is a
 * function name followed by its arguments and is never answered. A "vesko_call_cb" list ends with
 * a null and then an integer id, which are stripped before the call. Its answer is
 * "CallCppFunctionCb" with [id, result], or [id, {"error": text}] when the call fails.
 */
#include "browser/ScriptBridge.h"

#include "browser/CalendarBridge.h"
#include "browser/DevToolsPipe.h"
#include "browser/PageWatch.h"
#include "ui/core/UIMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vr {
namespace {

// Builds a JSON array from a brace list, so message lists and expected answers can be written
// inline.
Json::Value List(std::initializer_list<Json::Value> values) {
  Json::Value list(Json::arrayValue);
  for (const auto& v : values) list.append(v);
  return list;
}

// One recorded call of the send callback: the delivered name and its argument list.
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
  // The list holds the name, the arguments 2 and 3, a null and the id 4. The function sees only
  // [2, 3], and the answer pairs id 4 with 2 + 3 = 5.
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
  // Each message below is malformed or expects no answer. Only the last one reaches f, and none of
  // them sends anything.
  bridge.OnMessage("vesko_call", List({}), send);                            // no name
  bridge.OnMessage("vesko_call", List({7}), send);                           // name not a string
  bridge.OnMessage("vesko_call_cb", List({"f", "x"}), send);                 // no id last
  // 3e9 is past the int range, so it cannot serve as an id, and the call is dropped without an
  // answer.
  bridge.OnMessage("vesko_call_cb", List({"f", Json::Value(), 3e9}), send);  // id no int
  bridge.OnMessage("other", List({"f"}), send);                              // unknown message
  bridge.OnMessage("vesko_call", List({"g", 1}), send);  // unknown, nobody waits for it
  bridge.OnMessage("vesko_call", List({"f", 1}), send);  // known, no answer expected
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sends, 0);
}

// A call that expects an answer gets one even when no function has that name or the function
// throws. The ids 5 and 6 come back in order, which the loop checks as 5 + i.
TEST(ScriptBridgeTest, CallbackCalls_UnknownOrFailing_AnsweredWithAnError) {
  ScriptBridge bridge;
  // A function that reads its argument as what it is not: jsoncpp throws.
  bridge.SetCallFunction("careless", [](const Json::Value& args) -> std::optional<Json::Value> {
    return args[0].asInt();
  });
  std::vector<Sent> sent;
  const auto send = [&](const std::string& n, const Json::Value& l) { sent.push_back({n, l}); };
  bridge.OnMessage("vesko_call_cb", List({"nobody", Json::Value(), 5}), send);
  // Reading "text" with asInt throws in jsoncpp, and the bridge turns the exception into an error
  // answer instead of letting it escape.
  bridge.OnMessage("vesko_call_cb", List({"careless", "text", Json::Value(), 6}), send);
  // 3e9 also makes asInt throw. The test would fail if the exception left OnMessage, and since no
  // callback is expected nothing is sent.
  bridge.OnMessage("vesko_call", List({"careless", 3e9}), send);  // nobody to tell
  ASSERT_EQ(sent.size(), 2u);
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].name, "CallCppFunctionCb");
    ASSERT_EQ(sent[i].list.size(), 2u);
    EXPECT_EQ(sent[i].list[0], static_cast<int>(5 + i));
    EXPECT_TRUE(sent[i].list[1]["error"].isString());
  }
}

// Only an object with a string "msg" and an array "list" is accepted. The refused texts are an
// empty text, a top-level array, a non-string msg, an object as list, and broken JSON.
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

// The 5000 nested arrays must yield false from ParseBridgeMessage rather than an exception.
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

// The 24 terms come in order starting from 小寒. Times are compared as text: the first 16 characters
// ("YYYY-MM-DD HH:MM") give the minute, and the first 10 give the day.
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
  // Dates that do not exist yield null: 2025 is not a leap year, and year 0 is refused.
  EXPECT_TRUE(DayFacts(2025, 2, 29).isNull());
  EXPECT_TRUE(DayFacts(0, 1, 1).isNull());
  const Json::Value facts = DayFacts(2025, 1, 29);  // 春节 2025
  EXPECT_EQ(facts["lunar"].asString(), "正月初一");
  EXPECT_EQ(facts["zodiac"].asString(), "蛇");
}

// The predicate passed to RegisterCalendarFunctions decides what GetTheme answers; with true it
// answers "dark" in the last test. Every hostile call below must get exactly one error answer that
// carries its own id.
TEST(CalendarBridgeTest, HostileArguments_AnsweredWithAnErrorEach) {
  ScriptBridge bridge;
  RegisterCalendarFunctions(bridge, [] { return false; });
  const Json::Value object(Json::objectValue);
  const Json::Value array(Json::arrayValue);
  // The cases are reals outside int, 2^63 as an unsigned value, a fractional year, a string year,
  // wrong types, too few arguments, impossible dates, no arguments, years out of range for
  // GetSolarTerms, and a 100000-character string.
  const std::vector<Json::Value> calls = {
      List({"GetDayInfo", 3000000000.0, 1, 1}),  // past int: jsoncpp's asInt throws
      List({"GetDayInfo", -1e300, 1, 1}),
      List({"GetDayInfo", Json::Value(Json::UInt64(1) << 63), 1, 1}),
      List({"GetDayInfo", 2025.5, 1, 1}),
      List({"GetDayInfo", "2025", 1, 1}),
      List({"GetDayInfo", object, array, true}),
      List({"GetDayInfo", 2025, 1}),
      List({"GetDayInfo", 2025, 2, 30}),
      List({"GetDayInfo", 2025, 13, 1}),
      List({"GetDayInfo"}),
      List({"GetSolarTerms", 1e10}),
      List({"GetSolarTerms", 0}),
      List({"GetSolarTerms", std::string(100000, 'x')}),
      List({"GetSolarTerms"}),
  };
  int id = 0;
  // Each case is taken by value, so appending the null and the id leaves the table unchanged. Ids
  // count 0, 1, 2…, so a mismatch names the failing case.
  for (Json::Value call : calls) {
    call.append(Json::Value());
    call.append(id);
    std::vector<Sent> sent;
    bridge.OnMessage("vesko_call_cb", call, [&](const std::string& n, const Json::Value& l) {
      sent.push_back({n, l});
    });
    ASSERT_EQ(sent.size(), 1u) << call.toStyledString();
    EXPECT_EQ(sent[0].list[0], id) << call.toStyledString();
    EXPECT_TRUE(sent[0].list[1]["error"].isString()) << call.toStyledString();
    ++id;
  }
  // An integral real within range is a number like any other.
  std::vector<Sent> sent;
  // 2025.0 is accepted as the year 2025.
  bridge.OnMessage("vesko_call_cb", List({"GetDayInfo", 2025.0, 1, 29, Json::Value(), 99}),
                   [&](const std::string& n, const Json::Value& l) {
                     sent.push_back({n, l});
                   });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].list[1]["lunar"].asString(), "正月初一");
}

// m is reused across reads, and fields from an earlier read never survive: the id 4 and the
// sessionId "S" both read as absent later. A member of the wrong type reads as absent. An error
// that is not an object still marks the message failed, with the text "error". Only input that is
// not a JSON object is refused.
TEST(DevToolsMessageTest, MembersOfTheWrongType_ReadAsAbsentWithoutThrowing) {
  DevToolsMessage m;
  ASSERT_TRUE(ReadDevToolsMessage(R"({"id":3,"result":{"a":1},"sessionId":"S"})", &m));
  EXPECT_EQ(m.id, 3);
  EXPECT_FALSE(m.failed);
  EXPECT_EQ(m.result["a"], 1);
  EXPECT_EQ(m.sessionId, "S");
  ASSERT_TRUE(ReadDevToolsMessage(R"({"id":4,"error":{"message":"gone"}})", &m));
  EXPECT_TRUE(m.failed);
  EXPECT_EQ(m.error, "gone");
  ASSERT_TRUE(ReadDevToolsMessage(R"({"id":"4","error":[1]})", &m));
  EXPECT_FALSE(m.id.has_value());
  EXPECT_TRUE(m.failed);
  EXPECT_EQ(m.error, "error");
  ASSERT_TRUE(ReadDevToolsMessage(R"({"id":1e12})", &m));
  EXPECT_FALSE(m.id.has_value());
  ASSERT_TRUE(ReadDevToolsMessage(R"({"method":7,"params":[1],"sessionId":{}})", &m));
  EXPECT_EQ(m.method, "");
  EXPECT_TRUE(m.params.isNull());
  EXPECT_EQ(m.sessionId, "");
  for (const char* bad : {"", "[]", "3", "{broken"}) EXPECT_FALSE(ReadDevToolsMessage(bad, &m));
}

// A notice carries one key: cursor (a CSS cursor name), caret (four numbers) or copy (text). The
// caret's 10.4 reads as x = 10. Refused are a non-string or empty cursor, a caret with three
// items, a huge, negative or string caret value, a non-string copy, and an unknown key.
TEST(PageNoticeTest, Notices_ReadOrRefused) {
  PageNotice n;
  ASSERT_TRUE(ParsePageNotice(R"({"cursor":"pointer"})", &n));
  EXPECT_EQ(n.kind, PageNotice::Kind::kCursor);
  EXPECT_EQ(CursorIdForCss(n.cursor), uicursor::kHand);
  EXPECT_EQ(CursorIdForCss("text"), 32513);
  EXPECT_EQ(CursorIdForCss("url(x.png)"), uicursor::kArrow);
  ASSERT_TRUE(ParsePageNotice(R"({"caret":[10.4,20,1,18]})", &n));
  EXPECT_EQ(n.kind, PageNotice::Kind::kCaret);
  EXPECT_EQ(n.x, 10);
  EXPECT_EQ(n.height, 18);
  ASSERT_TRUE(ParsePageNotice(R"({"copy":"复制"})", &n));
  EXPECT_EQ(n.text, "复制");
  for (const char* bad : {"", "[]", R"({"cursor":7})", R"({"cursor":""})", R"({"caret":[1,2,3]})",
                          R"({"caret":[1e300,0,1,1]})", R"({"caret":[0,0,-1,1]})",
                          R"({"caret":["1",0,1,1]})", R"({"copy":{}})", R"({"other":1})"})
    EXPECT_FALSE(ParsePageNotice(bad, &n)) << bad;
}

// GetSolarTerms answers with the year's 24-term array, and GetTheme, with the predicate true,
// answers "dark".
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
