#pragma once
#include "ui/core/UIControl.h"

namespace vr {

// The tool bar at the bottom: the page buttons from the left, the resize grip
// in the bottom-right corner.
class UIRiliToolBar : public UIControl {
 public:
  const char* ClassName() const override { return "UIRiliToolBar"; }
  void Relayout() override;
};

}  // namespace vr
