#pragma once
#include <string>
#include <vector>

#include "platform/WindowTypes.h"

namespace vr {

// A monitor as the desktop names it (an XRandR output name such as "HDMI-1"),
// with its place in the desktop's own list of monitors, counted from 0.
struct NamedMonitor {
  WinRect area;  // screen pixels
  std::string name;
  int order = 0;
};

// What a window system that names its monitors offers besides
// WindowSystem::Monitors().
class MonitorNames {
 public:
  virtual ~MonitorNames() = default;
  virtual std::vector<NamedMonitor> NamedMonitors() = 0;
};

}  // namespace vr
