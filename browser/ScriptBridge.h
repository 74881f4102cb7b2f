#pragma once
#include <json/value.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vr {

// The one binding the page's bridge talks through; it takes one string, the
// JSON text {"msg": name, "list": [...]}.
inline constexpr const char* kBridgeBinding = "__vesko_bridge";
// The longest message text a page may send, and how deep its JSON may nest.
// The page's side refuses larger calls itself, answering their callbacks
// with an error; the native side drops whatever still exceeds them.
inline constexpr size_t kBridgeMaxPayload = 1024 * 1024;
inline constexpr int kBridgeMaxDepth = 64;

// The script added to every new document before its own scripts run. It
// defines vesko_register(name, function) and vesko_call(name, args..., [callback]):
// - vesko_register needs exactly a string and a function, else it does nothing;
// - vesko_call needs a string first, else it does nothing; with a function
//   last it sends "vesko_call_cb" with [name, args..., null, id] (ids from 0,
//   kept in the page's pending table until the answer), otherwise "vesko_call"
//   with [name, args...] and returns null. Arguments that cannot be sent (too
//   long, too deep, cyclic) are not sent; a callback then gets {"error": …}.
// Answers come back as "CallCppFunctionCb" [id, result] and calls into the
// page as "CallJsFunction" [name, args...].
const std::string& BridgeScript();

// Reads one binding payload; false for anything that is not such a message.
[[nodiscard]] bool ParseBridgeMessage(const std::string& payload, std::string* name,
                                      Json::Value* list);

// The expression that delivers `name` with `list` to the page's bridge.
std::string BridgeDelivery(const std::string& name, const Json::Value& list);

// The answer to a call that could not be made: {"error": text}. Functions
// return it for arguments they cannot use.
Json::Value BridgeError(const std::string& text);

// The native side of the bridge: the functions page scripts may call, by name.
// Everything a page sends is untrusted: a call with a callback is always
// answered, with the function's result or with a BridgeError (unknown name,
// bad arguments, a function that failed), and a bad call changes nothing.
class ScriptBridge {
 public:
  // Gets the call's arguments (an array, each value of any type); a value is
  // answered to the page's callback.
  using CallFunction = std::function<std::optional<Json::Value>(const Json::Value& args)>;
  // Gets the callback id and the arguments, and answers later through Answer().
  using CallbackFunction = std::function<void(int id, const Json::Value& args)>;
  // Sends a message to the page.
  using Sender = std::function<void(const std::string& name, const Json::Value& list)>;

  void SetCallFunction(const std::string& name, CallFunction fn) {
    callFunctionTable_[name] = std::move(fn);
  }
  void SetCallbackFunction(const std::string& name, CallbackFunction fn) {
    callbackFunctionTable_[name] = std::move(fn);
  }

  // Handles one message of the page; `send` answers it. Unknown messages, and
  // calls without a callback to unknown names, are ignored.
  void OnMessage(const std::string& name, const Json::Value& list, const Sender& send) const;

  // The answer to callback `id`, as a message for the page.
  static Json::Value Answer(int id, const Json::Value& result);

 private:
  std::map<std::string, CallFunction> callFunctionTable_;
  std::map<std::string, CallbackFunction> callbackFunctionTable_;
};

}  // namespace vr
