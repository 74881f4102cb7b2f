/*
 * Edits one password entry in a modal dialog, on a copy held in entry_ with the typed confirmation
 * beside it in confirmation_. Run opens the entry before the window exists, and OnCreated fills
 * the five edits and the class combo from the copy. Save reads every field back, asks
 * pass_rules::EditRefusal whether the entry and its confirmation may be stored, and only then
 * updates or adds it, closing with 1. Both secret strings are wiped before each is replaced and
 * again in the destructor.
 */
#include "pages/EditPassDlg.h"

#include "pages/PassRules.h"
#include "records/GuidText.h"
#include "records/NoteMgr.h"
#include "records/VaultKey.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/core/UIMessages.h"
#include "ui/edit/UIEditCtrl.h"
#include "views/RecordFailure.h"

namespace vr {
namespace {

// The combo's order gives the stored category: 0 is 本地, 3 is 其他.
constexpr const char* kClassTexts[] = {"本地", "互联网", "私密", "其他"};
constexpr int kClasses = 4;

}  // namespace

EditPassDlg::EditPassDlg(WindowSystem& system, NoteMgr& records)
    : UIHostWnd(system, kDocument), records_(records) {}

EditPassDlg::~EditPassDlg() {
  // Runs when the last reference goes, so the secrets are wiped whether or not the entry was
  // saved.
  WipeSecret(entry_.pass);
  WipeSecret(confirmation_);
}

int EditPassDlg::Run(UIWindowImp* parent, NoteMgr& records, const PassData* entry) {
  // Without a parent nothing is edited and the result is 0, the same as a cancel.
  if (!parent) return 0;
  UIRefPtr<EditPassDlg> editor(new EditPassDlg(parent->System(), records));
  editor->Open(entry);
  if (!editor->Create(parent)) return 0;
  editor->ShowHost(true);
  return editor->DoModal(parent);
}

bool EditPassDlg::Create(UIWindowImp* parent) {
  WindowParams params;
  params.kind = WindowKind::kDialog;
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

void EditPassDlg::Open(const PassData* entry) {
  if (entry) {
    entry_ = *entry;
    editing_ = true;
  } else {
    entry_ = PassData();
    entry_.guid = MakeGuidText();
    entry_.category = 0;
    editing_ = false;
  }
  // The confirmation starts as the stored password, so both password fields show the same text
  // when editing begins.
  confirmation_ = entry_.pass;
  if (Native()) FillControls();
}

void EditPassDlg::OnCreated() { FillControls(); }

void EditPassDlg::FillControls() {
  // An edit missing from the document is skipped.
  const auto fill = [this](const char* id, const std::string& text) {
    if (auto* edit = dynamic_cast<UIEditCtrl*>(FindById(id)))
      edit->SendMsg(uimsg::kSetText, 0, reinterpret_cast<intptr_t>(text.c_str()));
  };
  fill("idpass_ed_name", entry_.name);
  fill("idpass_ed_user", entry_.user);
  fill("idpass_ed_pass", entry_.pass);
  fill("idpass_ed_pass2", confirmation_);
  fill("idpass_ed_address", entry_.url);
  if (auto* combo = dynamic_cast<UIComboBox*>(FindById("idpass_class"))) {
    // Filled only once, so reopening does not append the four classes again.
    if (combo->Items().empty()) {
      for (const char* text : kClassTexts) combo->AddItem(text);
    }
    const bool known = entry_.category >= 0 && entry_.category < kClasses;
    // An unknown category shows 本地, and saving without a change then stores 0.
    combo->SetCurSel(known ? entry_.category : 0);
  }
  Invalidate(nullptr);
}

std::string EditPassDlg::EditText(const char* id) {
  auto* edit = dynamic_cast<UIEditCtrl*>(FindById(id));
  // A missing edit yields an empty string, which then goes to EditRefusal like typed text.
  return edit ? edit->EditText() : std::string();
}

bool EditPassDlg::Save() {
  entry_.name = EditText("idpass_ed_name");
  entry_.user = EditText("idpass_ed_user");
  // The old password is wiped before it is overwritten rather than just released.
  WipeSecret(entry_.pass);
  entry_.pass = EditText("idpass_ed_pass");
  WipeSecret(confirmation_);
  confirmation_ = EditText("idpass_ed_pass2");
  entry_.url = EditText("idpass_ed_address");
  auto* combo = dynamic_cast<UIComboBox*>(FindById("idpass_class"));
  // No combo, or no selection (-1), stores category 0.
  entry_.category = combo && combo->GetCurSel() >= 0 ? combo->GetCurSel() : 0;
  // Keeps the editor alive if it is closed while a message box's loop runs.
  UIRefHold<EditPassDlg> self(this);  // the message boxes run a nested loop
  const std::string refusal = pass_rules::EditRefusal(entry_, confirmation_);
  // An empty refusal means the entry may be stored; any other text is shown to the user as the
  // reason.
  if (!refusal.empty()) {
    MsgBox(this, refusal, "确定");
    return false;
  }
  const bool stored = editing_ ? records_.UpdatePass(entry_) : records_.AddPass(entry_);
  if (!stored) {
    // The editor stays open with everything typed.
    TellRecordFailure(this, records_, RecordAction::kSave);
    return false;
  }
  Close(1);
  return true;
}

void EditPassDlg::Close(int result) {
  if (ModalRunning()) {
    EndModal(result);
  } else {
    CloseHost();
  }
}

int EditPassDlg::OnNotify(const UIEvent& event) {
  if (event.name != "click") return UIHostWnd::OnNotify(event);
  if (event.id == "btn_PassSave") {
    (void)Save();
  } else if (event.id == "btn_PassCancel" || event.id == "btnclose") {
    Close(0);
  } else {
    // Unhandled clicks go to the base; this editor has no date button.
    return UIHostWnd::OnNotify(event);
  }
  return 1;
}

}  // namespace vr
