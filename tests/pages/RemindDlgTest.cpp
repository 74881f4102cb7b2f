// Reminder windows on the headless window system: due reminders open one
// window each, the later-scheduled first, with the record's title and text,
// above other windows, without the keyboard, centred on the widget's
// monitor; each closes on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "pages/RemindDlg.h"

namespace vr {
namespace {

using page_test::MakeNote;

class RemindDlgTest : public page_test::PageTest {
 protected:
  RemindDlgTest() : windows_(sys_, owner_.get()) { records_.SetReminderPresenter(&windows_); }
  ~RemindDlgTest() override {
    records_.SetReminderPresenter(nullptr);
    for (RemindDlg* dialog : Open())
      if (dialog->Native()) dialog->CloseHost();
  }
  // The reminder windows showing, bottom first.
  std::vector<RemindDlg*> Open() {
    std::vector<RemindDlg*> open;
    for (uint64_t id : sys_.StackingOrder()) {
      if (auto* d = dynamic_cast<RemindDlg*>(&sys_.Find(id)->Handler())) open.push_back(d);
    }
    return open;
  }
  std::string Text(RemindDlg* d, const char* id) { return d->FindById(id)->Text(); }

  ReminderWindows windows_;
};

TEST_F(RemindDlgTest, TwoDueInOneSecond_CheckDue_TwoWindowsLaterScheduledFirst) {
  ASSERT_TRUE(records_.AddNote(MakeNote("R1", "开会", 0, false, 1)));
  BirthdayData birthday;
  birthday.guid = "B1";
  birthday.name = "小王";
  birthday.time = MakeTimeRecord(1990, 5, 12, 15);
  birthday.remind = 1;
  ASSERT_TRUE(records_.AddBirthday(birthday));
  records_.CheckDue(MakeTimeRecord(2021, 5, 12, 14, 59, 59));
  sys_.RunUntilIdle();
  EXPECT_TRUE(Open().empty());
  records_.CheckDue(MakeTimeRecord(2021, 5, 12, 15, 0, 0));
  sys_.RunUntilIdle();
  std::vector<RemindDlg*> open = Open();
  ASSERT_EQ(open.size(), 2u);
  // Opened in order: the birthday (scheduled last) first, so it lies below.
  EXPECT_EQ(Text(open[0], "idremindtitle"), "生日提醒");
  EXPECT_EQ(Text(open[0], "idremindtxt"), "1990/05/12 是 小王 的生日");
  EXPECT_EQ(Text(open[1], "idremindtitle"), "记事提醒");
  EXPECT_EQ(Text(open[1], "idremindtxt"), "开会");
  // The second a step right of and below the first, so that both show.
  const WinRect middle = WinRect::FromXYWH((1280 - 370) / 2, (800 - 230) / 2, 370, 230);
  EXPECT_EQ(open[0]->Native()->Bounds(), middle);
  EXPECT_EQ(open[1]->Native()->Bounds(),
            middle.Offset(RemindDlg::kCascadeStep, RemindDlg::kCascadeStep));
  // Each closes alone.
  ClickAt(open[1]->FindById("idok"));
  open = Open();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(Text(open[0], "idremindtitle"), "生日提醒");
  ClickAt(open[0]->FindById("btnclose"));
  EXPECT_TRUE(Open().empty());
}

TEST_F(RemindDlgTest, ReminderWindow_Open_AboveWithoutFocusCentredOnWidgetMonitor) {
  sys_.SetMonitors(
      {MonitorInfo{WinRect{0, 0, 1920, 1080}, WinRect{0, 0, 1920, 1040}, true},
       MonitorInfo{WinRect{1920, 0, 3200, 1024}, WinRect{1920, 0, 3200, 1024}, false}});
  owner_->Native()->SetBounds(WinRect::FromXYWH(2200, 100, 645, 400));
  const uint64_t active = sys_.ActiveWindow();
  windows_.ShowReminder(ReminderContent{ReminderContent::kNote, "记事提醒", "喝水", ""});
  sys_.RunUntilIdle();
  std::vector<RemindDlg*> open = Open();
  ASSERT_EQ(open.size(), 1u);
  auto* native = sys_.Find(open[0]->Native()->Id());
  EXPECT_EQ(native->Layer(), WindowLayer::kAbove);
  EXPECT_FALSE(native->AcceptsFocus());
  EXPECT_EQ(native->Owner(), 0u);
  EXPECT_EQ(native->Title(), "Vesko日历提醒");
  EXPECT_EQ(sys_.ActiveWindow(), active);
  EXPECT_EQ(native->Bounds(),
            WinRect::FromXYWH(1920 + (1280 - 370) / 2, (1024 - 230) / 2, 370, 230));
}

TEST_F(RemindDlgTest, ManyAtOnce_ShowReminder_CascadeReusingFreedPlaces) {
  const WinRect middle = WinRect::FromXYWH((1280 - 370) / 2, (800 - 230) / 2, 370, 230);
  const int step = RemindDlg::kCascadeStep;
  for (int i = 0; i < 3; ++i)
    windows_.ShowReminder(
        ReminderContent{ReminderContent::kNote, "记事提醒", std::to_string(i), ""});
  sys_.RunUntilIdle();
  std::vector<RemindDlg*> open = Open();
  ASSERT_EQ(open.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(open[i]->Native()->Bounds(), middle.Offset(i * step, i * step)) << i;
  // The middle one closes (its button lies under the top one); the next
  // reminder takes its place.
  open[1]->FindById("idok")->FireEvent("click");
  sys_.RunUntilIdle();
  windows_.ShowReminder(ReminderContent{ReminderContent::kNote, "记事提醒", "3", ""});
  sys_.RunUntilIdle();
  open = Open();
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(Text(open[2], "idremindtxt"), "3");
  EXPECT_EQ(open[2]->Native()->Bounds(), middle.Offset(step, step));
  // So many that the cascade would leave the work area: it starts again.
  const WinRect work{0, 0, 1280, 800};
  const int places = (800 - 230) / 2 / step + 1;
  EXPECT_EQ(RemindDlg::CascadeRect(work, 370, 230, places), middle);
  EXPECT_LE(RemindDlg::CascadeRect(work, 370, 230, places - 1).bottom, work.bottom);
}

TEST_F(RemindDlgTest, DeletedBeforeDue_CheckDue_NothingOpens) {
  ASSERT_TRUE(records_.AddNote(MakeNote("R2", "取快递", 0, false, 1)));
  ASSERT_TRUE(records_.DeleteNote("R2"));
  records_.CheckDue(MakeTimeRecord(2021, 5, 12, 15, 0, 0));
  sys_.RunUntilIdle();
  EXPECT_TRUE(Open().empty());
}

}  // namespace
}  // namespace vr
