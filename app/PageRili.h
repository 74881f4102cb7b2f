#pragma once
#include "ui/core/UIControl.h"

namespace vr {

// An area whose first child (the month grid) fills it whole.
class UIRiliArea : public UIControl {
 public:
  const char* ClassName() const override { return "UIRiliArea"; }
  void Relayout() override;
};

// The calendar page: the month grid over the whole page.
class PageRili : public UIRiliArea {
 public:
  const char* ClassName() const override { return "PageRili"; }
};

}  // namespace vr
