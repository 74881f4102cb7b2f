#pragma once
#include <string>

#include "ui/host/UIHostWnd.h"

namespace vr {

class UILabel;

// The small window that shows a control's `tips` text next to the pointer:
// one line on the scheme's background, inside the work area, never taking
// the keyboard or the pointer's clicks.
class ToolTipWnd : public UIHostWnd {
 public:
  explicit ToolTipWnd(WindowSystem& system);

  // Shows `text` with its top-left corner near screen point `at`, dark or
  // light, over `owner`.
  void ShowTip(UIWindowImp* owner, const std::string& text, WinPoint at, bool dark);
  void HideTip();
  bool IsShown() const;
  const std::string& ShownText() const { return text_; }

  // --- UIControl ---
  const char* ClassName() const override { return "ToolTipWnd"; }
  AccessRole Role() const override { return AccessRole::kToolTip; }
  std::string AccessibleName() const override { return text_; }

 protected:
  ~ToolTipWnd() override = default;

 private:
  std::string text_;
  UILabel* label_ = nullptr;  // owned by the tree
};

}  // namespace vr
