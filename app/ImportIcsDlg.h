#pragma once
#include <memory>
#include <string>

#include "interop/IcsImport.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

class NoteMgr;

// The import preview (xml\ImportIcsDlg.xml): the file is read and compared
// with the records on a worker thread while a progress line shows; then the
// dialog lists what will be added, what is there already and what cannot be
// taken, with why. "导入" is enabled only when there is something to add.
// Nothing is written here: the caller adds the plan's records on "导入".
class ImportIcsDlg : public UIHostWnd {
 public:
  static constexpr const char* kDocument = "xml\\ImportIcsDlg.xml";
  static constexpr int kImport = 1;  // the modal result of "导入"
  // Lines of the list; longer plans end with a line counting the rest.
  static constexpr size_t kMaxLines = 12;

  // Builds the dialog hidden over `owner` (may be null) in the current scheme.
  static UIRefPtr<ImportIcsDlg> Create(WindowSystem& system, UIWindowImp* owner,
                                       const std::string& path);
  // Reads `path` against `known` on a worker and shows the plan when done
  // (through the UI thread's task queue).
  void StartReading(KnownRecords known);
  // Shows a finished plan (what the worker hands over; tools call it directly).
  void ShowPlan(IcsImportPlan plan);
  bool Ready() const { return ready_; }
  const IcsImportPlan& Plan() const { return plan_; }

  void ApplyLook(bool white);

  // --- UIHostWnd ---
  const char* ClassName() const override { return "ImportIcsDlg"; }
  int OnNotify(const UIEvent& event) override;

 protected:
  ImportIcsDlg(WindowSystem& system, std::string path);
  ~ImportIcsDlg() override = default;

 private:
  std::string path_;
  IcsImportPlan plan_;
  bool ready_ = false;
};

// The preview's list: added, existing and refused lines, at most `maxLines`.
std::string ImportPreviewText(const IcsImportPlan& plan, size_t maxLines);

// The whole import from a chosen file: the preview over `owner`, and on
// "导入" all its records added to `records` in one transaction (a message
// box says so when that fails, and nothing is added). True when records
// were added.
bool RunImportIcs(UIWindowImp& owner, const std::string& path, NoteMgr& records);

}  // namespace vr
