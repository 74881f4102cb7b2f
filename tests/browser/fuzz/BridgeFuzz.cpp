// Feeds arbitrary text to both doors of the online page: as a page script's
// bridge message (parsed, then handled by the calendar functions and by a
// function that echoes its arguments) and as a message on Chromium's pipe.
// Nothing may throw, and every answer must be a well-formed delivery: a
// CallCppFunctionCb with [the call's id, result] that reads back as JSON.
#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Utf8.h"
#include "browser/CalendarBridge.h"
#include "browser/DevToolsPipe.h"
#include "browser/JsonField.h"
#include "browser/ScriptBridge.h"
#include "net/JsonRead.h"

namespace {

// Whether every text in `v` is valid UTF-8. Texts from Chromium always are;
// the fuzzer's may not be, and the writer replaces what is not.
bool TextsAreUtf8(const Json::Value& v) {
  if (v.isString()) {
    const char* begin = nullptr;
    const char* end = nullptr;
    return v.getString(&begin, &end) && vr::IsValidUtf8(std::string_view(begin, end - begin));
  }
  if (v.isArray() || v.isObject()) {
    for (const Json::Value& item : v)
      if (!TextsAreUtf8(item)) return false;
    if (v.isObject())
      for (const std::string& name : v.getMemberNames())
        if (!vr::IsValidUtf8(name)) return false;
  }
  return true;
}

void CheckAnswer(const std::string& name, const Json::Value& list, const Json::Value& call) {
  if (name != "CallCppFunctionCb" || !list.isArray() || list.size() != 2) __builtin_trap();
  const std::optional<int> sentId = vr::IntValue(call[call.size() - 1]);
  if (!sentId || vr::IntValue(list[0]) != sentId) __builtin_trap();
  // The expression the page evaluates: its two arguments read back as JSON.
  const std::string expression = vr::BridgeDelivery(name, list);
  const std::string head = "window.__vesko_receive(";
  if (expression.compare(0, head.size(), head) != 0 || expression.back() != ')') __builtin_trap();
  const std::string args = expression.substr(head.size(), expression.size() - head.size() - 1);
  Json::Value read;
  if (!vr::ReadJson("[" + args + "]", &read, 1000) || read.size() != 2) __builtin_trap();
  if (TextsAreUtf8(list) && read[1] != list) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static vr::ScriptBridge* bridge = [] {
    auto* b = new vr::ScriptBridge();
    vr::RegisterCalendarFunctions(*b, [] { return false; });
    b->SetCallFunction("echo",
                       [](const Json::Value& args) -> std::optional<Json::Value> { return args; });
    return b;
  }();
  std::string name;
  Json::Value list;
  if (vr::ParseBridgeMessage(text, &name, &list)) {
    int answers = 0;
    bridge->OnMessage(name, list, [&](const std::string& n, const Json::Value& l) {
      ++answers;
      CheckAnswer(n, l, list);
    });
    // A call with a callback and a usable id is always answered, once.
    const bool answerable = name == "vesko_call_cb" && list.size() >= 2 && list[0].isString() &&
                            vr::IntValue(list[list.size() - 1]).has_value();
    if (answers != (answerable ? 1 : 0)) __builtin_trap();
  }
  vr::DevToolsMessage message;
  if (vr::ReadDevToolsMessage(text, &message)) {
    if (!message.params.isNull() && !message.params.isObject()) __builtin_trap();
    vr::TextField(message.params, "name");
    vr::IntField(vr::Field(message.params, "frame"), "sessionId");
  }
  return 0;
}
