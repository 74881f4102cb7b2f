// The day-flag list in a headless window: what it lists and counts for a
// kind and period, stepping the month, deleting one flag or all listed ones
// after their confirmations, and following deletions made elsewhere. The
// grid on the same records shows the change at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupTestSupport.h"
#include "platform/VirtualKeys.h"
#include "records/FlagData.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIRadioBox.h"
#include "ui/render/HighlightMarkup.h"
#include "views/CalendarPopups.h"
#include "views/DayCombox.h"
#include "views/FlagList.h"
#include "views/RecordFailure.h"
#include "views/UIFlagDetail.h"
#include "views/ViewFlagDlg.h"

namespace vr {
namespace {

using popup_test::PopupTest;

// Fixture that seeds eight day flags, then builds the owner window that Open parents each dialog
// to; tests then open the dialog and read its list and count label.
class FlagDlgTest : public PopupTest {
 protected:
  FlagDlgTest() {
    // Kind 1 has three March 2024 days, one in May and one on 2023-12-31, kind 2 has two March
    // days and kind 3 has one January day. The decoys outside March or kind 1 let tests see what a
    // filter or a delete leaves, e.g. deleting all March rest days leaves 8 - 3 = 5 flags.
    for (const auto& [day, flag] : std::vector<std::pair<int, int>>{{20240322, 1},
                                                                    {20240304, 1},
                                                                    {20240315, 1},
                                                                    {20240310, 2},
                                                                    {20240301, 2},
                                                                    {20240501, 1},
                                                                    {20231231, 1},
                                                                    {20240102, 3}})
      EXPECT_TRUE(env_.Records().AddFlag(day, flag));
    MakeOwner();
  }
  ~FlagDlgTest() override {
    // Tests that never call Open leave dialog_ empty, and a dialog already closed has no native
    // window, so only a live host is closed.
    if (dialog_ && dialog_->Native()) dialog_->CloseHost();
  }
  // Each call replaces the previous dialog. Running until idle lets the show be processed before
  // the test reads the list.
  ViewFlagDlg* Open(int flag, int year, int month) {
    dialog_.reset(new ViewFlagDlg(sys_, env_.Records()));
    EXPECT_TRUE(dialog_->Create(owner_.get(), flag, year, month));
    dialog_->ShowHost(true);
    sys_.RunUntilIdle();
    return dialog_.get();
  }
  // Keeps the dialog's own order, so comparisons also check the sorting.
  std::vector<int> Listed() {
    std::vector<int> days;
    for (const FlagData* f : dialog_->ListedFlags()) days.push_back(f->day);
    return days;
  }
  // Holds highlight markup while rows are listed and the plain text 无记录 when none are.
  std::string Count() { return dialog_->FindById("lbinf")->Text(); }
  UIControl* Find(const char* id) { return dialog_->FindById(id); }
  // The delete button of row `index`.
  UIControl* DeleteButtonOf(int index) {
    // Rows are the list content's children in listed order; index must be below the row count, as
    // it is not checked.
    UIControl* row = dialog_->List()->Content()->Children()[index];
    return row->FindById("btn_del_flag");
  }

