#pragma once
#include "ui/controls/UILabel.h"

namespace vr {

// A label whose text follows the colour scheme (themeclr): white on the dark
// scheme, the dark grey on the light one, whatever its own `clr` says.
class UIThemeLabel : public UILabel {
 public:
  UIThemeLabel() = default;

  const char* ClassName() const override { return "UIThemeLabel"; }
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Paint(UIGraphics& g) override;

 protected:
  ~UIThemeLabel() override = default;

 private:
  // The scheme the text renderer was last coloured for: 1 white, 0 dark,
  // -1 not yet. The colour text is parsed only when the scheme changes.
  int colouredFor_ = -1;
};

}  // namespace vr
