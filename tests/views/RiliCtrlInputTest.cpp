// The month grid in a headless window: clicks select a day, the wheel is
// reported, and the context menu sets day flags through the records manager
// and hands the rest to the owner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RiliTestSupport.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/host/UIHostWnd.h"
#include "ui/menu/MenuLoader.h"
#include "ui/menu/SkinMenuWnd.h"
#include "views/DayDetailPresenter.h"
#include "views/RecordFailure.h"
#include "views/RiliCtrlActions.h"
#include "views/UIFlagDetail.h"

namespace vr {
namespace {

using rili_test::CellOf;
using rili_test::RiliEnv;

// The window's screen origin; it must match the origin in the fixture's window bounds, because
// ScreenPointOf adds it to window-relative cell rects to get the screen points the headless system
// clicks.
constexpr WinPoint kWindowAt{100, 100};

// Records what the grid asks of its owner.
class RecordingOwner : public RiliCtrlActions, public DayDetailPresenter {
 public:
  // Each override logs its name and three arguments as one space-separated string, so tests
  // compare the owner's calls with literals such as "ShowDay 2021 5 20".
  void AddNote(int y, int m, int d) override { Log("AddNote", y, m, d); }
  void ShowFlags(int flag, int y, int m) override { Log("ShowFlags", flag, y, m); }
  void ShowDay(int y, int m, int d) override { Log("ShowDay", y, m, d); }
  // Kept in arrival order; empty means the grid asked nothing of its owner.
  std::vector<std::string> calls;

