/*
 * Previews an iCalendar import and hands the confirmed plan back to the caller. Create builds the
 * dialog hidden, with "导入" disabled. StartReading plans the file on a detached thread and posts
 * the result to the UI thread. There ShowPlan fills the summary and list, and enables the button
 * only for a plan without error that is not empty. OnNotify ends the modal loop with kImport under
 * the same condition, and RunImportIcs then adds the plan's records in one call, warning when the
 * add is refused.
 */
#include "app/ImportIcsDlg.h"

#include <thread>

#include "app/GlobalSetting.h"
#include "app/theme/ApplyThemeColor.h"
#include "records/NoteMgr.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/host/ThreadTask.h"

namespace vr {
namespace {

// The panel and list faces of the two schemes, as the settings dialog has them.
struct ImportLook {
  const char* panel;
  const char* box;
};
constexpr ImportLook kDarkLook = {"clr:clr=#f2262a31|border=#33ffffff|round=12",
                                  "clr:clr=#14ffffff|round=8"};
constexpr ImportLook kLightLook = {"clr:clr=#fafbfcfe|border=#26000000|round=12",
                                   "clr:clr=#ffeef1f5|round=8"};

// "/home/u/cal.ics" gives "cal.ics"; a name without a slash comes back whole.
std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `lines` is shared across calls, so the added, existing and refused lines together stay within
// one limit.
void AppendLines(std::string& out, size_t& lines, size_t maxLines, const char* mark,
                 const std::vector<IcsImportItem>& items) {
  for (const IcsImportItem& i : items) {
    if (lines >= maxLines) return;
    out += std::string(mark) + " " + i.kind + "  " + i.when + "  " + i.title;
    if (!i.reason.empty()) out += "  （" + i.reason + "）";
    out += "\n";
    ++lines;
  }
}

}  // namespace

std::string ImportPreviewText(const IcsImportPlan& plan, size_t maxLines) {
  std::string out;
  size_t lines = 0;
  const size_t total = plan.added.size() + plan.existing.size() + plan.refused.size();
  // The last line counts what did not fit.
  const size_t room = total > maxLines ? maxLines - 1 : maxLines;
  AppendLines(out, lines, room, "＋", plan.added);
  AppendLines(out, lines, room, "＝", plan.existing);
  AppendLines(out, lines, room, "✕", plan.refused);
  if (total > lines) out += "……另有 " + std::to_string(total - lines) + " 条\n";
  // Drops the final newline; an empty plan gives "".
  if (!out.empty()) out.pop_back();
  return out;
}

ImportIcsDlg::ImportIcsDlg(WindowSystem& system, std::string path)
    : UIHostWnd(system, kDocument), path_(std::move(path)) {}

UIRefPtr<ImportIcsDlg> ImportIcsDlg::Create(WindowSystem& system, UIWindowImp* owner,
                                            const std::string& path) {
  UIRefPtr<ImportIcsDlg> dlg(new ImportIcsDlg(system, path));
  WindowParams params;
  params.kind = WindowKind::kDialog;
  params.owner = owner && owner->Native() ? owner->Native()->Id() : 0;
  params.title = "导入日历";
  if (!dlg->CreateNative(params)) return {};
  dlg->SetOwner(owner);
  if (UIControl* file = dlg->FindById("idicsfile")) file->SetText(BaseName(path));
  // Stays disabled until ShowPlan has a plan to judge.
  if (UIControl* button = dlg->FindById("btnimport")) button->SetAttribute("enable", "false");
  dlg->ApplyLook(GetGlobalSetting().themeclr);
  return dlg;
}

void ImportIcsDlg::StartReading(KnownRecords known) {
  // The worker owns copies of what it reads and never touches the dialog: the
  // dialog may be gone when it finishes, which the alive token tells the UI
  // thread (the token dies with the dialog, on that thread).
  std::weak_ptr<int> alive = AliveToken();
  // The raw pointer is used only on the UI thread, after the alive check.
  ImportIcsDlg* self = this;
  // Captures copies of the path and the known records, so the thread shares nothing with the
  // dialog.
  std::thread([path = path_, known = std::move(known), alive, self] {
    IcsImportPlan plan = PlanIcsFile(path, known);
    (void)PostTask(new ThreadTaskPost([alive, self, plan = std::move(plan)]() mutable {
      // Runs on the UI thread; an expired token drops the plan unseen.
      if (!alive.expired()) self->ShowPlan(std::move(plan));
    }));
  }).detach();
}

void ImportIcsDlg::ShowPlan(IcsImportPlan plan) {
  plan_ = std::move(plan);
  // ready_ keeps "导入" from ending the dialog before a plan has arrived.
  ready_ = true;
  if (UIControl* summary = FindById("idicssummary"))
    summary->SetText(plan_.error.empty() ? PlanSummary(plan_) : "无法导入：" + plan_.error);
  if (UIControl* items = FindById("idicsitems"))
    items->SetText(plan_.error.empty() ? ImportPreviewText(plan_, kMaxLines)
                                       : "日历没有任何改动。");
  if (UIControl* button = FindById("btnimport"))
    button->SetAttribute("enable", plan_.error.empty() && !plan_.Empty() ? "true" : "false");
}

void ImportIcsDlg::ApplyLook(bool white) {
  const ImportLook& look = white ? kDarkLook : kLightLook;
  ApplyThemeColor(this, white);
  if (UIControl* panel = FindById("icsdlg")) panel->SetAttribute("back", look.panel);
  if (UIControl* box = FindById("idicsbox")) box->SetAttribute("back", look.box);
}

int ImportIcsDlg::OnNotify(const UIEvent& event) {
  if (event.name == "click" && (event.id == "btnclose" || event.id == "btncancel")) {
    EndModal(0);
    return 1;
  }
  if (event.name == "click" && event.id == "btnimport") {
    // Checks the same conditions as the button's enable state, so an import never ends the loop
    // with nothing to add.
    if (ready_ && plan_.error.empty() && !plan_.Empty()) EndModal(kImport);
    return 1;
  }
  return UIHostWnd::OnNotify(event);
}

bool RunImportIcs(UIWindowImp& owner, const std::string& path, NoteMgr& records) {
  UIRefPtr<ImportIcsDlg> dlg = ImportIcsDlg::Create(owner.System(), &owner, path);
  if (!dlg) return false;
  // The known records are a snapshot taken now; later changes are settled by AddRecords.
  dlg->StartReading(KnownRecords::From(records.Notes(), records.Birthdays()));
  dlg->CenterWindow(&owner);
  dlg->ShowHost(true);
  // Closing or cancelling returns false with nothing written.
  if (dlg->DoModal(&owner) != ImportIcsDlg::kImport) return false;
  // The records may have changed while the dialog was open: a record added
  // meanwhile with the same identity makes the whole add refuse, never double.
  if (records.AddRecords(dlg->Plan().notes, dlg->Plan().birthdays)) return true;
  MsgBoxWarn(&owner, "导入没有完成，没有写入任何记录。", "确定");
  return false;
}

}  // namespace vr
