/*
 * Turns a refused records change, or a bad start-up load, into the text of a warning box, and
 * shows that box either at once or from a task posted to the window's loop. The reason comes from
 * the records manager's LastError as it stands when the function is called.
 */
#include "views/RecordFailure.h"

#include "platform/WindowSystem.h"
#include "records/NoteMgr.h"
#include "ui/controls/UIMessageBox.h"

namespace vr {

std::string RecordFailureText(RecordAction action, const std::string& reason) {
  std::string text = action == RecordAction::kSave ? "记录没有保存成功，请稍后重试。"
                                                   : "记录没有删除成功，请稍后重试。";
  // An empty reason adds no line, so the box carries only the retry message.
  if (!reason.empty()) text += "\n原因：" + reason;
  return text;
}

void TellRecordFailure(UIWindowImp* parent, const NoteMgr& records, RecordAction action) {
  MsgBoxWarn(parent, RecordFailureText(action, records.LastError()), "确定");
}

void TellRecordFailureLater(UIWindowImp* parent, const NoteMgr& records, RecordAction action) {
  if (!parent) return;
  // The token lets the posted task tell whether the window has gone before it runs; the text is
  // built now, while LastError still describes this failure.
  std::weak_ptr<int> alive = parent->AliveToken();
  const std::string text = RecordFailureText(action, records.LastError());
  parent->System().Loop().PostTask([parent, alive, text] {
    if (!alive.expired()) MsgBoxWarn(parent, text, "确定");
  });
}

std::string DamagedDatabaseText(const OpenResult& load) {
  if (load.status == OpenStatus::NotOpened) {
    // Without a word the user would see empty lists and think the records lost.
    std::string text =
        "记事数据库文件无法打开，原有的记录没有丢失，但现在无法显示。\n本次运行中新建或修改的记录只"
        "保存在"
        "内存中，退出后不会保留。";
    if (!load.error.empty()) text += "\n原因：" + load.error;
    return text;
  }
  // Any status other than NotOpened and Recovered gives the empty string, which means there is
  // nothing to tell.
  if (load.status != OpenStatus::Recovered) return {};
  return "记事数据库文件已损坏，无法读取。\n原文件已改名保存为：\n" + load.keptAside +
         "\n现在使用一个新的空数据库。";
}

}  // namespace vr
