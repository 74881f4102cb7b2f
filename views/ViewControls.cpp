#include "views/ViewControls.h"

#include "ui/core/FactoryRegistry.h"
#include "views/UIRiliCtrl.h"

namespace vr {

void RegisterViewControls() {
  FactoryRegistry::Instance().Register("UIRiliCtrl",
                                       []() -> UIControl* { return new UIRiliCtrl(); });
}

}  // namespace vr
