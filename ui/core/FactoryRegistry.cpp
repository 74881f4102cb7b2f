/*
 * Maps layout element names to functions that build a control of the matching class.
 * RegisterBuiltinFactories fills the map with the built-in controls; Create then builds a new
 * control for each element read by name. Several names can share one factory, so a document
 * element name need not match the class it produces.
 */
#include "ui/core/FactoryRegistry.h"

#include "ui/controls/UIButton.h"
#include "ui/controls/UICaption.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIGif.h"
#include "ui/controls/UIImage.h"
#include "ui/controls/UILabel.h"
#include "ui/controls/UILink.h"
#include "ui/controls/UIProgress.h"
#include "ui/controls/UIRadioBox.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/controls/UIScrollView.h"
#include "ui/controls/UISlider.h"
#include "ui/controls/UISwitch.h"
#include "ui/core/UIControl.h"
#include "ui/edit/UIEditCtrl.h"

namespace vr {

FactoryRegistry& FactoryRegistry::Instance() {
  static FactoryRegistry registry;
  return registry;
}

void FactoryRegistry::Register(const std::string& elementName, ControlFactory factory) {
  // A null factory is ignored; registering a name again replaces its earlier factory.
  if (factory) factories_[elementName] = factory;
}

UIControl* FactoryRegistry::Create(const std::string& elementName) const {
  auto it = factories_.find(elementName);
  // An unknown name yields null; a known one yields a newly constructed control on each call.
  return it == factories_.end() ? nullptr : it->second();
}

namespace {
// Serves both "UIWnd" and "UIControl", which get the base control with no behaviour of its own.
UIControl* MakePlainControl() { return new UIControl(); }

template <typename T>
UIControl* Make() {
  return new T();
}
}  // namespace

void RegisterBuiltinFactories() {
  FactoryRegistry& registry = FactoryRegistry::Instance();
  // Any earlier registration, not only an earlier call, skips every built-in name, so custom
  // factories must be registered after this runs.
  if (!registry.Empty()) return;
  // The controls of the later layers (buttons, labels, edits, ...) add their
  // element names here as they are built.
  registry.Register("UIWnd", &MakePlainControl);
  registry.Register("UIControl", &MakePlainControl);
  // The rich-edit and native edits are not used by the documents; both are
  // plain edit controls here.
  registry.Register("UIEditCtrl", &Make<UIEditCtrl>);
  // All three edit element names build the same edit control.
  registry.Register("UIEdit", &Make<UIEditCtrl>);
  registry.Register("UINativeEdit", &Make<UIEditCtrl>);
  registry.Register("UIButton", &Make<UIButton>);
  registry.Register("UILabel", &Make<UILabel>);
  registry.Register("UILink", &Make<UILink>);
  registry.Register("UIGif", &Make<UIGif>);
  // "UIScrollView" is the plain container with no bar; the scrolling list with a bar, rows and
  // keys is "UIScrollVertView", registered further down.
  registry.Register("UIScrollView", &Make<UIScrollView>);
  registry.Register("UICheckBox", &Make<UICheckBox>);
  registry.Register("UIRadioBox", &Make<UIRadioBox>);
  registry.Register("UIProgress", &Make<UIProgress>);
  registry.Register("UISwitch", &Make<UISwitch>);
  registry.Register("UIImage", &Make<UIImage>);
  registry.Register("UISlider", &Make<UISlider>);
  registry.Register("UIScrollVertView", &Make<UIScrollVertView>);
  registry.Register("UICaption", &Make<UICaption>);
  registry.Register("UIComboBox", &Make<UIComboBox>);
}

}  // namespace vr
