/*
 * Extends the button with a second set of four state looks, used while the switch is on.
 * SetAttribute fills that set from a strip ("btn2") or from one look per key. GetStateImage
 * chooses the set by on_. OnClick flips on_ and raises the events.
 */
#include "ui/controls/UISwitch.h"

#include "ui/core/UIAttr.h"
#include "ui/resources/StyleParser.h"

namespace vr {

namespace {
// Maps the per-state keys of the on set to look indexes 0..3; any other name gives -1.
int OnStateKeyIndex(const std::string& name) {
  if (name == "bkn2") return 0;
  if (name == "bkh2") return 1;
  if (name == "bkp2") return 2;
  if (name == "bkd2") return 3;
  return -1;
}
}  // namespace

bool UISwitch::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "btn2") {
    onImages_.LoadStrip(value, false);
    Invalidate(nullptr);
  } else if (const int index = OnStateKeyIndex(name); index >= 0) {
    onImages_.Replace(index, ParseStyleDescriptor(value));
    Invalidate(nullptr);
  } else if (name == "check") {
    // As for check boxes: the initial state, without events.
    SetOn(ParseAttrBool(value));
  }
  // Every attribute, including the on-set keys, is also passed to UIButton.
  return UIButton::SetAttribute(name, value);
}

UIRender* UISwitch::GetStateImage(int index) {
  // While on, an empty look falls back to the on set's normal look, never to the button's own
  // images.
  return on_ ? onImages_.Get(index) : UIButton::GetStateImage(index);
}

void UISwitch::SetOn(bool on) {
  if (on_ == on) return;
  on_ = on;
  Invalidate(nullptr);
}

void UISwitch::OnClick() {
  // State and repaint come before the events, so handlers already see the new value;
  // "checkchanged" carries 1 in lparam when on.
  on_ = !on_;
  Invalidate(nullptr);
  FireEvent("checkchanged", 0, on_ ? 1 : 0);
  FireEvent("click", 0, 0);
}

}  // namespace vr
