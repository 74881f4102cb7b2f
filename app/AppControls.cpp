/*
 * Registers the application's control classes with the framework's factory registry and installs a
 * hook that sets default attributes by class name. RegisterAppControls registers the framework's
 * built-in classes first, then the theme, view, weather and page groups, then this module's own
 * classes by name. The last step makes ApplyDefaultLook the registry's creation hook.
 */
#include "app/AppControls.h"

#include <cstring>

#include "app/DayMonthArea.h"
#include "app/PageRili.h"
#include "app/UIPortrait.h"
#include "app/UIReSizeCtrl.h"
#include "app/UIRiliToolBar.h"
#include "app/UIRiliTop.h"
#include "app/theme/ThemeControls.h"
#include "pages/PageControls.h"
#include "ui/core/FactoryRegistry.h"
#include "views/ViewControls.h"
#include "weather/WeatherControls.h"

namespace vr {
namespace {

// Each registered name maps to one of these, which default-constructs T with new; T must derive
// from UIControl and have a default constructor.
template <class T>
UIControl* Make() {
  return new T();
}

}  // namespace

// Matches the exact ClassName string, so a subclass that reports its own name (DayCombox reports
// "DayCombox", not "UILabel") gets none of these defaults. Any class not listed is left untouched.
void ApplyDefaultLook(UIControl* c) {
  const char* name = c->ClassName();
  if (std::strcmp(name, "UIButton") == 0) {
    c->SetAttribute("cursor", "hand");
  } else if (std::strcmp(name, "UILabel") == 0) {
    c->SetAttribute("hit", "false");
    c->SetAttribute("clr", "#ff60656f");
    c->SetAttribute("font", "15");
  } else if (std::strcmp(name, "UICheckBox") == 0) {
    c->SetAttribute("ckimg", "img\\btn\\btn_checkbox2.png");
    c->SetAttribute("unckimg", "img\\btn\\btn_checkbox1.png");
    c->SetAttribute("clr", "#ff60656f");
  } else if (std::strcmp(name, "UIRadioBox") == 0) {
    c->SetAttribute("ckimg", "img\\btn\\btn_radiobox2.png");
    c->SetAttribute("unckimg", "img\\btn\\btn_radiobox1.png");
    c->SetAttribute("clr", "#ff60656f");
  } else if (std::strcmp(name, "UIComboBox") == 0) {
    c->SetAttribute("back", "img\\btn\\cb_back.png");
    c->SetAttribute("thumb", "img\\btn\\btn_arrow.png");
    c->SetAttribute("clr", "#ff60656f");
    c->SetAttribute("clr3", "#ffc4c8d0");
    c->SetAttribute("font", "14");
  }
}

void RegisterAppControls() {
  RegisterBuiltinFactories();
  FactoryRegistry& registry = FactoryRegistry::Instance();
  RegisterThemeControls();
  RegisterViewControls();
  RegisterWeatherControls();
  RegisterPageControls();
  registry.Register("UIRiliTop", &Make<UIRiliTop>);
  registry.Register("UIRiliToolBar", &Make<UIRiliToolBar>);
  registry.Register("UIReSizeCtrl", &Make<UIReSizeCtrl>);
  registry.Register("UIPortrait", &Make<UIPortrait>);
  registry.Register("UIRiliArea", &Make<UIRiliArea>);
  registry.Register("PageRili", &Make<PageRili>);
  registry.Register("DayMonthArea", &Make<DayMonthArea>);
  // The hook is installed once every class is registered.
  registry.SetCreationHook(&ApplyDefaultLook);
}

}  // namespace vr
