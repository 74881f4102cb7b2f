#pragma once
#include <string>

#include "ui/core/UIControl.h"

namespace vr {

class PassInput;
class PassKey;

// The vault's keypad (340 x 364): the six-dot display, a notice line, the
// keys 0-9, 清空 and 删除. Once six digits are held, every digit key raises
// "pass_input" to the keypad's ancestors, which read Digits(). The
// keyboard works too while the keypad has the focus: the digit keys (also
// of the number block), Backspace as 删除 and Escape as 清空.
class PasswordCtrl : public UIControl {
 public:
  static constexpr int kWidth = 340;
  static constexpr int kHeight = 364;
  static constexpr const char* kInputEvent = "pass_input";
  static constexpr const char* kDefaultNotice = "默认密码：480915";

  PasswordCtrl();

  // What a key does: a digit, 清空 or 删除.
  void PressDigit(char digit);
  void ClearInput();
  void DeleteLast();

  const std::string& Digits() const;
  PassInput* Input() const { return input_; }
  PassKey* Key(const std::string& id) const;
  // While not accepting (a wait after wrong codes), digit keys do nothing.
  void SetAccepting(bool accepting);
  bool Accepting() const { return accepting_; }
  // The notice under the dots ("默认密码：480915", or why the code failed).
  void SetNotice(const std::string& text);
  std::string Notice() const;
  void SetWhite(bool white);

  // --- UIControl ---
  const char* ClassName() const override { return "PasswordCtrl"; }
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;
  bool OnChildEvent(const UIEvent& event) override;

 protected:
  ~PasswordCtrl() override = default;

 private:
  PassKey* AddKey(const std::string& id, const std::string& text, const char* font, int x, int y);
  bool OnKey(int key);

  PassInput* input_ = nullptr;  // owned by the tree
  UIControl* notice_ = nullptr;
  bool accepting_ = true;
};

}  // namespace vr
