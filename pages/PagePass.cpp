/*
 * Runs the password vault page. A typed code is checked on a worker thread, and the answer comes
 * back through the window loop. Then either the vault opens or the keypad says why not. Wrong
 * codes feed a throttle that may impose a countdown. An open vault locks again on idle time, on
 * hiding or on the lock button. Locking clears the rows and closes the vault. Entries are listed
 * by category as on the other record pages. A copied password is wiped from the clipboard after a
 * delay if it is still there.
 */
#include "pages/PagePass.h"

#include <algorithm>
#include <cstdio>

#include "pages/EditPassDlg.h"
#include "pages/PassInput.h"
#include "pages/PassRules.h"
#include "pages/PasswordCtrl.h"
#include "pages/SetPassWordDlg.h"
#include "pages/UILabelCpy.h"
#include "pages/UINoteItem.h"
#include "pages/UIPassListItem.h"
#include "platform/Clipboard.h"
#include "platform/WindowSystem.h"
#include "records/NoteMgr.h"
#include "records/VaultKey.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIRefObj.h"
#include "ui/resources/LayoutBuilder.h"
#include "views/RecordFailure.h"

namespace vr {
namespace {

// No add button id is given here; idAddPass is handled in OnPageEvent instead.
const RecordPage::Ids kIds = {"idpassclass", "idpassarea", "idpass_list",     "idpassnorecord",
                              "idclosepass", nullptr,      "idpass_it_modify"};

// Categories 0 to 3 match the four entries; any other category is in no class.
constexpr int kClasses = 4;

std::vector<RecordPage::ClassEntry> Entries() {
  return {{"idpass_class1", "本地"},
          {"idpass_class2", "互联网"},
          {"idpass_class3", "私密"},
          {"idpass_class4", "其他"}};
}

}  // namespace

PagePass::PagePass() : RecordPage(kIds, Entries()) {}

PagePass::~PagePass() {
  // Expiring alive_ first makes a posted CodeChecked task do nothing. Waiting on checking_ then
  // keeps the worker from outliving the page it captured.
  alive_.reset();
  if (checking_.valid()) checking_.wait();
  if (records_) {
    records_->RemovePassObserver(this);
    records_->CloseVault();
  }
  // The program is quitting: a password still on the clipboard goes too.
  if (!copied_.empty()) {
    const std::optional<std::string> now = ProcessClipboard().GetText();
    // The clipboard is cleared only when it still holds exactly the copied text.
    if (now && *now == copied_) (void)ProcessClipboard().SetText(std::string());
  }
  WipeSecret(copied_);
}

void PagePass::Attach(NoteMgr& records) {
  // A second call is ignored, so the observer is added only once.
  if (records_) return;
  records_ = &records;
  records.AddPassObserver(this);
  // Locks before the rows are built, so they are filled while the vault is closed.
  Lock();
  BuildClassList();
  SelectClass(0);
}

// --- Lock --------------------------------------------------------------------------------

PasswordCtrl* PagePass::Keypad() const {
  // Null when the layout has no keypad; every caller checks for that.
  return dynamic_cast<PasswordCtrl*>(const_cast<PagePass*>(this)->FindById("idlockpassword"));
}

void PagePass::ShowLocked(bool locked) {
  locked_ = locked;
  if (locked) {
    // The idle timer stops, since a locked page has nothing to time out.
    KillControlTimer(kIdleTimer);
    // The rows' labels hold plain texts: they go with the key.
    ClearRows();
    if (records_) records_->CloseVault();
  }
  if (UIControl* c = FindById("id_lock_pass")) c->SetVisible(locked, true);
  if (UIControl* c = FindById("id_unlock_pass")) c->SetVisible(!locked, true);
  if (PasswordCtrl* keypad = Keypad()) {
    keypad->ClearInput();
    // While a countdown runs, the keypad keeps the countdown's notice.
    if (locked && waitLeft_ == 0) keypad->SetNotice(RestingNotice());
  }
  Invalidate(nullptr);
}

std::string PagePass::RestingNotice() const {
  // The default-code notice shows only while the lock code is still the default; otherwise the
  // keypad rests blank.
  return records_ && records_->IsDefaultLockCode() ? PasswordCtrl::kDefaultNotice : "";
}

void PagePass::OnHidden() {
  if (Checking()) dropCheck_ = true;  // a code typed before leaving opens nothing
  // Hiding an unlocked page locks it.
  if (!locked_) Lock();
}

void PagePass::Lock() {
  ShowLocked(true);
  // Focus is requested only when the page itself is visible.
  if (PasswordCtrl* keypad = Keypad(); keypad && IsVisibleSelf()) keypad->RequestFocus();
}

void PagePass::OnShown() {
  if (PasswordCtrl* keypad = Keypad(); keypad && locked_) keypad->RequestFocus();
}

void PagePass::TryCode() {
  PasswordCtrl* keypad = Keypad();
  // Ignored while a countdown runs or while Checking() reports a pending check, and ignored before
  // Attach.
  if (!keypad || !records_ || waitLeft_ > 0 || Checking()) return;
  std::string code = keypad->Digits();
  keypad->ClearInput();
  UIWindowImp* window = Window();
  // Without a window there is no loop to post back to, so the code is checked synchronously here.
  if (!window) {
    ShowResult(records_->OpenVault(code));
    WipeSecret(code);
    return;
  }
  // The keypad refuses input during the check, and its previous notice is kept to restore
  // afterwards.
  keypad->SetAccepting(false);
  noticeBeforeCheck_ = keypad->Notice();
  keypad->SetNotice(kChecking);
  // Cleared here, so only a hide during this check discards its result.
  dropCheck_ = false;
  WindowLoop& loop = window->System().Loop();
  // The worker captures its own copy of the records pointer, the moved code, the loop and a weak
  // alive token. It prepares the opening away from the window thread.
  checking_ = std::async(std::launch::async, [this, records = records_, code = std::move(code),
                                              &loop, alive = std::weak_ptr<int>(alive_)]() mutable {
    NoteMgr::VaultOpening opening = records->PrepareOpenVault(code);
    WipeSecret(code);
    // The page waits for this thread before it goes, so `this` is valid
    // while `alive` is.
    (void)loop.PostTask([this, alive] {
      if (!alive.expired()) CodeChecked();
    });
    // The opening becomes the future's value, which CodeChecked collects.
    return opening;
  });
}

void PagePass::CodeChecked() {
  // After get() the future is no longer valid, so a second call returns here.
  if (!checking_.valid()) return;
  // The task is posted just before the worker returns, so get() waits at most for that return.
  NoteMgr::VaultOpening opening = checking_.get();
  if (PasswordCtrl* keypad = Keypad()) {
    keypad->SetAccepting(true);
    keypad->SetNotice(noticeBeforeCheck_);  // until the answer says more
  }
  // A page hidden during the check discards the result and shows the resting notice.
  if (dropCheck_) {
    dropCheck_ = false;
    if (PasswordCtrl* keypad = Keypad()) keypad->SetNotice(RestingNotice());
    return;  // the opening and its key go unused
  }
  // The opening is finished on the window thread, which is where the answer is shown.
  ShowResult(records_->FinishOpenVault(std::move(opening)));
}

void PagePass::ShowResult(NoteMgr::VaultResult result) {
  PasswordCtrl* keypad = Keypad();
  if (!keypad) return;
  switch (result) {
    case NoteMgr::VaultResult::kOpened:
      // A success resets the throttle. The rows are refilled because locking cleared them.
      throttle_.Succeeded();
      ShowLocked(false);
      SelectClass(SelectedClass());  // the rows, now with their plain texts
      RestartIdleTimer();
      return;
    case NoteMgr::VaultResult::kWrongCode:
      // Failed() gives the seconds to wait, and 0 while more attempts are allowed.
      if (const int wait = throttle_.Failed(); wait > 0) {
        StartWait(wait);
      } else {
        keypad->SetNotice(kWrongCode);
      }
      return;
    case NoteMgr::VaultResult::kKeyUnavailable:
      keypad->SetNotice(kKeyUnavailable);
      return;
    case NoteMgr::VaultResult::kFailed:
      keypad->SetNotice(kOpenFailed);
      return;
  }
}

void PagePass::StartWait(int seconds) {
  waitLeft_ = seconds + 1;  // the first tick shows the full wait
  if (PasswordCtrl* keypad = Keypad()) keypad->SetAccepting(false);
  // For example, StartWait(30) sets 31, and this call shows 30 at once; each timer tick then takes
  // one away.
  TickWait();
  SetControlTimer(kWaitTimer, 1000);
}

void PagePass::TickWait() {
  PasswordCtrl* keypad = Keypad();
  // At 0 the keypad accepts input again with the wrong-code notice. For a 30-second wait this
  // happens on the 30th timer tick.
  if (--waitLeft_ <= 0) {
    waitLeft_ = 0;
    KillControlTimer(kWaitTimer);
    if (keypad) {
      keypad->SetAccepting(true);
      keypad->SetNotice(kWrongCode);
    }
    return;
  }
  char text[96];
  // kWaitNotice takes the remaining seconds; snprintf cuts any text longer than 95 bytes.
  std::snprintf(text, sizeof text, kWaitNotice, waitLeft_);
  if (keypad) keypad->SetNotice(text);
}

void PagePass::RestartIdleTimer() {
  // A locked page has nothing to time out. Otherwise the timer restarts with the full kIdleLockMs.
  if (locked_) return;
  KillControlTimer(kIdleTimer);
  SetControlTimer(kIdleTimer, kIdleLockMs);
}

// --- Rows --------------------------------------------------------------------------------

int PagePass::RowHeight() const { return UIPassListItem::kHeight; }

UINoteItem* PagePass::NewClassEntry() const { return new UIPassItem(); }

const char* PagePass::RowDocument() const { return UIPassListItem::kDocument; }

void PagePass::FillRecordRow(UIRecordListItem* row, void* record) {
  if (auto* shown = dynamic_cast<UIPassListItem*>(row))
    shown->Fill(*static_cast<PassData*>(record));
}

void PagePass::FillClass(int index) {
  if (!records_) return;
  for (const auto& entry : records_->Passes()) {
    // Categories are compared directly, so an entry outside 0..3 is listed only by a search.
    if (entry->category == index) AppendRecord(entry.get());
  }
}

void PagePass::FillSearch(const std::string& text) {
  if (!records_) return;
  for (const auto& entry : records_->Passes()) {
    if (pass_rules::Matches(*entry, text)) AppendRecord(entry.get());
  }
}

std::vector<int> PagePass::Counts() const {
  // Fixed at kClasses, so any category outside 0..3 is skipped below.
  std::vector<int> counts(kClasses, 0);
  if (!records_) return counts;
  for (const auto& entry : records_->Passes()) {
    if (entry->category >= 0 && entry->category < kClasses) ++counts[entry->category];
  }
  return counts;
}

bool PagePass::OnPassChanged(const PassData* entry, RecordChange change) {
  if (!entry) return true;
  const bool belongs = entry->category == SelectedClass();
  // A delete, or a modification that moved the entry out of the shown category, drops its row.
  // Otherwise an entry now in the shown category is appended once.
  if (change == RecordChange::Deleted || (change == RecordChange::Modified && !belongs)) {
    RemoveRecord(entry);
  } else if (belongs && !Listed(entry)) {
    AppendRecord(const_cast<PassData*>(entry));
  }
  ListChanged();  // a modified record's row in view is filled anew with the others
  return true;
}

// --- Buttons -----------------------------------------------------------------------------

PassData* PagePass::EntryOfRow(const UIControl* control) const {
  for (; control && control != this; control = control->Parent()) {
    if (const auto* row = dynamic_cast<const UIRecordListItem*>(control)) {
      if (!records_) return nullptr;
      // FindPass takes a PassData, so a key is built that carries only the row's guid.
      PassData key;
      key.guid = row->Guid();
      return records_->FindPass(key);
    }
  }
  return nullptr;
}

bool PagePass::OnChildEvent(const UIEvent& event) {
  // Any child event counts as activity and pushes the idle lock back.
  RestartIdleTimer();
  return RecordPage::OnChildEvent(event);
}

bool PagePass::OnPageEvent(const UIEvent& event) {
  if (!records_) return false;
  // A keypad input event starts a code check.
  if (event.name == PasswordCtrl::kInputEvent) {
    TryCode();
    return true;
  }
  if (event.name != "click") return false;
  const std::string& id = event.id;
  if (id == "idAddPass") {
    OpenEditor(nullptr);
  } else if (id == "idpass_it_modify") {
    OpenEditor(EntryOfRow(event.sender));
  } else if (id == "idpass_it_delete") {
    Delete(EntryOfRow(event.sender));
  } else if (id == "btn_pw_key") {
    Lock();
  } else if (id == "btn_pw_set") {
    ChangeCode();
  } else if (dynamic_cast<UILabelCpy*>(event.sender)) {
    WatchCopied(event.sender->Text());
  } else {
    return false;
  }
  return true;
}

void PagePass::OpenEditor(const PassData* entry) {
  UIWindowImp* window = Window();
  if (!window) return;
  // Counted so that an idle timer firing during the modal editor restarts instead of locking.
  ++dialogsOpen_;
  EditPassDlg::Run(window, *records_, entry);
  --dialogsOpen_;
  RestartIdleTimer();
}

void PagePass::ChangeCode() {
  UIWindowImp* window = Window();
  if (!window) return;
  ++dialogsOpen_;
  SetPassWordDlg::Run(window, *records_);
  --dialogsOpen_;
  RestartIdleTimer();
}

void PagePass::Delete(const PassData* entry) {
  if (!entry) return;
  PassData key;
  key.guid = entry->guid;  // the box runs a nested loop
  UIRefHold<UIControl> self(this);
  if (MsgBoxWarn(Window(), "确定要删除这条记录吗？", "取消|删除") != 2) return;
  if (!records_->FindPass(key)) return;  // gone meanwhile
  // A successful delete ends here. A refused one posts its box below.
  if (records_->DeletePass(key)) return;
  // Told once the question's box has gone, so the two boxes never overlap.
  UIWindowImp* window = Window();
  if (!window) return;
  std::weak_ptr<int> alive = window->AliveToken();
  // The text is built now, while LastError still describes this delete.
  const std::string text = RecordFailureText(RecordAction::kDelete, records_->LastError());
  window->System().Loop().PostTask([window, alive, text] {
    if (!alive.expired()) MsgBoxWarn(window, text, "确定");
  });
}

// --- Clipboard ---------------------------------------------------------------------------

void PagePass::WatchCopied(const std::string& text) {
  if (text.empty()) return;
  // The previous secret is wiped before it is replaced, and the countdown restarts with the full
  // kClipboardWipeMs.
  WipeSecret(copied_);
  copied_ = text;
  KillControlTimer(kWipeTimer);
  SetControlTimer(kWipeTimer, kClipboardWipeMs);
}

void PagePass::WipeClipboard() {
  // The timer fires once per copy, so it is stopped before the check.
  KillControlTimer(kWipeTimer);
  // Something copied since then is the user's and stays.
  const std::optional<std::string> now = ProcessClipboard().GetText();
  if (now && *now == copied_) (void)ProcessClipboard().SetText(std::string());
  WipeSecret(copied_);
}

bool PagePass::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  // Each of the page's three timers is consumed here and never reaches the base.
  if (msg == uimsg::kTimer && wparam == kWipeTimer) {
    WipeClipboard();
    SetHandled(true);
    return true;
  }
  if (msg == uimsg::kTimer && wparam == kWaitTimer) {
    TickWait();
    SetHandled(true);
    return true;
  }
  if (msg == uimsg::kTimer && wparam == kIdleTimer) {
    // Typing into the entry editor or the code dialog is not idling, and
    // their save needs the open vault.
    if (dialogsOpen_ > 0) {
      RestartIdleTimer();
    } else {
      Lock();
    }
    SetHandled(true);
    return true;
  }
  // Key messages up to 8 past kKeyDown, and the mouse range from move to horizontal wheel, count
  // as activity. Every message then still goes to the base.
  const bool input = (msg >= uimsg::kKeyDown && msg <= uimsg::kKeyDown + 8) ||
                     (msg >= uimsg::kMouseMove && msg <= uimsg::kMouseHWheel);
  if (input) RestartIdleTimer();
  return RecordPage::HandleMessage(msg, wparam, lparam, result);
}

