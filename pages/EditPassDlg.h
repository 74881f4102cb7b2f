#pragma once
#include <string>

#include "records/PassData.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

class NoteMgr;

// The vault's entry editor (xml\EditPassDlg.xml): title, account, the
// password twice, web address and class. It edits a copy; 保 存 checks the
// account, the password and its confirmation (in that order, telling the
// first that fails) and then stores the entry. When the records manager
// refuses, the editor stays open with everything typed and says why.
class EditPassDlg : public UIHostWnd {
 public:
  static constexpr const char* kDocument = "xml\\EditPassDlg.xml";
  static constexpr const char* kTitle = "添加密码";

  EditPassDlg(WindowSystem& system, NoteMgr& records);

  // Edits `entry` (a copy; null for a new one) in a dialog run modally over
  // `parent`; the result is 1 when saved.
  static int Run(UIWindowImp* parent, NoteMgr& records, const PassData* entry);

  // Loads `entry` (null: a new entry of class 本地 with a new identity).
  void Open(const PassData* entry);
  // Makes the window over `parent`, centred on it, hidden; false when no
  // window could be made.
  bool Create(UIWindowImp* parent);
  // Reads the controls, checks and stores; false (the editor stays) when a
  // check failed or the records manager refused.
  bool Save();

  const PassData& Entry() const { return entry_; }
  bool Editing() const { return editing_; }

  // --- UIHostWnd ---
  const char* ClassName() const override { return "EditPassDlg"; }
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;

 protected:
  ~EditPassDlg() override;

 private:
  void FillControls();
  std::string EditText(const char* id);
  void Close(int result);

  NoteMgr& records_;
  PassData entry_;
  std::string confirmation_;
  bool editing_ = false;
};

}  // namespace vr
