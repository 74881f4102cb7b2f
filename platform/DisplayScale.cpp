#include "platform/DisplayScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vr {

namespace {

// floor(a / b) for b > 0, also for negative a (screen coordinates left of
// or above the primary monitor).
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The nearest multiple of 25, halves up; nothing below 100 % or beyond the
// largest scale, or for a value that is not a number.
std::optional<int> StepPercent(double percent) {
  if (!std::isfinite(percent) || percent < DisplayScale::kMinPercent - 12.5) return std::nullopt;
  const int stepped = static_cast<int>(std::floor(percent / 25.0 + 0.5)) * 25;
  return std::clamp(stepped, DisplayScale::kMinPercent, DisplayScale::kMaxPercent);
}

std::optional<double> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return std::nullopt;
  return v;
}

}  // namespace

DisplayScale::DisplayScale(int percent) : percent_(std::clamp(percent, kMinPercent, kMaxPercent)) {}

// ceil(L * p / 100 - 1/2) = ceil((2 L p - 100) / 200) = -floor((100 - 2 L p) / 200).
int DisplayScale::Edge(int layout) const {
  const long long twice = 2LL * layout * percent_ - 100;
  return static_cast<int>(-FloorDiv(-twice, 200));
}

// floor((d + 1/2) * 100 / p) = floor((200 d + 100) / (2 p)).
int DisplayScale::Logical(int device) const {
  return static_cast<int>(FloorDiv(200LL * device + 100, 2LL * percent_));
}

WinRect DisplayScale::ToDevice(const WinRect& r) const {
  return WinRect{Edge(r.left), Edge(r.top), Edge(r.right), Edge(r.bottom)};
}

WinPoint DisplayScale::ToLogical(WinPoint p) const { return WinPoint{Logical(p.x), Logical(p.y)}; }

WinRect DisplayScale::ToLogical(const WinRect& r) const {
  return WinRect{Logical(r.left), Logical(r.top), Logical(r.right), Logical(r.bottom)};
}

int ChooseScalePercent(const ScaleSources& s) {
  if (s.setting >= DisplayScale::kMinPercent && s.setting <= DisplayScale::kMaxPercent)
    return s.setting;
  if (auto gdk = ParseNumber(s.gdkScale)) {
    // GDK takes whole factors only.
    if (auto p = StepPercent(std::floor(*gdk) * 100.0)) return *p;
  }
  if (auto qt = ParseNumber(s.qtScaleFactor)) {
    if (auto p = StepPercent(*qt * 100.0)) return *p;
  }
  if (s.xftDpi) {
    if (auto p = StepPercent(*s.xftDpi * 100.0 / 96.0)) return *p;
  }
  return 100;
}

std::optional<double> XftDpiFromResources(const std::string& resources) {
  std::istringstream lines(resources);
  std::string line;
  std::optional<double> dpi;
  while (std::getline(lines, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    key.erase(std::remove_if(key.begin(), key.end(), [](char c) { return c == ' ' || c == '\t'; }),
              key.end());
    if (key != "Xft.dpi" && key != "*dpi" && key != "Xft*dpi") continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of(" \t\r") + 1);
    auto v = ParseNumber(value);
    // The most specific name wins; later lines of the same name override.
    if (v && *v > 0 && (key == "Xft.dpi" || !dpi)) dpi = v;
  }
  return dpi;
}

}  // namespace vr
