/*
 * Runs the code-change dialog. Run makes the dialog, creates its owned native window centred over
 * the parent and runs it modally, and clicks then arrive at OnNotify. The save button calls Save,
 * which reads the three edits and asks the pass rules for a refusal message. A refusal or a failed
 * store is shown while the dialog stays open; otherwise the dialog ends with 1. Close ends the
 * modal loop when one runs and otherwise closes the host window.
 */
#include "pages/SetPassWordDlg.h"

#include "pages/PassRules.h"
#include "records/NoteMgr.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/edit/UIEditCtrl.h"
#include "views/RecordFailure.h"

namespace vr {

SetPassWordDlg::SetPassWordDlg(WindowSystem& system, NoteMgr& records)
    : UIHostWnd(system, kDocument), records_(records) {}

int SetPassWordDlg::Run(UIWindowImp* parent, NoteMgr& records) {
  if (!parent) return 0;
  // The reference pointer keeps the dialog alive through DoModal; a null parent or a failed Create
  // returns 0, the same result as a cancel.
  UIRefPtr<SetPassWordDlg> dialog(new SetPassWordDlg(parent->System(), records));
  if (!dialog->Create(parent)) return 0;
  dialog->ShowHost(true);
  return dialog->DoModal(parent);
}

bool SetPassWordDlg::Create(UIWindowImp* parent) {
  WindowParams params;
  params.kind = WindowKind::kDialog;
  // The owner is the parent's native id, or 0 when the parent has no native window.
  params.owner = parent && parent->Native() ? parent->Native()->Id() : 0;
  params.skipTaskbar = true;
  params.skipPager = true;
  params.title = kTitle;
  if (!CreateNative(params)) return false;
  SetOwner(parent);
  CenterWindow(parent);
  SetKeepInWorkArea(true);
  return true;
}

std::string SetPassWordDlg::EditText(const char* id) {
  auto* edit = dynamic_cast<UIEditCtrl*>(FindById(id));
  // A missing or non-edit control reads as empty text, which the rules then judge like an empty
  // field.
  return edit ? edit->EditText() : std::string();
}

bool SetPassWordDlg::Save() {
  const std::string oldCode = EditText("idpass_old_pass");
  const std::string newCode = EditText("idpass_pass1");
  const std::string confirmation = EditText("idpass_pass2");
  // The held reference lets the dialog outlive a close that happens inside those loops before Save
  // returns.
  UIRefHold<SetPassWordDlg> self(this);  // the message boxes run a nested loop
  const std::string refusal =
      pass_rules::CodeChangeRefusal(records_, oldCode, newCode, confirmation);
  if (!refusal.empty()) {
    MsgBox(this, refusal, "确定");
    return false;
  }
  // Reached only when the rules return an empty refusal; a failed store is reported and the dialog
  // stays open.
  if (!records_.SetLockCode(newCode)) {
    TellRecordFailure(this, records_, RecordAction::kSave);
    return false;
  }
  Close(1);
  return true;
}

// With a modal loop running, the result becomes the value Run returns; without one, the host
// window is simply closed.
void SetPassWordDlg::Close(int result) {
  if (ModalRunning()) {
    EndModal(result);
  } else {
    CloseHost();
  }
}

int SetPassWordDlg::OnNotify(const UIEvent& event) {
  // Only clicks are handled here; other events, and clicks on other ids, go to the base.
  if (event.name != "click") return UIHostWnd::OnNotify(event);
  if (event.id == "btn_PassSave") {
    (void)Save();
  } else if (event.id == "btn_PassCancel" || event.id == "btnclose") {
    Close(0);
  } else {
    return UIHostWnd::OnNotify(event);
  }
  return 1;
}

}  // namespace vr
