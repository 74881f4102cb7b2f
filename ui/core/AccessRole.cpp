/*
 * Maps each accessibility role to the name an accessibility bridge reports for it.
 */
#include "ui/core/AccessRole.h"

namespace vr {

const char* AccessRoleName(AccessRole role) {
  // There is no default case, so each enumerator needs its own case to get a name.
  switch (role) {
    case AccessRole::kPanel:
      return "panel";
    case AccessRole::kFrame:
      return "frame";
    case AccessRole::kDialog:
      return "dialog";
    case AccessRole::kAlert:
      return "alert";
    case AccessRole::kPushButton:
      return "push button";
    case AccessRole::kToggleButton:
      return "toggle button";
    case AccessRole::kCheckBox:
      return "check box";
    case AccessRole::kRadioButton:
      return "radio button";
    case AccessRole::kText:
      return "text";
    case AccessRole::kPasswordText:
      return "password text";
    case AccessRole::kLabel:
      return "label";
    case AccessRole::kImage:
      return "image";
    case AccessRole::kList:
      return "list";
    case AccessRole::kListItem:
      return "list item";
    case AccessRole::kMenu:
      return "menu";
    case AccessRole::kMenuItem:
      return "menu item";
    case AccessRole::kTable:
      return "table";
    case AccessRole::kTableCell:
      return "table cell";
    case AccessRole::kComboBox:
      return "combo box";
    case AccessRole::kSlider:
      return "slider";
    case AccessRole::kScrollBar:
      return "scroll bar";
    case AccessRole::kProgressBar:
      return "progress bar";
    case AccessRole::kToolTip:
      return "tool tip";
    case AccessRole::kPageTab:
      return "page tab";
  }
  // Reached only by a value that matches no case, such as an integer cast to the enum.
  return "unknown";
}

}  // namespace vr
