#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/controls/UIButton.h"
#include "ui/render/WindowFont.h"

namespace vr {

class SkinBitmap;

// The account portrait in the top bar: the avatar in a circle and a short
// text after it, "登录" while signed out, the nickname when signed in. It is
// as wide as its text needs (up to kMaxTextWidth), so the top bar lays
// itself out again after a change. A click raises "click" as a button does.
class UIPortrait : public UIButton {
 public:
  static constexpr int kAvatarSide = 24;
  static constexpr int kGap = 4;
  static constexpr int kMaxTextWidth = 96;
  static constexpr const char* kFontSpec = "13";

  UIPortrait();

  // The text of an account state: 0 and 4 "登录", 3 the nickname ("WeChat"
  // when it is empty), anything else "登录中".
  static std::string TextForState(int32_t state, const std::string& nickname);
  static bool IsLoggedInState(int32_t state) { return state == 3; }

  void SetState(int32_t state, const std::string& nickname);
  // Shows the picture in the file; no picture when it is missing or no image.
  void SetAvatarFile(const std::string& path);

  bool LoggedIn() const { return loggedIn_; }
  bool HasAvatar() const { return avatar_ != nullptr; }

  // --- UIControl ---
  const char* ClassName() const override { return "UIPortrait"; }
  void Paint(UIGraphics& g) override;

 protected:
  ~UIPortrait() override;

 private:
  void FitWidth();
  void PaintAvatar(UIGraphics& g, uint32_t argb);

  std::unique_ptr<SkinBitmap> avatar_;
  WindowFont font_{kFontSpec};
  bool loggedIn_ = false;
  int colouredFor_ = -1;  // as UIThemeLabel: 1 white, 0 dark, -1 not yet
};

}  // namespace vr
