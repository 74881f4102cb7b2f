/*
 * Plays a frame animation, either from a numbered set of pack images or from the frames of one
 * animated GIF. SetFrames builds the path list from a checked printf-style pattern. The control
 * timer calls Advance, which moves on only once the current frame has been on screen long enough
 * since the last Paint. Paint stores that time and draws the current frame centred.
 */
#include "ui/controls/UIGif.h"

#include <cstdio>

#include "ui/core/IUIContainer.h"
#include "ui/core/UIAttr.h"
#include "ui/render/GifAnimation.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderImg.h"
#include "ui/resources/UIResLoader.h"

namespace vr {

namespace {

// A file-scope default time source, so the pointer each control keeps remains valid for the
// program's life.
const SteadyLoopTime kSteadyTime;

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '0' || c == '#'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIntConversion(char c) {
  return c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X' || c == 'o';
}

void DrawSurfaceCentred(UIGraphics& g, cairo_surface_t* s, int width, int height) {
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  // Whole pixels: a frame placed at a half pixel would be resampled and blur.
  const int x = (width - w) / 2;
  // A frame larger than the control gets a negative offset: a 60-wide frame in a 40-wide control
  // starts at x = -10.
  const int y = (height - h) / 2;
  // Through the picture path, so a high-density screen draws the frame's
  // larger rendering where the pack has one.
  DrawImagePart(g.Cairo(), s, UIRect{0, 0, w, h}, UIRect::FromXYWH(x, y, w, h));
}

}  // namespace

UIGif::UIGif() : time_(&kSteadyTime) {}

UIGif::~UIGif() = default;

bool UIGif::FormatFramePath(const std::string& pattern, long long value, std::string* out) {
  std::string result;
  bool converted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      result += pattern[i];
      continue;
    }
    // "%%" stays a literal percent and uses up no conversion.
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      result += '%';
      ++i;
      continue;
    }
    // %[flags][width][.precision][length]conversion, rebuilt from checked parts.
    std::string spec = "%";
    size_t j = i + 1;
    while (j < pattern.size() && IsFlag(pattern[j])) spec += pattern[j++];
    size_t digits = 0;
    while (j < pattern.size() && IsDigit(pattern[j]) && digits < 3) spec += pattern[j++], ++digits;
    if (j < pattern.size() && pattern[j] == '.') {
      spec += pattern[j++];
      digits = 0;
      while (j < pattern.size() && IsDigit(pattern[j]) && digits < 3)
        spec += pattern[j++], ++digits;
    }
    while (j < pattern.size() && (pattern[j] == 'h' || pattern[j] == 'l' || pattern[j] == 'z')) ++j;
    // A lone '%' at the end, any other conversion or a second integer conversion rejects the whole
    // pattern.
    if (j >= pattern.size() || !IsIntConversion(pattern[j]) || converted) return false;
    spec += "ll";
    spec += pattern[j];
    char buffer[512];
    // With "f%03d.png" and 7 the spec is "%03lld", giving "f007.png"; snprintf writes at most the
    // buffer's size.
    std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
    result += buffer;
    converted = true;
    i = j;
  }
  if (result.size() > kMaxPathBytes) result.resize(kMaxPathBytes);
  *out = std::move(result);
  return true;
}

void UIGif::SetFrames(const std::string& gifValue) {
  // Cleared first, so any early return below leaves no frames and FrameCount returns 0.
  paths_.clear();
  animation_.reset();
  index_ = 0;
  const auto parts = SplitAttr(gifValue, '|');
  // Needs exactly first, last and pattern; "1|10" or a value with a fourth part lists nothing.
  if (parts.size() != 3) return;
  const long long first = ParseAttrInt(parts[0]);
  const long long last = ParseAttrInt(parts[1]);
  const std::string pattern(parts[2]);
  std::vector<std::string> paths;
  // First greater than last lists nothing; "1|5000|..." stops after 1000 paths.
  for (long long i = first; i <= last && static_cast<int>(paths.size()) < kMaxFrames; ++i) {
    std::string path;
    if (!FormatFramePath(pattern, i, &path)) return;
    paths.push_back(std::move(path));
  }
  paths_ = std::move(paths);
  // Only a single path is decoded as a GIF; several paths are drawn as separate pack images.
  if (paths_.size() == 1) {
    if (UIResLoader* loader = GetResLoader())
      animation_ = GifAnimation::Decode(loader->GetData(paths_[0]));
  }
  Invalidate(nullptr);
}

int UIGif::FrameCount() const {
  return animation_ ? static_cast<int>(animation_->Frames().size())
                    : static_cast<int>(paths_.size());
}

int UIGif::CurrentDelayMs() const {
  if (!animation_) return kFrameIntervalMs;
  const auto& frames = animation_->Frames();
  const int delay = index_ < static_cast<int>(frames.size()) ? frames[index_].delayMs : 0;
  // Never shorter than 30 ms: a GIF delay of 100 gives 100, a delay of 0 gives 30.
  return delay > kFrameIntervalMs ? delay : kFrameIntervalMs;
}

bool UIGif::ShownOnScreen() const { return IsVisibleSelf() && !IsHidden(); }

bool UIGif::Advance() {
  const int count = FrameCount();
  if (count == 0 || !ShownOnScreen()) return false;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(time_->Now() - lastChange_).count();
  // The time runs from the last Paint, so a control that is not repainted does not move on.
  if (elapsed <= CurrentDelayMs()) return false;
  // Wraps to frame 0 after the last: with 4 frames, index 3 becomes 0.
  index_ = (index_ + 1) % count;
  Invalidate(nullptr);
  return true;
}

void UIGif::Start() {
  running_ = true;
  // The timer polls every 10 ms; the delay check in Advance decides the real frame rate.
  SetControlTimer(kTimerIndex, kTimerMs);
  if (autoShowHide_) SetVisible(true, true);
  Invalidate(nullptr);
}

void UIGif::Stop() {
  running_ = false;
  KillControlTimer(kTimerIndex);
  if (autoShowHide_) SetVisible(false, true);
  Invalidate(nullptr);
}

bool UIGif::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "gif") {
    SetFrames(value);
  } else if (name == "startgif") {
    Start();
  } else if (name == "stopgif") {
    Stop();
  } else if (name == "fresh") {
    Advance();
  } else if (name == "autoshowhide") {
    autoShowHide_ = value == "true";
  }
  // The command attributes are also passed to UIControl so that its attribute handling sees them
  // too.
  return UIControl::SetAttribute(name, value);
}

bool UIGif::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  if (msg == uimsg::kTimer && wparam == kTimerIndex) {
    SetHandled(true);
    Advance();
    return true;
  }
  if (msg == uimsg::kDestroy) {
    // No timer outlives the control's place in a window.
    running_ = false;
    KillControlTimer(kTimerIndex);
  }
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

void UIGif::Paint(UIGraphics& g) {
  // The back is drawn before the frame, which lies on top of it.
  UIControl::Paint(g);
  lastChange_ = time_->Now();
  // Guards the empty case, and an index left from an earlier list longer than the current one.
  if (index_ >= FrameCount()) return;
  if (animation_) {
    DrawSurfaceCentred(g, animation_->Frames()[index_].surface.get(), Width(), Height());
    return;
  }
  UIResLoader* loader = GetResLoader();
  SkinBitmap* frame = loader ? loader->GetImage(paths_[index_]) : nullptr;
  if (frame && frame->Ok()) DrawSurfaceCentred(g, frame->Surface(), Width(), Height());
}

}  // namespace vr
