// The month grid driven by the keyboard in a headless window: each key moves
// the selection as a click would, across month edges; Enter, Escape and the
// menu keys reach the owner; the focus mark follows the selected day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RiliTestSupport.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/CaseName.h"
#include "ui/host/FocusMark.h"
#include "ui/host/UIHostWnd.h"
#include "views/DayDetailPresenter.h"
#include "views/RiliCtrlActions.h"

namespace vr {
namespace {

using rili_test::CellOf;
using rili_test::RiliEnv;

// Keeps a detail that is open or closed, as the real panel does.
class DetailOwner : public DayDetailPresenter, public RiliCtrlActions {
 public:
  void ShowDay(int y, int m, int d) override {
    calls.push_back("ShowDay " + std::to_string(y * 10000 + m * 100 + d));
    shown = true;
  }
  bool IsDayShown() const override { return shown; }
  void HideDay() override {
    calls.push_back("HideDay");
    shown = false;
  }
  void AddNote(int, int, int) override {}
  void ShowFlags(int, int, int) override {}
  std::vector<std::string> calls;
  bool shown = false;
};

class RiliKeyboardTest : public ::testing::Test {
 protected:
  RiliKeyboardTest() {
    window_.reset(new UIHostWnd(sys_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(100, 100, 645, 400);
    EXPECT_TRUE(window_->CreateNative(params));
    window_->ShowHost(true);
    ctrl_ = new UIRiliCtrl(env_.Settings(), env_.Records(), env_.Clock());
    window_->AddChild(ctrl_);
    ctrl_->SetPos(0, 0, 645, 400);
    ctrl_->SetDayDetailPresenter(&owner_);
    ctrl_->SetActions(&owner_);
    ctrl_->AddListener(&events_, [](void* sink, const UIEvent& e) {
      static_cast<std::vector<UIEvent>*>(sink)->push_back(e);
    });
    sys_.RunUntilIdle();
  }
  ~RiliKeyboardTest() override {
    window_->CloseHost();
    window_.reset();
  }
  // Shows `date`'s month with `date` selected and the grid focused by Tab.
  void StartAt(const CivilDate& date) {
    ctrl_->SetYearMonth(date.year, date.month, date.day);
    ctrl_->SelectDate(date.year, date.month, date.day);
    sys_.PressKey(vk::kTab);
    sys_.ReleaseKey(vk::kTab);
    sys_.RunUntilIdle();
    ASSERT_EQ(window_->GetFocusId(), ctrl_->Serial());
    events_.clear();
  }
  void Press(int key) {
    sys_.PressKey(key);
    sys_.ReleaseKey(key);
    sys_.RunUntilIdle();
  }

  RiliEnv env_;
  HeadlessWindowSystem sys_;
  DetailOwner owner_;
  std::vector<UIEvent> events_;
  UIRefPtr<UIHostWnd> window_;
  UIRiliCtrl* ctrl_;  // owned by the window's tree
};

struct MoveCase {
  std::string name;
  CivilDate start;
  int key;
  CivilDate selected;  // equal to start: nothing moves
};

class RiliKeyMoveTest : public RiliKeyboardTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(RiliKeyMoveTest, SelectedDay_Key_MovesSelectionAndShowsItsMonth) {
  const MoveCase& c = GetParam();
  StartAt(c.start);
  Press(c.key);
  EXPECT_EQ(ctrl_->SelectedDate(), c.selected);
  EXPECT_EQ(ctrl_->ShownDate().year, c.selected.year);
  EXPECT_EQ(ctrl_->ShownDate().month, c.selected.month);
  const int cell = CellOf(*ctrl_, c.selected);
  ASSERT_GE(cell, 0);
  EXPECT_TRUE(ctrl_->Cell(cell)->Selected());
  if (c.selected == c.start) {
    EXPECT_TRUE(events_.empty());
    return;
  }
  // As a click: one selectdaychanged naming the cell and the date, after
  // the request for another month when the day lies in one.
  std::vector<std::string> names;
  for (const UIEvent& e : events_) names.push_back(e.name);
  const bool otherMonth = c.selected.month != c.start.month || c.selected.year != c.start.year;
  const std::vector<std::string> expected =
      otherMonth ? std::vector<std::string>{"showmonth", "selectdaychanged"}
                 : std::vector<std::string>{"selectdaychanged"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(events_.back().value1, ctrl_->Cell(cell)->Serial());
  EXPECT_EQ(events_.back().value2,
            c.selected.year * 10000 + c.selected.month * 100 + c.selected.day);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RiliKeyMoveTest,
    ::testing::Values(MoveCase{"RightInMonth", {2021, 5, 1}, vk::kRight, {2021, 5, 2}},
                      MoveCase{"LeftOverMonthStart", {2021, 5, 1}, vk::kLeft, {2021, 4, 30}},
                      MoveCase{"RightOverYearEnd", {2021, 12, 31}, vk::kRight, {2022, 1, 1}},
                      MoveCase{"UpAWeek", {2021, 5, 3}, vk::kUp, {2021, 4, 26}},
                      MoveCase{"DownAWeek", {2021, 5, 28}, vk::kDown, {2021, 6, 4}},
                      MoveCase{"PageUpClampsDay", {2021, 5, 31}, vk::kPrior, {2021, 4, 30}},
                      MoveCase{"PageDownToLeapFebruary", {2024, 1, 31}, vk::kNext, {2024, 2, 29}},
                      MoveCase{"HomeFirstDay", {2021, 5, 17}, vk::kHome, {2021, 5, 1}},
                      MoveCase{"EndLastDay", {2021, 2, 3}, vk::kEnd, {2021, 2, 28}},
                      MoveCase{"TToday", {2020, 1, 9}, 'T', {2021, 5, 12}},
                      MoveCase{"StopsBefore1900", {1900, 1, 1}, vk::kLeft, {1900, 1, 1}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return test::CaseName(info.param.name); });

TEST_F(RiliKeyboardTest, DetailClosedOrOpen_Keys_EnterOpensArrowsFollowEscapeCloses) {
  StartAt({2021, 5, 14});
  Press(vk::kRight);  // closed: moving does not open it
  EXPECT_TRUE(owner_.calls.empty());
  Press(vk::kReturn);
  Press(vk::kRight);  // open: it follows
  Press(vk::kEscape);
  Press(vk::kEscape);  // nothing open: the grid leaves Escape alone
  EXPECT_EQ(owner_.calls,
            (std::vector<std::string>{"ShowDay 20210515", "ShowDay 20210516", "HideDay"}));
}

TEST_F(RiliKeyboardTest, FocusedGrid_SelectionMoves_FocusMarkFramesTheSelectedCell) {
  StartAt({2021, 5, 14});
  UIRect cell;
  ctrl_->Cell(CellOf(*ctrl_, {2021, 5, 14}))->WindowRect(&cell);
  EXPECT_EQ(FocusMarkBounds(*ctrl_), cell);
  Press(vk::kDown);
  ctrl_->Cell(CellOf(*ctrl_, {2021, 5, 21}))->WindowRect(&cell);
  EXPECT_EQ(FocusMarkBounds(*ctrl_), cell);
}

// Before any selection the mark frames the whole grid; the first move must
// repaint that frame away, not only the two cells.
TEST_F(RiliKeyboardTest, NoSelection_FirstMove_RepaintsTheWholeGridMark) {
  ctrl_->SetYearMonth(2021, 5, 12);
  sys_.PressKey(vk::kTab);
  sys_.ReleaseKey(vk::kTab);
  sys_.RunUntilIdle();
  ASSERT_EQ(window_->GetFocusId(), ctrl_->Serial());
  UIRect grid;
  ctrl_->WindowRect(&grid);
  EXPECT_EQ(FocusMarkBounds(*ctrl_), grid);
  Press(vk::kRight);
  EXPECT_EQ(ctrl_->SelectedDate(), (CivilDate{2021, 5, 13}));
  HeadlessWindow* hw = sys_.Find(window_->Native()->Id());
  ASSERT_NE(hw, nullptr);
  EXPECT_EQ(hw->LastPresented(),
            WinRect::FromXYWH(grid.left, grid.top, grid.Width(), grid.Height()));
}

TEST_F(RiliKeyboardTest, SelectedDay_ShiftF10_OpensTheDayMenuAndEscapeClosesIt) {
  StartAt({2021, 5, 14});
  bool menuSeen = false;
  sys_.SetIdleHook([&] {
    if (menuSeen) return false;
    const uint64_t active = sys_.ActiveWindow();
    if (active == 0 || active == window_->Native()->Id()) return false;
    menuSeen = true;
    sys_.PressKey(vk::kEscape);
    return true;
  });
  sys_.PressKey(vk::kShift);
  Press(vk::kF1 + 9);
  sys_.ReleaseKey(vk::kShift);
  sys_.SetIdleHook(nullptr);
  EXPECT_TRUE(menuSeen);
  EXPECT_EQ(ctrl_->SelectedDate(), (CivilDate{2021, 5, 14}));
}

}  // namespace
}  // namespace vr