  UIRefPtr<ViewFlagDlg> dialog_;
  // Id of the button the idle hook in the close test clicks: btnok is expected to end Show with 1,
  // btnclose with 0.
  const char* closeWith_ = "btnok";
};

// The kind-2 days were seeded as 10 before 01, yet they are listed 01 then 10; the row button
// shows the day as yyyy/mm/dd.
TEST_F(FlagDlgTest, OvertimeOnMarch2024_Open_ListsThatKindAndMonthEarliestFirst) {
  Open(2, 2024, 3);
  EXPECT_EQ(Find("dayCombo")->Text(), "2024/03");
  EXPECT_EQ(Find("cb_type")->Text(), "加班");
  EXPECT_TRUE(static_cast<UIRadioBox*>(Find("ck_radio_month"))->IsChecked());
  EXPECT_FALSE(static_cast<UIRadioBox*>(Find("ck_radio_year"))->IsChecked());
  EXPECT_EQ(Listed(), (std::vector<int>{20240301, 20240310}));
  EXPECT_EQ(dialog_->List()->Content()->Children()[0]->FindById("btn_flag")->Text(), "2024/03/01");
}

TEST_F(FlagDlgTest, ThreeRestDays_Open_CountsWithTheNumberHighlighted) {
  Open(1, 2024, 3);
  EXPECT_EQ(Listed(), (std::vector<int>{20240304, 20240315, 20240322}));
  // The label is the markup built with size 14 and grey, yet parsing shows the middle run, the
  // number 3, in red between two text runs.
  EXPECT_EQ(Count(), BuildHighlightMarkup("共休假 {3} 天", "14", "#ff60656f"));
  HighlightDoc doc;
  ASSERT_TRUE(ParseHighlightMarkup(Count(), &doc));
  ASSERT_EQ(doc.runs.size(), 3u);
  EXPECT_EQ(doc.runs[1].text, "3");
  EXPECT_EQ(doc.runs[1].clr, "#ffff0000");
}

TEST_F(FlagDlgTest, NoMatchingFlags_Open_PlainNoRecordAndEmptyList) {
  // The only kind-3 flag is on 2024-01-02, so March lists nothing.
  Open(3, 2024, 3);
  EXPECT_EQ(dialog_->List()->RowCount(), 0);
  EXPECT_EQ(Count(), "无记录");
  // Two answers are queued, but with nothing listed no box is asked and all eight flags stay.
  AnswerBoxes(2);
  ClickAt(Find("btndel"));  // nothing listed: no question, nothing deleted
  EXPECT_TRUE(boxTexts_.empty());
  EXPECT_EQ(env_.Records().Flags().size(), 8u);
}

TEST_F(FlagDlgTest, OpenDialog_PeriodKindAndSteps_ListFollows) {
  // January has no rest day; switching to the year lists the four 2024 rest days including May,
  // but not 2023-12-31.
  Open(1, 2024, 1);
  EXPECT_TRUE(Listed().empty());
  ClickAt(Find("ck_radio_year"));
  EXPECT_EQ(Listed(), (std::vector<int>{20240304, 20240315, 20240322, 20240501}));
  auto* kind = static_cast<UIComboBox*>(Find("cb_type"));
  // Index 2 selects kind 3 (打卡), and firing comboselectchanged relists it; index 0 goes back to
  // kind 1.
  kind->SetCurSel(2);
  kind->FireEvent("comboselectchanged");
  EXPECT_EQ(Listed(), std::vector<int>{20240102});
  EXPECT_EQ(Count(), BuildHighlightMarkup("共打卡 {1} 天", "14", "#ff60656f"));
  // No event is fired here; the month radio click that follows relists with kind 1, as the
  // 2023-12-31 result shows.
  kind->SetCurSel(0);
  ClickAt(Find("ck_radio_month"));
  // Stepping back from January wraps to December of the year before, and stepping on from December
  // wraps forward a year.
  ClickAt(Find("btn_prv"));  // 2024/01 -> 2023/12
  EXPECT_EQ(Find("dayCombo")->Text(), "2023/12");
  EXPECT_EQ(Listed(), std::vector<int>{20231231});
  auto* combo = static_cast<DayCombox*>(Find("dayCombo"));
  combo->SetYearMonth(2024, 12);
  ClickAt(Find("btn_next"));  // 2024/12 -> 2025/01
  EXPECT_EQ(Find("dayCombo")->Text(), "2025/01");
  // Picking May in 2025 lists nothing; the year picker takes an offset from 1900 and keeps May, so
  // 2024-05-01 appears.
  combo->OnMonthPicked(5);  // a month picked in the drop-down
  EXPECT_EQ(Listed(), std::vector<int>{});
  combo->OnYearPicked(2024 - 1900);
  EXPECT_EQ(Listed(), std::vector<int>{20240501});
}

TEST_F(FlagDlgTest, OneRowDeleted_CancelThenConfirm_RowCountAndGridFollow) {
  // A month grid on the same records; mark reads whether the 15 March cell shows a kind-1 flag.
  auto* grid = new UIRiliCtrl(env_.Settings(), env_.Records(), env_.Clock());
  owner_->AddChild(grid);
  grid->SetPos(0, 0, 645, 400);
  grid->SetYearMonth(2024, 3, 1);
  const auto mark = [&] {
    return grid->Cell(rili_test::CellOf(*grid, {2024, 3, 15}))->FlagMarks()->HasFlag(1);
  };
  EXPECT_TRUE(mark());
  Open(1, 2024, 3);
  // Answer 1 cancels: the question is shown but all three rows stay. Answer 2 confirms and
  // deletes.
  AnswerBoxes(1);
  // Row 1 is 2024-03-15, the middle of the three sorted days.
  ClickAt(DeleteButtonOf(1));
  EXPECT_EQ(boxTexts_, std::vector<std::string>{"确定要删除记录吗?"});
  EXPECT_EQ(Listed().size(), 3u);
  AnswerBoxes(2);
  ClickAt(DeleteButtonOf(1));
  EXPECT_EQ(Listed(), (std::vector<int>{20240304, 20240322}));
  EXPECT_EQ(env_.Records().FindFlag(20240315, 1), nullptr);
  EXPECT_EQ(Count(), BuildHighlightMarkup("共休假 {2} 天", "14", "#ff60656f"));
  EXPECT_FALSE(mark());  // the grid's square went with it
  // Deleted elsewhere while the dialog is open: the row goes too.
  ASSERT_TRUE(env_.Records().DeleteFlag(20240322, 1));
  EXPECT_EQ(Listed(), std::vector<int>{20240304});
}

TEST_F(FlagDlgTest, DeleteAll_CancelThenConfirm_DeletesOnlyTheListed) {
  // Canceling keeps all eight flags. Confirming removes only the three listed March rest days, so
  // the May rest day and the March overtime survive.
  Open(1, 2024, 3);
  AnswerBoxes(1);  // 取消
  ClickAt(Find("btndel"));
  EXPECT_EQ(boxTexts_, std::vector<std::string>{"确定要删除全部记录吗?"});
  EXPECT_EQ(env_.Records().Flags().size(), 8u);
  AnswerBoxes(2);
  ClickAt(Find("btndel"));
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Count(), "无记录");
  EXPECT_EQ(env_.Records().Flags().size(), 5u);
  EXPECT_NE(env_.Records().FindFlag(20240501, 1), nullptr);
  EXPECT_NE(env_.Records().FindFlag(20240310, 2), nullptr);
}

// A full disk refuses the deletions: the user is told as the pages tell,
// and the list keeps showing what is stored.
TEST_F(FlagDlgTest, DatabaseRefusesDelete_ConfirmOneThenAll_ToldAndRowsStay) {
  // Every flag delete is made to fail, so each confirmed delete shows the question followed by the
  // failure text built from the records' last error.
  env_.Break("FlagRecord", "DELETE");
  Open(1, 2024, 3);
  AnswerBoxes(2);
  ClickAt(DeleteButtonOf(1));
  const std::string told = RecordFailureText(RecordAction::kDelete, env_.Records().LastError());
  EXPECT_NE(told.find("disk full"), std::string::npos);
  EXPECT_EQ(boxTexts_, (std::vector<std::string>{"确定要删除记录吗?", told}));
  EXPECT_EQ(Listed().size(), 3u);
  // Cleared so that only the boxes from the delete-all click are compared.
  boxTexts_.clear();
  ClickAt(Find("btndel"));
  EXPECT_EQ(boxTexts_, (std::vector<std::string>{"确定要删除全部记录吗?", told}));
  EXPECT_EQ(Listed().size(), 3u);
  EXPECT_EQ(env_.Records().Flags().size(), 8u);
}

TEST_F(FlagDlgTest, OpenDialog_CloseOrOk_EndsWithItsResult) {
  // On each idle pass the hook finds a modal flag dialog in the stacking order and clicks
  // closeWith_ on it. It returns false only when none is running, which lets RunUntilIdle end.
  sys_.SetIdleHook([this] {
    for (uint64_t id : sys_.StackingOrder()) {
      auto* dialog = dynamic_cast<ViewFlagDlg*>(&sys_.Find(id)->Handler());
      if (!dialog || !dialog->ModalRunning()) continue;
      dialog->FindById(closeWith_)->FireEvent("click");
      return true;
    }
    return false;
  });
  closeWith_ = "btnok";
  EXPECT_EQ(ViewFlagDlg::Show(owner_.get(), env_.Records(), 1, 2024, 3), 1);
  sys_.RunUntilIdle();  // the owner has the keyboard back before the next one opens
  closeWith_ = "btnclose";
  EXPECT_EQ(ViewFlagDlg::Show(owner_.get(), env_.Records(), 1, 2024, 3), 0);
}

// From the grid's menu item 查看加班 through the popups the window installs.
TEST_F(FlagDlgTest, GridMenu_ShowOvertime_OpensTheListForTheShownMonth) {
  // The grid's actions are the window's popups, so a right click opens its menu and the chosen
  // item opens the flag dialog modally.
  auto* grid = new UIRiliCtrl(env_.Settings(), env_.Records(), env_.Clock());
  owner_->AddChild(grid);
  grid->SetPos(0, 0, 645, 400);
  grid->SetYearMonth(2024, 3, 1);
  CalendarPopups popups(*owner_, env_.Records());
  grid->SetActions(&popups);
  std::vector<int> listed;
  // One key is pressed per idle pass to walk the menu to the overtime item, and Return chooses it.
  std::vector<int> keys = {vk::kDown, vk::kDown, vk::kRight, vk::kDown,
                           vk::kDown, vk::kDown, vk::kDown,  vk::kReturn};
  size_t next = 0;
  sys_.SetIdleHook([&] {
    for (uint64_t id : sys_.StackingOrder()) {
      auto* dialog = dynamic_cast<ViewFlagDlg*>(&sys_.Find(id)->Handler());
      if (!dialog || !dialog->ModalRunning()) continue;
      // The listed days are copied out before OK closes the dialog, because the list is only
      // reachable while the modal loop runs.
      for (const FlagData* f : dialog->ListedFlags()) listed.push_back(f->day);
      dialog->FindById("btnok")->FireEvent("click");
      return true;
    }
    if (next >= keys.size()) return false;
    sys_.PressKey(keys[next++]);
    return true;
  });
  UIPoint at;
  grid->Cell(rili_test::CellOf(*grid, {2024, 3, 15}))->ScreenOrigin(&at);
  // Right-clicks 10 pixels inside the 15 March cell. The result is all March overtime days, not
  // just the clicked day.
  sys_.Click({at.x + 10, at.y + 10}, MouseButton::kRight);
  sys_.RunUntilIdle();
  EXPECT_EQ(listed, (std::vector<int>{20240301, 20240310}));
}

}  // namespace
}  // namespace vr