// --- Look --------------------------------------------------------------------------------

void PagePass::ApplyTheme(bool white, int backalphaPercent) {
  RecordPage::ApplyTheme(white, backalphaPercent);
  // The keypad is recoloured after the base has themed the rest.
  if (PasswordCtrl* keypad = Keypad()) keypad->SetWhite(white);
  Invalidate(nullptr);
}

void PagePass::Relayout() {
  RecordPage::Relayout();
  const int w = Width(), h = Height();
  const auto place = [this](const char* id, int x, int y, int cw, int ch) {
    if (UIControl* c = FindById(id)) c->SetPos(x, y, cw, ch);
  };
  const int bodyH = h - kHeadHeight - 1;
  // The lock and unlock panels share the body under the head bar, and only one of them is visible
  // at a time.
  place("id_lock_pass", 0, kHeadHeight + 1, w, bodyH);
  place("id_unlock_pass", 0, kHeadHeight + 1, w, bodyH);
  // The keypad is centred, and clamped to the top when the body is shorter than the keypad.
  place("idlockpassword", (w - PasswordCtrl::kWidth) / 2,
        std::max(0, (bodyH - PasswordCtrl::kHeight) / 2), PasswordCtrl::kWidth,
        PasswordCtrl::kHeight);
  // The class list and the area sit in the unlocked part, under the head bar.
  const int areaW = w - kClassListWidth - 1;
  place("idpassclass", 0, 0, kClassListWidth, bodyH);
  place("idpassarea", kClassListWidth + 1, 0, areaW, bodyH);
  place("idpassareatop", 0, 0, areaW, 40);
  place("idpassareatop_btn", w - 231, 3, 80, 30);
  // The list starts below the 40-pixel top bar and a one-pixel gap.
  place("idpass_list", 0, 41, areaW, h - 79);
  if (UIScrollVertView* list = List()) {
    // The scroll range is updated before the rows are placed again.
    list->UpdateScroll();
    list->Relayout();
  }
}

}  // namespace vr
