#pragma once
#include "app/DesktopNotifier.h"
#include "records/ReminderPresenter.h"

namespace vr {

// How a due reminder reaches the user: its reminder window, the primary
// signal, and, while the `notify` setting is on, a desktop notification with
// the same title and text, which also reaches a user whose screen shows a
// full-screen program or another workspace.
class ReminderAlerts : public ReminderPresenter {
 public:
  explicit ReminderAlerts(ReminderPresenter& windows) : windows_(windows) {}
  void ShowReminder(const ReminderContent& content) override;

  const DesktopNotifier& Notifier() const { return notifier_; }

 private:
  ReminderPresenter& windows_;
  DesktopNotifier notifier_;
};

}  // namespace vr
