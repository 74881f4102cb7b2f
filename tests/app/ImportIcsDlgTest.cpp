// The import preview on the headless window system: the file read on a
// worker while the progress line shows, then the plan listed; "导入" only
// when there is something to add.
#include "app/ImportIcsDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/TempFolder.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/host/ThreadTask.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

// Builds a 记事 item whose title carries i, so each item in a plan is distinct.
IcsImportItem Item(int i) {
  return {"记事", "2026-01-01 09:00", "第" + std::to_string(i) + "条", {}};
}

TEST(ImportPreviewText, LongPlan_Text_EndsWithTheRestCounted) {
  IcsImportPlan plan;
  for (int i = 0; i < 15; ++i) plan.added.push_back(Item(i));
  plan.refused.push_back({"记事", "2026-03-03", "Yoga", "不是每年重复（FREQ=WEEKLY）"});
  // 15 additions and 1 refusal make 16 rows. With a limit of 12 lines, 11 rows are listed and the
  // 12th line counts the other 5, which gives 11 newlines and no trailing newline.
  const std::string text = ImportPreviewText(plan, 12);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
  EXPECT_EQ(text.rfind("……另有 5 条"), text.rfind('\n') + 1) << text;
  IcsImportPlan small;
  small.added.push_back(Item(1));
  small.refused = plan.refused;
  // Under the limit every row is listed: ＋ for an addition and ✕ for a refusal, fields separated
  // by two spaces, and the refusal's reason in full-width parentheses.
  EXPECT_EQ(ImportPreviewText(small, 12),
            "＋ 记事  2026-01-01 09:00  第1条\n✕ 记事  2026-03-03  Yoga  "
            "（不是每年重复（FREQ=WEEKLY））");
}

class ImportIcsDlgTest : public ::testing::Test {
 protected:
  ImportIcsDlgTest() : loader_(EmbeddedPack()) {
    RegisterBuiltinFactories();
    SetResLoader(&loader_);
  }
  // The loader pointer is cleared so nothing keeps referring to loader_ after the fixture destroys
  // it.
  ~ImportIcsDlgTest() override { SetResLoader(nullptr); }

  std::string Text(ImportIcsDlg& dlg, const char* id) { return dlg.FindById(id)->Text(); }
  bool ImportEnabled(ImportIcsDlg& dlg) { return dlg.FindById("btnimport")->IsEnabledSelf(); }

  HeadlessWindowSystem sys_;
  TaskWindow tasks_{sys_.Loop()};
  ResLoaderMgr loader_;
  test::TempFolder files_;
};

TEST_F(ImportIcsDlgTest, GoodFile_ReadOnWorker_PlanShownAndImportEnabled) {
  const std::string path =
      files_.Write("one.ics",
                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:u1\r\n"
                   "DTSTART:20260101T090000\r\nSUMMARY:开会\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  // Create shows the file's base name and the reading message at once, and import stays off until
  // a plan is shown.
  UIRefPtr<ImportIcsDlg> dlg = ImportIcsDlg::Create(sys_, nullptr, path);
  ASSERT_TRUE(dlg);
  EXPECT_EQ(Text(*dlg, "idicsfile"), "one.ics");
  EXPECT_EQ(Text(*dlg, "idicssummary"), "正在读取文件…");
  EXPECT_FALSE(ImportEnabled(*dlg));
  // StartReading starts the worker. The loop keeps running the headless loop until Ready, for at
  // most 20 seconds, so the finished result can be applied.
  dlg->StartReading({});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!dlg->Ready() && std::chrono::steady_clock::now() < deadline) {
    sys_.RunUntilIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(dlg->Ready());
  EXPECT_EQ(Text(*dlg, "idicssummary"), "将添加 1 条，已有 0 条，无法导入 0 条");
  EXPECT_EQ(Text(*dlg, "idicsitems"), "＋ 记事  2026-01-01 09:00  开会");
  EXPECT_TRUE(ImportEnabled(*dlg));
  dlg->CloseHost();
}

TEST_F(ImportIcsDlgTest, RefusedOrEmptyPlan_Show_ImportStaysOff) {
  UIRefPtr<ImportIcsDlg> dlg = ImportIcsDlg::Create(sys_, nullptr, "/x/broken.ics");
  ASSERT_TRUE(dlg);
  IcsImportPlan broken;
  broken.error = "文件不完整（缺少 END:VCALENDAR）";
  // ShowPlan is called directly, with no file read, so an error plan and an empty plan can be
  // tried. An error fills the summary and keeps import off.
  dlg->ShowPlan(broken);
  EXPECT_EQ(Text(*dlg, "idicssummary"), "无法导入：文件不完整（缺少 END:VCALENDAR）");
  EXPECT_FALSE(ImportEnabled(*dlg));
  IcsImportPlan nothingNew;
  nothingNew.existing.push_back(Item(1));
  // A plan that holds only existing items has nothing to add, so import stays off.
  dlg->ShowPlan(nothingNew);
  EXPECT_FALSE(ImportEnabled(*dlg));
  dlg->CloseHost();
}

}  // namespace
}  // namespace vr
