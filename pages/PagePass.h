#pragma once
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "pages/CodeThrottle.h"
#include "pages/RecordPage.h"
#include "records/NoteMgr.h"
#include "records/NoteMgrDel.h"

namespace vr {

class NoteMgr;
class PasswordCtrl;

// The password vault (xml\pagepassword.xml). It starts locked, showing only
// the keypad; the right six-digit code (NoteMgr::CheckLockCode) shows the
// entries by class (本地, 互联网, 私密, 其他) with a search over title,
// account, password and web address, and the rows' copy labels, modify and
// delete buttons. The right code also decrypts the entries (NoteMgr::OpenVault);
// locking wipes them again. It locks on its lock button, when another page
// is shown, and after 5 minutes without input. After five wrong codes in a row
// the keypad waits, longer after each further one, and shows how long. A
// password copied from a row leaves the clipboard again after 30 seconds, or
// when the page goes (the program quits), unless something else was copied
// meanwhile.
class PagePass : public RecordPage, public PassMgrDel {
 public:
  static constexpr const char* kWrongCode = "密码错误，重新输入";
  // printf format of the wait after too many wrong codes (seconds).
  static constexpr const char* kWaitNotice = "密码错误次数过多，请等待 %d 秒";
  static constexpr const char* kKeyUnavailable = "系统密钥环没有解锁，无法打开";
  static constexpr const char* kChecking = "正在验证…";
  static constexpr const char* kOpenFailed = "密码记录无法写入，请检查磁盘后重试";
  static constexpr int kClipboardWipeMs = 30000;
  static constexpr int kIdleLockMs = 5 * 60 * 1000;
  static constexpr int kWipeTimer = 1;
  static constexpr int kWaitTimer = 2;
  static constexpr int kIdleTimer = 3;

  PagePass();

  // Starts observing `records`, locks, builds the class list and selects
  // 本地. `records` must outlive the page.
  void Attach(NoteMgr& records);

  void Lock();
  bool Locked() const { return locked_; }
  // Checks the keypad's six digits on a worker thread (the derivation takes
  // about 0.6 s); meanwhile the keypad says so and takes no digits. Then it
  // unlocks, or says why not; the keypad is emptied either way.
  void TryCode();
  // A code is being checked.
  bool Checking() const { return checking_.valid(); }
  PasswordCtrl* Keypad() const;
  // The page was brought to the front: a locked page gives the keypad the
  // keyboard, so the code can be typed.
  void OnShown();
  // Another page was brought to the front: the vault locks.
  void OnHidden();
  // Seconds the keypad still waits after wrong codes (0: it takes codes).
  int WaitLeft() const { return waitLeft_; }

  // The scheme; the keypad, the rows and the class entries follow.
  void ApplyTheme(bool white, int backalphaPercent);

  // --- PassMgrDel ---
  bool OnPassChanged(const PassData* entry, RecordChange change) override;

  // --- UIControl ---
  const char* ClassName() const override { return "PagePass"; }
  void Relayout() override;
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;
  // Every event of the page's controls (a click, a search) counts as input
  // for the idle lock.
  bool OnChildEvent(const UIEvent& event) override;

 protected:
  ~PagePass() override;

  // --- RecordPage ---
  void FillClass(int index) override;
  void FillSearch(const std::string& text) override;
  std::vector<int> Counts() const override;
  bool OnPageEvent(const UIEvent& event) override;
  const char* RowDocument() const override;
  void FillRecordRow(UIRecordListItem* row, void* record) override;
  int RowHeight() const override;
  UINoteItem* NewClassEntry() const override;

 private:
  void ShowLocked(bool locked);
  PassData* EntryOfRow(const UIControl* control) const;
  void OpenEditor(const PassData* entry);
  void Delete(const PassData* entry);
  void ChangeCode();
  // A label copied `text`: it is taken off the clipboard in 30 seconds.
  void WatchCopied(const std::string& text);
  void WipeClipboard();
  // The keypad's notice while it takes codes: the default code's hint
  // while that code is in force, else nothing.
  std::string RestingNotice() const;
  // The worker's answer, on the UI thread.
  void CodeChecked();
  void ShowResult(NoteMgr::VaultResult result);
  void StartWait(int seconds);
  void TickWait();
  void RestartIdleTimer();

  NoteMgr* records_ = nullptr;
  bool locked_ = true;
  CodeThrottle throttle_;
  std::future<NoteMgr::VaultOpening> checking_;
  std::string noticeBeforeCheck_;
  bool dropCheck_ = false;  // locked meanwhile: the answer is not used
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for tasks posted from the worker
  int waitLeft_ = 0;
  int dialogsOpen_ = 0;  // the entry editor or the code dialog runs
  std::string copied_;   // what the vault last put on the clipboard
};

}  // namespace vr
