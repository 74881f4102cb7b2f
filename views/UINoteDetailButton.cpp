/*
 * Sets up a note row's body from attributes and gives it a hidden child delete button near its
 * right edge. Hover and leave messages on the body show and hide that button. The body keeps the
 * note's identity, which lets the list find the row again.
 */
#include "views/UINoteDetailButton.h"

#include "ui/core/UIMessages.h"

namespace vr {

UINoteDetailButton::UINoteDetailButton(std::string guid, bool darkScheme)
    : guid_(std::move(guid)), delete_(new UIButton()) {
  SetAttribute("id", "btn_note_detail");
  SetAttribute("font", "12");
  SetAttribute("multi", "true");
  SetAttribute("ntrim", "3");
  SetAttribute("clr", "#ffffffff");
  SetAttribute("theme", "true");
  SetAttribute("xstart", "10");
  SetAttribute("xend", "10");
  // Tracked: the body counts as hovered while the pointer is over its
  // delete button. (Not a `container`: that would stretch the button over it.)
  SetAttribute("track", "true");
  SetAttribute("back", darkScheme ? "clr:clr=#0fffffff|clr1=#3fffffff|round=4"
                                  : "clr:clr=#05000000|clr1=#0f000000|round=4");
  delete_->SetAttribute("id", "btn_note_detail_delete");
  delete_->SetAttribute("tips", "删除");
  delete_->SetAttribute("btn",
                        darkScheme ? "img\\white\\btn_delete.png" : "img\\black\\btn_delete.png");
  // Starts hidden; HandleMessage shows it when the pointer hovers over the body.
  delete_->SetVisible(false, false);
  AddChild(delete_);
  // At x 250 and 24 wide it ends at 274, inside the 280 pixel body the list gives it.
  delete_->SetPos(250, 2, 24, 24);
}

bool UINoteDetailButton::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                       intptr_t* result) {
  // Visibility changes before the base class sees the message, and every message is still passed
  // on, so the button behaviour underneath is kept.
  if (msg == uimsg::kMouseHover) delete_->SetVisible(true, true);
  if (msg == uimsg::kMouseLeave) delete_->SetVisible(false, true);
  return UIButton::HandleMessage(msg, wparam, lparam, result);
}

}  // namespace vr
