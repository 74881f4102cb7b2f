/*
 * Type-checked readers over jsoncpp values: Field looks a member up only in objects, and TextField
 * and IntField build on it, so a missing or mistyped member reads as "" or nothing.
 */
#include "browser/JsonField.h"

#include <cstring>

namespace vr {

const Json::Value& Field(const Json::Value& object, const char* name) {
  // One null shared by every caller, so the returned reference stays valid after the call.
  static const Json::Value kNull;
  if (!object.isObject()) return kNull;
  const Json::Value* member = object.find(name, name + std::strlen(name));
  return member ? *member : kNull;
}

std::string TextField(const Json::Value& object, const char* name) {
  const Json::Value& v = Field(object, name);
  return v.isString() ? v.asString() : std::string();
}

std::optional<int> IntValue(const Json::Value& value) {
  // isInt() holds for integers and integral reals within int's range only.
  if (!value.isInt()) return std::nullopt;
  return value.asInt();
}

std::optional<int> IntField(const Json::Value& object, const char* name) {
  return IntValue(Field(object, name));
}

}  // namespace vr
