#pragma once
#include <string>

#include "ui/core/UIControl.h"

namespace vr {

// The keypad's display: the digits typed so far (at most six), drawn as six
// dots, the first ones filled. The digits themselves are never shown.
class PassInput : public UIControl {
 public:
  static constexpr int kMaxDigits = 6;
  static constexpr int kDotPitch = 30;

  PassInput();

  // Adds a digit while fewer than six are held; false when full or not a digit.
  bool Append(char digit);
  // Drops the last digit (nothing when empty).
  void RemoveLast();
  void Clear();
  const std::string& Digits() const { return digits_; }
  bool Full() const { return digits_.size() == kMaxDigits; }
  // The dot pictures of the scheme: white dots on dark bars, or dark ones.
  void SetWhite(bool white);

  // --- UIControl ---
  const char* ClassName() const override { return "PassInput"; }
  void Paint(UIGraphics& g) override;

 protected:
  ~PassInput() override;

 private:
  std::string digits_;
  bool white_ = true;
};

}  // namespace vr
