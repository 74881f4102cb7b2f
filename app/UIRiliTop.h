#pragma once
#include "ui/core/UIControl.h"

namespace vr {

// The top bar: the clock and the weather strip on the left, the caption
// buttons and the month navigation on the right, placed by the bar's width
// whenever it is sized. The selected-date line keeps its place from the
// layout document.
class UIRiliTop : public UIControl {
 public:
  const char* ClassName() const override { return "UIRiliTop"; }
  void Relayout() override;
};

}  // namespace vr
