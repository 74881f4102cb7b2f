#pragma once
#include "ui/controls/UIButton.h"

namespace vr {

// One key of the vault's keypad: a ring with its label, filled lightly while
// the pointer is over it or it is pressed. Keys never take the keyboard
// focus, so typed digits keep going to the keypad.
class PassKey : public UIButton {
 public:
  static constexpr int kFillAlpha = 0x32;

  PassKey();

  // White rings for the dark scheme (themeclr), black ones for the light one.
  void SetWhite(bool white);
  uint32_t RingColor() const { return white_ ? 0xffffffffu : 0xff000000u; }

  // --- UIButton ---
  const char* ClassName() const override { return "PassKey"; }
  void Paint(UIGraphics& g) override;

 protected:
  ~PassKey() override = default;

 private:
  bool white_ = true;
};

}  // namespace vr
