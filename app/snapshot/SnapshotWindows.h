#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/WindowTypes.h"

namespace vr {

class Clock;
class HeadlessWindow;
class HeadlessWindowSystem;
class WindowHandler;
class WindowSystem;

// The screen a snapshot is taken on: windows are made through `windows` (the
// headless system itself, or the scale over it) and work in layout pixels;
// clicks and pictures go through the headless `device` screen beneath.
class SnapshotScreen {
 public:
  SnapshotScreen(HeadlessWindowSystem& device, WindowSystem& windows)
      : device_(device), windows_(windows) {}
  operator WindowSystem&() { return windows_; }

  // Clicks at a point in layout pixels (the centre of its device pixels).
  void Click(WinPoint layout);
  bool RunUntilIdle();
  std::vector<uint64_t> StackingOrder() const;
  HeadlessWindow* Find(uint64_t id) const;
  [[nodiscard]] bool SaveScreenPng(uint64_t window, const std::string& path) const;
  void SetIdleHook(std::function<bool()> hook);
  void PressEscape();
  // The framework window behind a window of the screen.
  WindowHandler& HandlerOf(uint64_t id) const;

 private:
  HeadlessWindowSystem& device_;
  WindowSystem& windows_;
};

// What to render: which window, in which state, into which files.
struct SnapshotRequest {
  std::string window = "main";
  std::string page;                 // main window: the page to show
  int showYear = 0, showMonth = 0;  // main window: the month to show
  int selectYear = 0, selectMonth = 0, selectDay = 0;
  int width = 0, height = 0;  // 0: the window's own size
  int flag = 1;               // flags: the kind of day flag listed (1..3)
  // noteedit, birthdayedit: the stored record edited (1-based, 0 a new one);
  // remind: the record whose reminder shows, the notes counted first.
  int record = 0;
  // --code: also opens the vault for passedit, so a stored entry shows its
  // account and password.
  std::string code;
  // Controls (by id) clicked in turn once the window shows, as a user
  // would; pop-ups they open are drawn over the window.
  std::vector<std::string> clicks;
  // 0xRRGGBB under the window's translucent pixels; -1 keeps the alpha;
  // kSchemeBackdrop the colour the window itself blends over on a desktop
  // without compositor or desktop picture.
  static constexpr int64_t kSchemeBackdrop = -2;
  int64_t backdrop = kSchemeBackdrop;
  // Recorded answers of the weather service shown by the weather windows
  // (a live answer that cannot be read shows the network as down).
  std::string weatherLive;
  std::string weatherForecast;
  // importics: the calendar file whose import preview shows.
  std::string ics;
  std::string png;
  std::string tree;  // empty: no control tree
  int scale = 100;   // percent: device pixels per 100 layout pixels
};

// Builds the requested window on `system`, lets it settle and writes the
// files. False with the reason in *error.
[[nodiscard]] bool RenderSnapshot(SnapshotScreen& system, const Clock& clock,
                                  const SnapshotRequest& request, std::string* error);

}  // namespace vr
