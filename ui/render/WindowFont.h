#pragma once
#include <memory>
#include <string>

namespace vr {

class IUIContainer;
class UIFont;

// A font spec ("14", "16B") with the font it names in the window that draws
// it: the window's font cache is asked once per window, not on every draw,
// and a new spec forgets the font. The font is shared with the cache, so it
// stays valid when the control moves to another window or outlives its own.
class WindowFont {
 public:
  WindowFont() = default;
  explicit WindowFont(std::string spec) : spec_(std::move(spec)) {}

  const std::string& Spec() const { return spec_; }
  void SetSpec(const std::string& spec);

  // The font of `host` for the spec; the default font without a window or
  // when the spec names no usable font.
  const UIFont& Resolve(IUIContainer* host);

 private:
  std::string spec_;
  bool resolved_ = false;
  const IUIContainer* host_ = nullptr;  // the window `font_` came from
  std::shared_ptr<const UIFont> font_;  // null: the default font
};

}  // namespace vr
