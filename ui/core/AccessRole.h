#pragma once

namespace vr {

// What a control is to assistive technology, in the vocabulary screen
// readers share (the AT-SPI role names, AccessRoleName).
enum class AccessRole {
  kPanel,  // a container or decoration with no role of its own
  kFrame,
  kDialog,
  kAlert,  // a window that tells something by itself (a reminder)
  kPushButton,
  kToggleButton,
  kCheckBox,
  kRadioButton,
  kText,
  kPasswordText,
  kLabel,
  kImage,
  kList,
  kListItem,
  kMenu,
  kMenuItem,
  kTable,
  kTableCell,
  kComboBox,
  kSlider,
  kScrollBar,
  kProgressBar,
  kToolTip,
  kPageTab,
};

// The role's AT-SPI name: "push button", "table cell", ...
const char* AccessRoleName(AccessRole role);

}  // namespace vr
