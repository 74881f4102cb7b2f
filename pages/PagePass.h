#pragma once
#include <string>
#include <vector>

#include "pages/RecordPage.h"
#include "records/NoteMgrDel.h"

namespace vr {

class NoteMgr;
class PasswordCtrl;

// The password vault (xml\pagepassword.xml). It starts locked, showing only
// the keypad; the right six-digit code (NoteMgr::CheckLockCode) shows the
// entries by class (本地, 互联网, 私密, 其他) with a search over title,
// account, password and web address, and the rows' copy labels, modify and
// delete buttons. It stays open until its lock button is pressed. A
// password copied from a row leaves the clipboard again after 30 seconds,
// unless something else was copied meanwhile.
class PagePass : public RecordPage, public PassMgrDel {
 public:
  static constexpr const char* kWrongCode = "密码错误，重新输入";
  static constexpr int kClipboardWipeMs = 30000;
  static constexpr int kWipeTimer = 1;

  PagePass();

  // Starts observing `records`, locks, builds the class list and selects
  // 本地. `records` must outlive the page.
  void Attach(NoteMgr& records);

  void Lock();
  bool Locked() const { return locked_; }
  // Checks the keypad's six digits: unlocks, or says the code was wrong;
  // the keypad is emptied either way.
  void TryCode();
  PasswordCtrl* Keypad() const;
  // The page was brought to the front: a locked page gives the keypad the
  // keyboard, so the code can be typed.
  void OnShown();

  // The scheme; the keypad, the rows and the class entries follow.
  void ApplyTheme(bool white, int backalphaPercent);

  // --- PassMgrDel ---
  bool OnPassChanged(const PassData* entry, RecordChange change) override;

  // --- UIControl ---
  const char* ClassName() const override { return "PagePass"; }
  void Relayout() override;
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;

 protected:
  ~PagePass() override;

  // --- RecordPage ---
  void FillClass(int index) override;
  void FillSearch(const std::string& text) override;
  std::vector<int> Counts() const override;
  bool OnPageEvent(const UIEvent& event) override;
  int RowHeight() const override;
  UINoteItem* NewClassEntry() const override;

 private:
  void ShowLocked(bool locked);
  void AddRow(PassData* entry);
  PassData* EntryOfRow(const UIControl* control) const;
  void OpenEditor(const PassData* entry);
  void Delete(const PassData* entry);
  void ChangeCode();
  // A label copied `text`: it is taken off the clipboard in 30 seconds.
  void WatchCopied(const std::string& text);
  void WipeClipboard();

  NoteMgr* records_ = nullptr;
  bool locked_ = true;
  std::string copied_;  // what the vault last put on the clipboard
};

}  // namespace vr
