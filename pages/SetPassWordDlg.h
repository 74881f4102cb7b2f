#pragma once
#include <string>

#include "ui/host/UIHostWnd.h"

namespace vr {

class NoteMgr;

// Changing the vault's code (xml\setpassworddlg.xml): the old code, the new
// one twice, all digits and shown in clear. 保 存 checks the old code, that
// the two new ones agree and that the new one is six digits (in that order,
// telling the first that fails), then stores it and closes.
class SetPassWordDlg : public UIHostWnd {
 public:
  static constexpr const char* kDocument = "xml\\setpassworddlg.xml";
  static constexpr const char* kTitle = "设置管理密码";

  SetPassWordDlg(WindowSystem& system, NoteMgr& records);

  // Runs the dialog modally over `parent`; the result is 1 when the code
  // was changed.
  static int Run(UIWindowImp* parent, NoteMgr& records);

  bool Create(UIWindowImp* parent);
  // Checks and stores; false (the dialog stays) when a check failed or the
  // code could not be stored.
  bool Save();

  // --- UIHostWnd ---
  const char* ClassName() const override { return "SetPassWordDlg"; }
  int OnNotify(const UIEvent& event) override;

 protected:
  ~SetPassWordDlg() override = default;

 private:
  std::string EditText(const char* id);
  void Close(int result);

  NoteMgr& records_;
};

}  // namespace vr
