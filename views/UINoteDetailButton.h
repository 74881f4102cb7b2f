#pragma once
#include <string>

#include "ui/controls/UIButton.h"

namespace vr {

// The body of one note row of the day detail panel: the note's text, and
// inside it the row's delete button (id "btn_note_detail_delete"), shown
// only while the pointer is over the body or the button itself.
class UINoteDetailButton : public UIButton {
 public:
  UINoteDetailButton(std::string guid, bool darkScheme);

  const std::string& NoteGuid() const { return guid_; }
  UIButton* DeleteButton() const { return delete_; }

  // --- UIButton ---
  const char* ClassName() const override { return "UINoteDetailButton"; }
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;

 protected:
  ~UINoteDetailButton() override = default;

 private:
  std::string guid_;
  UIButton* delete_;  // a child: the tree owns it
};

}  // namespace vr
