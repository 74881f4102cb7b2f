/*
 * Registers a factory for each themed control class, so layout documents can create them by class
 * name.
 */
#include "app/theme/ThemeControls.h"

#include "app/theme/UIMainBgnd.h"
#include "app/theme/UIThemeButton.h"
#include "app/theme/UIThemeLabel.h"
#include "ui/core/FactoryRegistry.h"

namespace vr {

namespace {
// One factory function per control type, each call returning a newly allocated control.
template <typename T>
UIControl* Make() {
  return new T();
}
}  // namespace

void RegisterThemeControls() {
  RegisterBuiltinFactories();  // does nothing once the registry has entries
  FactoryRegistry& registry = FactoryRegistry::Instance();
  registry.Register("UIMainBgnd", &Make<UIMainBgnd>);
  registry.Register("UIThemeButton", &Make<UIThemeButton>);
  registry.Register("UIThemeLabel", &Make<UIThemeLabel>);
}

}  // namespace vr
