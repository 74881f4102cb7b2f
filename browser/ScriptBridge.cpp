#include "browser/ScriptBridge.h"

#include <json/writer.h>

#include <memory>

#include "net/JsonRead.h"

namespace vr {

const std::string& BridgeScript() {
  static const std::string script = R"JS((function () {
  if (window.vesko_call) return;
  var registered = {};
  var pending = {};
  var nextId = 0;
  // The binding is looked up at each call: it may be installed after this
  // script has run.
  function send(msg, list) { window.__vesko_bridge(JSON.stringify({ msg: msg, list: list })); }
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
      pending[id] = last;
      var list = args.slice(0, -1);
      list.push(null);
      list.push(id);
      send('vesko_call_cb', list);
      return undefined;
    }
    send('vesko_call', args);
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
  return script;
}

bool ParseBridgeMessage(const std::string& payload, std::string* name, Json::Value* list) {
  // A page's script writes this text: any nesting it likes must not end the
  // program (jsoncpp throws past its stack limit).
  Json::Value message;
  if (!ReadJson(payload, &message, 64)) return false;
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
    if (it != callFunctionTable_.end()) it->second(args);
    return;
  }
  if (name != "vesko_call_cb" || args.empty() || !args[args.size() - 1].isInt()) return;
  // [args..., null, id]: the id last, the null in the callback's place before it.
  const int id = args[args.size() - 1].asInt();
  Json::Value removed;
  args.removeIndex(args.size() - 1, &removed);
  if (!args.empty() && args[args.size() - 1].isNull()) args.removeIndex(args.size() - 1, &removed);
  if (auto it = callFunctionTable_.find(function); it != callFunctionTable_.end()) {
    if (std::optional<Json::Value> result = it->second(args))
      send("CallCppFunctionCb", Answer(id, *result));
  } else if (auto cb = callbackFunctionTable_.find(function); cb != callbackFunctionTable_.end()) {
    cb->second(id, args);
  }
}

}  // namespace vr
