#pragma once
#include <memory>
#include <string>

#include "ui/controls/UIButton.h"

namespace vr {

class UIFont;

// A vault row's account, password or web address: a click copies the text
// to the clipboard and shows "已拷贝" for 700 ms. With `pass` "true" the
// text shows as one "*" per character until the pointer is over it. Only
// the part covered by the text (and 5 pixels more) takes the pointer, so a
// short text leaves the rest of the row to the row.
class UILabelCpy : public UIButton {
 public:
  static constexpr const char* kCopiedText = "已拷贝";
  static constexpr int kCopiedMs = 700;
  static constexpr int kCopiedTimer = 1;
  static constexpr int kHitSlack = 5;

  UILabelCpy();

  // What the label shows now.
  std::string ShownText() const;
  bool Masked() const { return masked_; }
  bool Copied() const { return copied_; }
  // Width in pixels of what the label shows, in its normal font.
  int TextWidth() const;

  // --- UIButton ---
  const char* ClassName() const override { return "UILabelCpy"; }
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;
  UIControl* HitTest(int x, int y) override;
  void OnClick() override;
  void Paint(UIGraphics& g) override;

 protected:
  ~UILabelCpy() override;

 private:
  bool Hovered() const { return (State() & kStateHover) != 0; }

  bool masked_ = false;
  bool copied_ = false;
  std::unique_ptr<UIFont> font_;
  std::unique_ptr<UIFont> hoverFont_;
  // The last measurement: the text measured and its width.
  mutable std::string measured_;
  mutable int measuredWidth_ = 0;
};

}  // namespace vr
