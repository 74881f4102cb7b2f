/*
 * Builds the keypad's children in its constructor: a dot display, a notice label and twelve
 * PassKey buttons at fixed positions, which are later found by id. Key clicks arrive through
 * OnChildEvent and keyboard input through HandleMessage. Both end in PressDigit, DeleteLast or
 * ClearInput, which edit the PassInput. After each accepted digit press, PressDigit fires
 * kInputEvent to the ancestors whenever the display is full. SetAccepting(false) blocks digits and
 * also wipes what was typed.
 */
#include "pages/PasswordCtrl.h"

#include "pages/PassInput.h"
#include "pages/PassKey.h"
#include "platform/VirtualKeys.h"
#include "ui/controls/UILabel.h"
#include "ui/core/UIEvent.h"
#include "ui/core/UIMessages.h"

namespace vr {
namespace {

constexpr int kKeySide = 50;
constexpr const char* kDigitPrefix = "idpasskey_";
constexpr const char* kClearId = "idkeypass_clear";
constexpr const char* kDeleteId = "idkeypass_delete";

}  // namespace

PasswordCtrl::PasswordCtrl() {
  // Focusable so key-down messages can reach OnKey; receiving child events brings the keys' clicks
  // here.
  SetFlagB(kFlagFocusable, true);
  SetReceivesChildEvents(true);
  input_ = new PassInput();
  AddChild(input_);
  input_->SetPos(0, 20, kWidth, 30);
  notice_ = new UILabel();
  notice_->SetAttribute("id", "idpass_notice");
  notice_->SetAttribute("font", "16");
  notice_->SetAttribute("clr", "#ffffffff");
  notice_->SetAttribute("theme", "true");
  notice_->SetAttribute("horz", "1");
  notice_->SetAttribute("vert", "1");
  notice_->SetAttribute("hit", "false");
  notice_->SetText(kDefaultNotice);
  AddChild(notice_);
  notice_->SetPos(0, 50, kWidth, 30);
  // Keys 1 to 9 form a 3 x 3 grid with 100-pixel columns and 70-pixel rows: digit 5 gives x = 45 +
  // 1 * 100 = 145 and y = 90 + 1 * 70 = 160.
  for (int d = 1; d <= 9; ++d) {
    AddKey(kDigitPrefix + std::to_string(d), std::to_string(d), "20B", 45 + ((d - 1) % 3) * 100,
           90 + ((d - 1) / 3) * 70);
  }
  // The bottom row puts 清空, 0 and 删除 at x 45, 145 and 245, at y 300 under the grid.
  AddKey(std::string(kDigitPrefix) + "0", "0", "20B", 145, 300);
  AddKey(kClearId, "清空", "16", 45, 300);
  AddKey(kDeleteId, "删除", "16", 245, 300);
}

PassKey* PasswordCtrl::AddKey(const std::string& id, const std::string& text, const char* font,
                              int x, int y) {
  auto* key = new PassKey();
  key->SetAttribute("id", id);
  key->SetAttribute("font", font);
  key->SetText(text);
  AddChild(key);
  key->SetPos(x, y, kKeySide, kKeySide);
  return key;
}

PassKey* PasswordCtrl::Key(const std::string& id) const {
  // FindById is called through a const_cast; an id that is missing or not a PassKey yields null.
  return dynamic_cast<PassKey*>(const_cast<PasswordCtrl*>(this)->FindById(id));
}

const std::string& PasswordCtrl::Digits() const { return input_->Digits(); }

void PasswordCtrl::SetNotice(const std::string& text) {
  notice_->SetText(text);
  notice_->Invalidate(nullptr);
}

std::string PasswordCtrl::Notice() const { return notice_->Text(); }

void PasswordCtrl::SetWhite(bool white) {
  input_->SetWhite(white);
  // Only direct children that are PassKey are recoloured; the notice label is not changed here.
  for (UIControl* child : Children()) {
    if (auto* key = dynamic_cast<PassKey*>(child)) key->SetWhite(white);
  }
}

// --- Input -------------------------------------------------------------------------------

void PasswordCtrl::SetAccepting(bool accepting) {
  accepting_ = accepting;
  // Stopping input also wipes the held digits, so a wait never keeps a partial code.
  if (!accepting) ClearInput();
}

void PasswordCtrl::PressDigit(char digit) {
  // Only digits are gated here; 清空 and 删除 keep working while input is not accepted.
  if (!accepting_) return;
  (void)input_->Append(digit);
  // With six digits held, a further digit only asks again.
  if (input_->Full()) FireEvent(kInputEvent);
}

void PasswordCtrl::ClearInput() { input_->Clear(); }

void PasswordCtrl::DeleteLast() { input_->RemoveLast(); }

bool PasswordCtrl::OnChildEvent(const UIEvent& event) {
  if (event.name != "click") return false;
  // A click on a key leaves the keyboard with the keypad.
  RequestFocus();
  const std::string& id = event.id;
  if (id == kClearId) {
    ClearInput();
  } else if (id == kDeleteId) {
    DeleteLast();
  } else if (id.size() == std::char_traits<char>::length(kDigitPrefix) + 1 &&
             id.compare(0, id.size() - 1, kDigitPrefix) == 0) {
    // The digit is the id's last character, taken only for an id that is the prefix plus exactly
    // one character: idpasskey_7 gives '7'. Append rejects anything outside 0 to 9.
    PressDigit(id.back());
  } else {
    // Clicks from other children are not claimed, so they go on to the ancestors.
    return false;
  }
  return true;
}

bool PasswordCtrl::OnKey(int key) {
  if (key >= '0' && key <= '9') {
    PressDigit(static_cast<char>(key));
  } else if (key >= vk::kNumpad0 && key <= vk::kNumpad0 + 9) {
    // Number-block keys map by their offset from kNumpad0, so kNumpad0 + 4 becomes '4'.
    PressDigit(static_cast<char>('0' + key - vk::kNumpad0));
  } else if (key == vk::kBack) {
    DeleteLast();
  } else if (key == vk::kEscape) {
    ClearInput();
  } else {
    return false;
  }
  return true;
}

bool PasswordCtrl::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                 intptr_t* result) {
  // A key that OnKey handles is marked handled and not passed to the base class; other messages
  // and unknown keys go on to UIControl.
  if (msg == uimsg::kKeyDown && OnKey(static_cast<int>(wparam))) {
    SetHandled(true);
    return true;
  }
  // A press anywhere on the keypad takes the focus before the base class handles the message.
  if (msg == uimsg::kLButtonDown) RequestFocus();
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

}  // namespace vr
