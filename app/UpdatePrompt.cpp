/*
 * The reporter runs on the update library's thread and only posts a task. On the UI thread that
 * task asks `owner` for a window and shows the result over it, or drops the result when there is
 * none. A failed check gets the warning box.
 */
#include "app/UpdatePrompt.h"

#include "net/AppIdentity.h"
#include "net/UpdateCheck.h"
#include "platform/OpenUrl.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/host/ThreadTask.h"

namespace vr {

void InstallUpdatePrompt(std::function<UIWindowImp*()> owner) {
  SetUpdateReporter([owner](const UpdateResult& result, bool) {
    // On the library's thread: the box is shown by the UI thread.
    (void)PostTask(new ThreadTaskPost([owner, result] {
      if (UIWindowImp* parent = owner()) ShowUpdateResult(parent, result);
    }));
  });
}

void RemoveUpdatePrompt() { SetUpdateReporter(nullptr); }

void ShowUpdateResult(UIWindowImp* parent, const UpdateResult& result) {
  const UpdateMessage m = MessageForUpdate(result, VersionString());
  const int pressed = result.outcome == UpdateOutcome::kFailed
                          ? MsgBoxWarn(parent, m.text, m.captions)
                          : MsgBox(parent, m.text, m.captions);
  // An openButton of 0 means the box has no open button, so no press can open the page.
  if (m.openButton != 0 && pressed == m.openButton) (void)OpenUrl(result.page);
}

}  // namespace vr
