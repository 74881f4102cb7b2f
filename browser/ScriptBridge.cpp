#include "browser/ScriptBridge.h"

#include <json/writer.h>

#include <exception>
#include <memory>
#include <string>

#include "browser/JsonField.h"
#include "net/JsonRead.h"

namespace vr {

const std::string& BridgeScript() {
  static const std::string script = R"JS((function () {
  if (window.vesko_call) return;
  var registered = {};
  var pending = {};
  var nextId = 0;
  var MAX_TEXT = @MAX_TEXT@, MAX_DEPTH = @MAX_DEPTH@;
  function tooDeep(v, depth) {
    if (v === null || typeof v !== 'object') return false;
    if (depth > MAX_DEPTH) return true;
    for (var k in v)
      if (Object.prototype.hasOwnProperty.call(v, k) && tooDeep(v[k], depth + 1)) return true;
    return false;
  }
  // The text to send, or an Error saying why there is none. The binding is
  // looked up at each call: it may be installed after this script has run.
  function encode(msg, list) {
    try {
      if (tooDeep(list, 2)) return new Error('arguments nested too deeply');
      var text = JSON.stringify({ msg: msg, list: list });
      if (text.length > MAX_TEXT) return new Error('arguments too long');
      return text;
    } catch (e) {
      return new Error('arguments cannot be sent: ' + e.message);
    }
  }
  window.vesko_register = function (name, fn) {
    if (arguments.length !== 2 || typeof name !== 'string' || typeof fn !== 'function') return undefined;
    registered[name] = fn;
    return true;
  };
  window.vesko_call = function (name) {
    if (arguments.length < 1 || typeof name !== 'string') return undefined;
    var args = Array.prototype.slice.call(arguments);
    var last = args[args.length - 1];
    if (typeof last === 'function') {
      var id = nextId++;
      var list = args.slice(0, -1);
      list.push(null);
      list.push(id);
      var text = encode('vesko_call_cb', list);
      if (typeof text !== 'string') {
        var why = text.message;
        Promise.resolve().then(function () { last({ error: why }); });
        return undefined;
      }
      pending[id] = last;
      window.__vesko_bridge(text);
      return undefined;
    }
    var plain = encode('vesko_call', args);
    if (typeof plain === 'string') window.__vesko_bridge(plain);
    return null;
  };
  Object.defineProperty(window, '__vesko_receive', { value: function (msg, list) {
    if (msg === 'CallCppFunctionCb') {
      var fn = pending[list[0]];
      delete pending[list[0]];
      if (fn) fn.apply(null, list.slice(1));
    } else if (msg === 'CallJsFunction') {
      var f = registered[list[0]];
      if (f) f.apply(null, list.slice(1));
    }
  } });
})();)JS";
  static const std::string filled = [] {
    std::string s = script;
    const auto put = [&s](const std::string& mark, const std::string& value) {
      s.replace(s.find(mark), mark.size(), value);
    };
    put("@MAX_TEXT@", std::to_string(kBridgeMaxPayload));
    // The message object and its list take two levels of the limit.
    put("@MAX_DEPTH@", std::to_string(kBridgeMaxDepth - 2));
    return s;
  }();
  return filled;
}

bool ParseBridgeMessage(const std::string& payload, std::string* name, Json::Value* list) {
  // A page's script writes this text: any nesting it likes must not end the
  // program (jsoncpp throws past its stack limit).
  Json::Value message;
  if (payload.size() > kBridgeMaxPayload || !ReadJson(payload, &message, kBridgeMaxDepth))
    return false;
  if (!message.isObject() || !message["msg"].isString() || !message["list"].isArray()) return false;
  *name = message["msg"].asString();
  *list = message["list"];
  return true;
}

std::string BridgeDelivery(const std::string& name, const Json::Value& list) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  // JSON is a script expression; non-ASCII stays escaped so that U+2028 and
  // friends cannot end the expression early in older engines.
  builder["emitUTF8"] = false;
  return "window.__vesko_receive(" + Json::writeString(builder, Json::Value(name)) + "," +
         Json::writeString(builder, list) + ")";
}

Json::Value BridgeError(const std::string& text) {
  Json::Value error(Json::objectValue);
  error["error"] = text;
  return error;
}

Json::Value ScriptBridge::Answer(int id, const Json::Value& result) {
  Json::Value list(Json::arrayValue);
  list.append(id);
  list.append(result);
  return list;
}

void ScriptBridge::OnMessage(const std::string& name, const Json::Value& list,
                             const Sender& send) const {
  if (!list.isArray() || list.empty() || !list[0].isString()) return;
  const std::string function = list[0].asString();
  Json::Value args(Json::arrayValue);
  for (Json::ArrayIndex i = 1; i < list.size(); ++i) args.append(list[i]);
  if (name == "vesko_call") {
    auto it = callFunctionTable_.find(function);
    if (it == callFunctionTable_.end()) return;
    try {
      it->second(args);
    } catch (const std::exception&) {
      // Nobody waits for an answer; the call simply had no effect.
    }
    return;
  }
  if (name != "vesko_call_cb" || args.empty()) return;
  // [args..., null, id]: the id last, the null in the callback's place before it.
  const std::optional<int> id = IntValue(args[args.size() - 1]);
  if (!id) return;
  Json::Value removed;
  args.removeIndex(args.size() - 1, &removed);
  if (!args.empty() && args[args.size() - 1].isNull()) args.removeIndex(args.size() - 1, &removed);
  if (auto it = callFunctionTable_.find(function); it != callFunctionTable_.end()) {
    std::optional<Json::Value> result;
    try {
      result = it->second(args);
    } catch (const std::exception&) {
      // A function that read an argument as what it is not: the page hears
      // of it and the program goes on.
      result = BridgeError(function + ": the call failed");
    }
    if (result) send("CallCppFunctionCb", Answer(*id, *result));
  } else if (auto cb = callbackFunctionTable_.find(function); cb != callbackFunctionTable_.end()) {
    cb->second(*id, args);
  } else {
    // The name is not echoed: it is the page's text, of any length and bytes.
    send("CallCppFunctionCb", Answer(*id, BridgeError("no such function")));
  }
}

}  // namespace vr
