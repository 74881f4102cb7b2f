/*
 * Maps three layout element names to factory functions that create each control with its default
 * constructor, so layout documents can instantiate them by name.
 */
#include "views/ViewControls.h"

#include "ui/core/FactoryRegistry.h"
#include "views/DayCombox.h"
#include "views/FlagList.h"
#include "views/UIRiliCtrl.h"

namespace vr {

void RegisterViewControls() {
  FactoryRegistry& registry = FactoryRegistry::Instance();
  registry.Register("UIRiliCtrl", []() -> UIControl* { return new UIRiliCtrl(); });
  registry.Register("DayCombox", []() -> UIControl* { return new DayCombox(); });
  registry.Register("FlagList", []() -> UIControl* { return new FlagList(); });
}

}  // namespace vr
