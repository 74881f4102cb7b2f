#include "pages/PageControls.h"

#include "pages/PageBirthDay.h"
#include "pages/PageCalc.h"
#include "pages/PageNote.h"
#include "pages/TimeComBo.h"
#include "pages/UIBirthDayListItem.h"
#include "pages/UINoteItem.h"
#include "pages/UINoteListItem.h"
#include "ui/core/FactoryRegistry.h"

namespace vr {

void RegisterPageControls() {
  FactoryRegistry& registry = FactoryRegistry::Instance();
  registry.Register("PageCalc", []() -> UIControl* { return new PageCalc(); });
  registry.Register("PageNote", []() -> UIControl* { return new PageNote(); });
  registry.Register("UINoteItem", []() -> UIControl* { return new UINoteItem(); });
  registry.Register("UINoteListItem", []() -> UIControl* { return new UINoteListItem(); });
  registry.Register("PageBirthDay", []() -> UIControl* { return new PageBirthDay(); });
  registry.Register("UIBirthdayItem", []() -> UIControl* { return new UIBirthdayItem(); });
  registry.Register("UIBirthDayListItem", []() -> UIControl* { return new UIBirthDayListItem(); });
  registry.Register("TimeComBo", []() -> UIControl* { return new TimeComBo(); });
}

}  // namespace vr
