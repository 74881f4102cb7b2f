/*
 * Maps screen positions between layout and device pixels when monitors may have different scales.
 * Each monitor keeps its device top-left corner and divides its extent by its own scale, and a
 * point maps through the monitor nearest to it. When every scale equals the base, each call takes
 * a shortcut through the base scale alone. WindowScale picks a scale that still holds after a
 * window is resized to that scale.
 */
#include "platform/ScreenMap.h"

#include <algorithm>

#include "platform/MonitorLayout.h"

namespace vr {

namespace {

// A one-pixel rectangle lets NearestMonitor locate a single point.
WinRect PointRect(WinPoint p) { return WinRect{p.x, p.y, p.x + 1, p.y + 1}; }

// Device to layout inside a monitor whose top-left is `origin`.
WinPoint LogicalAround(WinPoint origin, const DisplayScale& s, WinPoint device) {
  // For example, with the origin at x 1920 and a scale of 200 %, device x 2120 maps to 1920 plus
  // 100, or 2020.
  return WinPoint{origin.x + s.Logical(device.x - origin.x),
                  origin.y + s.Logical(device.y - origin.y)};
}

WinRect LogicalAround(WinPoint origin, const DisplayScale& s, const WinRect& device) {
  const WinPoint a = LogicalAround(origin, s, WinPoint{device.left, device.top});
  const WinPoint b = LogicalAround(origin, s, WinPoint{device.right, device.bottom});
  return WinRect{a.x, a.y, b.x, b.y};
}

WinPoint Origin(const MonitorInfo& m) { return WinPoint{m.area.left, m.area.top}; }

}  // namespace

ScreenMap::ScreenMap(std::vector<MonitorInfo> monitors, std::vector<DisplayScale> scales,
                     DisplayScale base)
    : monitors_(std::move(monitors)), scales_(std::move(scales)), base_(base) {
  // Missing scales are filled with the base, and extra ones are cut off, so scales_ matches
  // monitors_ one to one.
  scales_.resize(monitors_.size(), base_);
  // With no monitors this is true, so the indexing paths below only run when at least one monitor
  // exists.
  uniform_ = std::all_of(scales_.begin(), scales_.end(),
                         [&](const DisplayScale& s) { return s == base_; });
}

size_t ScreenMap::MonitorAt(WinPoint device) const {
  return NearestMonitor(monitors_, PointRect(device));
}

DisplayScale ScreenMap::ScaleAt(WinPoint device) const {
  return uniform_ ? base_ : scales_[MonitorAt(device)];
}

WinPoint ScreenMap::ToLogical(WinPoint device) const {
  if (uniform_) return base_.ToLogical(device);
  const size_t i = MonitorAt(device);
  return LogicalAround(Origin(monitors_[i]), scales_[i], device);
}

WinPoint ScreenMap::ToDevice(WinPoint layout) const {
  if (uniform_) return WinPoint{base_.Edge(layout.x), base_.Edge(layout.y)};
  // The monitor whose layout area holds the point, else the nearest one.
  std::vector<MonitorInfo> areas = monitors_;
  for (size_t i = 0; i < areas.size(); ++i)
    areas[i].area = LogicalAround(Origin(monitors_[i]), scales_[i], monitors_[i].area);
  const size_t i = NearestMonitor(areas, PointRect(layout));
  const WinPoint o = Origin(monitors_[i]);
  const DisplayScale& s = scales_[i];
  return WinPoint{o.x + s.Edge(layout.x - o.x), o.y + s.Edge(layout.y - o.y)};
}

MonitorInfo ScreenMap::ToLogical(const MonitorInfo& device) const {
  MonitorInfo out = device;
  if (uniform_) {
    out.area = base_.ToLogical(device.area);
    out.workArea = base_.ToLogical(device.workArea);
    return out;
  }
  // The monitor's device centre picks the scale that its areas are divided by.
  const DisplayScale s = ScaleAt(WinPoint{(device.area.left + device.area.right) / 2,
                                          (device.area.top + device.area.bottom) / 2});
  out.area = LogicalAround(Origin(device), s, device.area);
  out.workArea = LogicalAround(Origin(device), s, device.workArea);
  return out;
}

DisplayScale ScreenMap::WindowScale(WinPoint deviceTopLeft, int layoutWidth, int layoutHeight,
                                    DisplayScale current) const {
  if (uniform_) return base_;
  // The scale of the monitor under the window's centre when drawn at `s`.
  const auto under = [&](const DisplayScale& s) {
    return ScaleAt(WinPoint{deviceTopLeft.x + s.Length(layoutWidth) / 2,
                            deviceTopLeft.y + s.Length(layoutHeight) / 2});
  };
  // Keeping the current scale while it holds stops a window on an edge between monitors from
  // flipping back and forth.
  if (under(current) == current) return current;
  const DisplayScale there = under(current);
  if (under(there) == there) return there;
  // When neither the current scale nor the one under the centre holds, the first monitor scale
  // that does hold is taken.
  for (const DisplayScale& s : scales_)
    if (under(s) == s) return s;
  return current;
}

}  // namespace vr
