/*
 * Shows each reminder through the wrapped presenter, adding a desktop notification while notify is
 * on.
 */
#include "app/ReminderAlerts.h"

#include "app/GlobalSetting.h"

namespace vr {

void ReminderAlerts::ShowReminder(const ReminderContent& content) {
  windows_.ShowReminder(content);
  if (GetGlobalSetting().notify) notifier_.Send(content.title, content.text);
}

}  // namespace vr