 private:
  void Log(const char* what, int a, int b, int c) {
    calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                    std::to_string(c));
  }
};

// A real window in the headless system at kWindowAt, with the grid filling it and already on May
// 2021; one RecordingOwner serves as both the grid's actions and its day-detail presenter.
class RiliInputTest : public ::testing::Test {
 protected:
  RiliInputTest() {
    window_.reset(new UIHostWnd(sys_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(kWindowAt.x, kWindowAt.y, 645, 400);
    EXPECT_TRUE(window_->CreateNative(params));
    window_->ShowHost(true);
    // The grid takes the environment's settings, records and clock, so records added through env_
    // reach its cells.
    ctrl_ = new UIRiliCtrl(env_.Settings(), env_.Records(), env_.Clock());
    window_->AddChild(ctrl_);
    ctrl_->SetPos(0, 0, 645, 400);
    ctrl_->SetActions(&owner_);
    ctrl_->SetDayDetailPresenter(&owner_);
    // Whole events are copied, not only names, so tests can check sender, value1 and value2.
    ctrl_->AddListener(&events_, [](void* sink, const UIEvent& e) {
      static_cast<std::vector<UIEvent>*>(sink)->push_back(e);
    });
    ctrl_->SetYearMonth(2021, 5, 1);
    // Lets the window system handle what showing the window and placing the grid queued, before
    // any test reads cell rects or clicks.
    sys_.RunUntilIdle();
  }
  ~RiliInputTest() override {
    // The idle hook refers to this fixture's members, so it is dropped before the window is closed
    // and released.
    sys_.SetIdleHook(nullptr);
    window_->CloseHost();
    window_.reset();
  }

  // Only for dates the current fill shows; CellOf's index is used as it comes.
  UIRiliGrid* CellAt(const CivilDate& date) { return ctrl_->Cell(CellOf(*ctrl_, date)); }
  // A point 10 pixels left of the cell's right edge, halfway down. A cell at window rect left 91,
  // top 40, 91 x 59 gives (100 + 91 + 91 - 10, 100 + 40 + 29) = (272, 169).
  WinPoint ScreenPointOf(const CivilDate& date) {
    UIRect r;
    CellAt(date)->WindowRect(&r);
    return WinPoint{kWindowAt.x + r.left + r.Width() - 10, kWindowAt.y + r.top + r.Height() / 2};
  }
  // Runs `steps` one per idle turn of the loop the menu runs.
  void Script(std::vector<std::function<void()>> steps) {
    // The menu runs its own loop, so keys cannot be pressed after the click returns; each idle
    // turn of that loop runs one step, and the hook returns false once all have run.
    steps_ = std::move(steps);
    next_ = 0;
    sys_.SetIdleHook([this] {
      if (next_ >= steps_.size()) return false;
      steps_[next_++]();
      return true;
    });
  }
  // Event names only, in the order the grid raised them.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const UIEvent& e : events_) names.push_back(e.name);
    return names;
  }

  RiliEnv env_;
  HeadlessWindowSystem sys_;
  RecordingOwner owner_;
  std::vector<UIEvent> events_;
  UIRefPtr<UIHostWnd> window_;
  UIRiliCtrl* ctrl_;  // owned by the window's tree
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

TEST_F(RiliInputTest, DayClicked_LeftButton_SelectsRaisesEventAndShowsTheDay) {
  const CivilDate first{2021, 5, 20}, second{2021, 4, 30};
  sys_.Click(ScreenPointOf(first));
  sys_.RunUntilIdle();
  ASSERT_EQ(EventNames(), std::vector<std::string>{"selectdaychanged"});
  EXPECT_EQ(events_[0].sender, ctrl_);
  EXPECT_EQ(events_[0].value1, CellAt(first)->Serial());
  // value2 packs the date as year * 10000 + month * 100 + day: 2021 * 10000 + 5 * 100 + 20 =
  // 20210520.
  EXPECT_EQ(events_[0].value2, 20210520);
  EXPECT_EQ(ctrl_->SelectedDate(), first);
  EXPECT_EQ(owner_.calls, std::vector<std::string>{"ShowDay 2021 5 20"});

  sys_.Click(ScreenPointOf(second));  // a day of the previous month
  sys_.RunUntilIdle();
  EXPECT_EQ(ctrl_->SelectedDate(), second);
  EXPECT_FALSE(CellAt(first)->Selected());
  EXPECT_TRUE(CellAt(second)->Selected());
  EXPECT_EQ(ctrl_->ShownDate(), (CivilDate{2021, 5, 1}));  // the owner decides the month

  ctrl_->SetYearMonth(2021, 4, 1);  // refills keep the selection
  EXPECT_EQ(ctrl_->SelectedDate(), second);
  EXPECT_TRUE(CellAt(second)->Selected());
}

// Each turn must raise exactly one mousewheel event whose value1 is the delta as given, 120 or
// -240, while the shown month stays May.
TEST_F(RiliInputTest, WheelTurned_BothWays_RaisesSignedDeltaWithoutChangingMonth) {
  sys_.MoveMouse(ScreenPointOf({2021, 5, 12}));
  for (int delta : {120, -240}) {
    events_.clear();
    sys_.Wheel(delta);
    sys_.RunUntilIdle();
    ASSERT_EQ(EventNames(), std::vector<std::string>{"mousewheel"});
    EXPECT_EQ(events_[0].value1, delta);
  }
  EXPECT_EQ(ctrl_->ShownDate(), (CivilDate{2021, 5, 1}));
}

// flagsBefore is stored before the menu opens, keys are pressed one per idle turn inside it,
// flagsAfter lists which of flags 1 to 3 remain, ascending, and calls is what the owner should
// have been asked.
struct MenuCase {
  const char* name;
  std::vector<int> flagsBefore;
  std::vector<int> keys;
  std::vector<int> flagsAfter;
  std::vector<std::string> calls;
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class RiliMenuTest : public RiliInputTest, public ::testing::WithParamInterface<MenuCase> {};

// The top menu: 添加记事, a separator, 标注班休 (13, 14, 15 | 11, 12) and
// 标注打卡 (22, 23 | 21). Down from nothing highlights the first item; Right
// opens a sub-menu on its first item.
TEST_P(RiliMenuTest, FlagsOnTheDay_ChooseMenuItem_FlagsAndOwnerCallsFollow) {
  const MenuCase& c = GetParam();
  constexpr int kDay = 20210520;
  // The records manager notifies the grid, so the cell carries these flags before the menu opens.
  for (int flag : c.flagsBefore) ASSERT_TRUE(env_.Records().AddFlag(kDay, flag));
  std::vector<std::function<void()>> steps;
  for (int key : c.keys) steps.push_back([this, key] { sys_.PressKey(key); });
  Script(std::move(steps));
  // The right click opens the menu and runs its loop, where the scripted keys are pressed;
  // RunUntilIdle returns only after the menu has closed.
  sys_.Click(ScreenPointOf({2021, 5, 20}), MouseButton::kRight);
  sys_.RunUntilIdle();
  std::vector<int> flags;
  // Flags 1, 2 and 3 are leave, overtime and clock-in here; for each one the cell's marks must
  // agree with what the records hold.
  for (int flag = 1; flag <= 3; ++flag) {
    if (env_.Records().FindFlag(kDay, flag)) flags.push_back(flag);
    // The records manager told the grid, which refilled.
    EXPECT_EQ(CellAt({2021, 5, 20})->FlagMarks()->HasFlag(flag),
              env_.Records().FindFlag(kDay, flag) != nullptr);
  }
  EXPECT_EQ(flags, c.flagsAfter);
  EXPECT_EQ(owner_.calls, c.calls);
}

using vk::kDown, vk::kRight, vk::kReturn, vk::kEscape;
// Down goes from nothing to 添加记事, a second Down passes the separator to 标注班休, and a third reaches
// 标注打卡. SetLeave traces as Down, Down, Right (设为休假), Return: flag 1 replaces 2, and 3 is kept,
// giving {1, 3}. Escape closes the menu with no flag change and no owner call.
INSTANTIATE_TEST_SUITE_P(
    Items, RiliMenuTest,
    ::testing::Values(
        MenuCase{"AddNote", {}, {kDown, kReturn}, {}, {"AddNote 2021 5 20"}},
        MenuCase{"SetLeave", {2, 3}, {kDown, kDown, kRight, kReturn}, {1, 3}, {}},
        MenuCase{"SetOvertime", {1}, {kDown, kDown, kRight, kDown, kReturn}, {2}, {}},
        MenuCase{
            "ClearLeaveOvertime", {1, 3}, {kDown, kDown, kRight, kDown, kDown, kReturn}, {3}, {}},
        MenuCase{"ShowLeave",
                 {},
                 {kDown, kDown, kRight, kDown, kDown, kDown, kReturn},
                 {},
                 {"ShowFlags 1 2021 5"}},
        MenuCase{"ShowOvertime",
                 {},
                 {kDown, kDown, kRight, kDown, kDown, kDown, kDown, kReturn},
                 {},
                 {"ShowFlags 2 2021 5"}},
        MenuCase{"SetClockIn", {2}, {kDown, kDown, kDown, kRight, kReturn}, {2, 3}, {}},
        MenuCase{"ClearClockIn", {1, 3}, {kDown, kDown, kDown, kRight, kDown, kReturn}, {1}, {}},
        MenuCase{"ShowClockIn",
                 {},
                 {kDown, kDown, kDown, kRight, kDown, kDown, kReturn},
                 {},
                 {"ShowFlags 3 2021 5"}},
        MenuCase{"Cancelled", {1}, {kEscape}, {1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RiliInputTest, LeaveAndClockInDay_MenuShown_CheckImageOnTheirItemsOnly) {
  ASSERT_TRUE(env_.Records().AddFlag(20210520, 1));
  ASSERT_TRUE(env_.Records().AddFlag(20210520, 3));
  std::vector<std::string> images;
  // The first step runs while the menu is the active window and reads its items; the second closes
  // it.
  Script({[&] {
            HeadlessWindow* top = sys_.Find(sys_.ActiveWindow());
            ASSERT_NE(top, nullptr);
            auto* menu = dynamic_cast<SkinMenuWnd*>(&top->Handler());
            ASSERT_NE(menu, nullptr);
            // Items 13 and 22 set leave and clock-in, which the day already has, so only they
            // carry the check image; 14 and 23 carry an empty one.
            for (int id : {13, 14, 22, 23}) {
              const SkinMenuItem* item = menu->Menu().FindById(id);
              ASSERT_NE(item, nullptr) << id;
              images.push_back(item->image);
            }
          },
          [&] { sys_.PressKey(vk::kEscape); }});
  sys_.Click(ScreenPointOf({2021, 5, 20}), MouseButton::kRight);
  sys_.RunUntilIdle();
  EXPECT_EQ(images,
            (std::vector<std::string>{"img\\btn\\check.png", "", "img\\btn\\check.png", ""}));
}

// A full disk refuses the first write of 设为加班 (taking the leave away): the
// user is told as the pages tell, and the overtime flag is not added beside
// the leave that is still stored.
TEST_F(RiliInputTest, DatabaseRefusesDelete_SetOvertime_ToldAndNothingHalfDone) {
  constexpr int kDay = 20210520;
  ASSERT_TRUE(env_.Records().AddFlag(kDay, 1));
  // From here deletes on the flag table fail, so setting overtime cannot first remove the stored
  // leave.
  env_.Break("FlagRecord", "DELETE");
  const std::vector<int> keys{vk::kDown, vk::kDown, vk::kRight, vk::kDown, vk::kReturn};
  size_t next = 0;
  std::vector<std::string> told;
  // A message box that comes up is answered first: its text is kept and its last button clicked.
  // Only when no box is active is the next key pressed, so the box is handled whichever key
  // brought it.
  sys_.SetIdleHook([&] {
    HeadlessWindow* top = sys_.Find(sys_.ActiveWindow());
    if (auto* box = top ? dynamic_cast<UIMessageBox*>(&top->Handler()) : nullptr) {
      told.push_back(box->FindById("msgbox_text")->Text());
      box->Buttons().back()->FireEvent("click");
      return true;
    }
    if (next >= keys.size()) return false;
    sys_.PressKey(keys[next++]);
    return true;
  });
  sys_.Click(ScreenPointOf({2021, 5, 20}), MouseButton::kRight);
  sys_.RunUntilIdle();
  // Exactly one message, the same text RecordFailureText builds for a failed delete from the
  // records' last error.
  EXPECT_EQ(told, std::vector<std::string>{
                      RecordFailureText(RecordAction::kDelete, env_.Records().LastError())});
  // The leave stays and the overtime flag was not added, both in the records and in the cell's
  // marks.
  EXPECT_NE(env_.Records().FindFlag(kDay, 1), nullptr);
  EXPECT_EQ(env_.Records().FindFlag(kDay, 2), nullptr);
  EXPECT_TRUE(CellAt({2021, 5, 20})->FlagMarks()->HasFlag(1));
  EXPECT_FALSE(CellAt({2021, 5, 20})->FlagMarks()->HasFlag(2));
}

// The loader is a local, so it is installed only for the build and unset at once, leaving no
// global pointer to it after the test.
TEST(RiliMenuDocument, PackedMenu_Build_HasTheItemsAndTexts) {
  ResLoaderMgr loader(EmbeddedPack());
  SetResLoader(&loader);
  UIRefPtr<SkinMenu> menu = MenuLoader::BuildFromPack("xml\\notemenu.xml");
  SetResLoader(nullptr);
  ASSERT_TRUE(menu);
  const std::pair<int, const char*> items[] = {
      {1, "添加记事(&N)"},  {10, "标注班休(&B)"}, {11, "查看休假(&K)"}, {12, "查看加班(&V)"},
      {13, "设为休假(&X)"}, {14, "设为加班(&J)"}, {15, "取消设置(&Q)"}, {20, "标注打卡(&D)"},
      {21, "查看打卡(&K)"}, {22, "设为打卡(&D)"}, {23, "取消打卡(&Q)"}};
  // Items 10 and 20 open sub-menus; the other ids are the items the menu test above reaches by
  // keys.
  for (const auto& [id, text] : items) {
    const SkinMenuItem* item = menu->FindById(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->text, text) << id;
  }
  EXPECT_EQ(menu->FindById(10)->type, SkinMenuItem::Type::kSubMenu);
  EXPECT_EQ(menu->FindById(20)->type, SkinMenuItem::Type::kSubMenu);
}

}  // namespace
}  // namespace vr
