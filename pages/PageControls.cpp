/*
 * Fills the process-wide factory registry with a creator for each page control. Each creator is
 * keyed by the class name that layout documents use, so a document naming one of these gets a new
 * instance. This must run before any layout that names these classes is built.
 */
#include "pages/PageControls.h"

#include "pages/PageBirthDay.h"
#include "pages/PageCalc.h"
#include "pages/PageNote.h"
#include "pages/PagePass.h"
#include "pages/PasswordCtrl.h"
#include "pages/TimeComBo.h"
#include "pages/UIBirthDayListItem.h"
#include "pages/UILabelCpy.h"
#include "pages/UINoteItem.h"
#include "pages/UINoteListItem.h"
#include "pages/UIPassListItem.h"
#include "ui/core/FactoryRegistry.h"

namespace vr {

void RegisterPageControls() {
  FactoryRegistry& registry = FactoryRegistry::Instance();
  // Each key matches the class's ClassName(); a mismatch would leave that name unknown to layout
  // documents.
  registry.Register("PageCalc", []() -> UIControl* { return new PageCalc(); });
  registry.Register("PageNote", []() -> UIControl* { return new PageNote(); });
  registry.Register("UINoteItem", []() -> UIControl* { return new UINoteItem(); });
  registry.Register("UINoteListItem", []() -> UIControl* { return new UINoteListItem(); });
  registry.Register("PageBirthDay", []() -> UIControl* { return new PageBirthDay(); });
  registry.Register("UIBirthdayItem", []() -> UIControl* { return new UIBirthdayItem(); });
  registry.Register("UIBirthDayListItem", []() -> UIControl* { return new UIBirthDayListItem(); });
  registry.Register("PagePass", []() -> UIControl* { return new PagePass(); });
  registry.Register("PasswordCtrl", []() -> UIControl* { return new PasswordCtrl(); });
  registry.Register("UILabelCpy", []() -> UIControl* { return new UILabelCpy(); });
  registry.Register("UIPassListItem", []() -> UIControl* { return new UIPassListItem(); });
  registry.Register("TimeComBo", []() -> UIControl* { return new TimeComBo(); });
}

}  // namespace vr
