#pragma once
#include <json/value.h>

#include <optional>
#include <string>

namespace vr {

// Readers of JSON that a page script or Chromium wrote. jsoncpp throws when a
// value is read as a type it is not (a string member of an array, an int
// that does not fit), and an exception there would end the program; these
// check the type first and never throw.

// The member `name` of `object`; a null value when `object` is no object or
// has no such member.
const Json::Value& Field(const Json::Value& object, const char* name);
// The member as text; "" when it is absent or not a string.
std::string TextField(const Json::Value& object, const char* name);
// `value` as an int: an integer or an integral real that fits; nothing else.
std::optional<int> IntValue(const Json::Value& value);
// The member as an int, as IntValue.
std::optional<int> IntField(const Json::Value& object, const char* name);

}  // namespace vr
