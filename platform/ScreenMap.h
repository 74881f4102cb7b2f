#pragma once
#include <vector>

#include "platform/DisplayScale.h"
#include "platform/WindowTypes.h"

namespace vr {

// Where layout pixels lie on a screen whose monitors may each have a scale
// of their own.
//
// With one scale on every monitor the whole screen maps through it, as
// DisplayScale does. With several, each monitor keeps its top-left corner
// in screen pixels and its size is divided by its own scale: that is its
// layout area. A screen point maps through the monitor it lies on (or the
// nearest one), so on any one monitor layout and device agree as they do
// with a single scale, and a window beside another on the same monitor is
// placed beside it also in device pixels.
class ScreenMap {
 public:
  explicit ScreenMap(DisplayScale base = DisplayScale()) : base_(base) {}
  // `scales` holds one scale per monitor of `monitors` (device pixels);
  // `base` is the program's scale, for screens without monitors.
  ScreenMap(std::vector<MonitorInfo> monitors, std::vector<DisplayScale> scales, DisplayScale base);

  DisplayScale Base() const { return base_; }
  // Every monitor at the base scale.
  bool Uniform() const { return uniform_; }

  WinPoint ToDevice(WinPoint layout) const;
  WinPoint ToLogical(WinPoint device) const;
  // A monitor of the device screen (area and work area) in layout pixels.
  MonitorInfo ToLogical(const MonitorInfo& device) const;

  // The scale of the monitor holding a device point (the nearest one when
  // none does).
  DisplayScale ScaleAt(WinPoint device) const;

  // The scale for a window whose top-left corner is at `deviceTopLeft` and
  // whose layout size is `layoutWidth` × `layoutHeight`, now drawn at
  // `current`: the scale of the monitor holding its centre. A window keeps
  // its corner when its scale changes, so its centre moves; the scale chosen
  // is one that still holds once the window has its size at that scale, and
  // the current one while it does, so a window near an edge between
  // monitors never flips back and forth.
  DisplayScale WindowScale(WinPoint deviceTopLeft, int layoutWidth, int layoutHeight,
                           DisplayScale current) const;

 private:
  size_t MonitorAt(WinPoint device) const;

  std::vector<MonitorInfo> monitors_;
  std::vector<DisplayScale> scales_;
  DisplayScale base_;
  bool uniform_ = true;
};

}  // namespace vr
