#pragma once
#include <string>

namespace vr {

// The system's time zone name ("Asia/Shanghai"): $TZ when it names a zone,
// else /etc/timezone, else the target of /etc/localtime below "zoneinfo/".
// Empty when none of them says.
std::string SystemTimeZone();

// The city automatic location asks the weather for, from the zone alone (the
// user's address is never sent anywhere). Chinese zones give their main city
// (Asia/Shanghai and Asia/Chongqing: 北京); other zones the city in their
// name ("Europe/Berlin": "Berlin", "America/New_York": "New York"); no zone,
// or one without a city (UTC, Etc/...), gives 北京.
std::string TimeZoneCity(const std::string& zone);

}  // namespace vr
