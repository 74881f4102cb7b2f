// The year/month box with its drop-down and the date picker, in headless
// windows: texts, events, placement by the work area, the day list rebuilt
// to the month's length, and the ways each closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupTestSupport.h"
#include "platform/VirtualKeys.h"
#include "ui/controls/UIComboBoxItem.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIScrollVertView.h"
#include "views/DayCombox.h"
#include "views/DayComboxList.h"
#include "views/DayScrollView.h"
#include "views/YearMonthDayDlg.h"

namespace vr {
namespace {

using popup_test::PopupTest;

class DayComboxTest : public PopupTest {
 protected:
  // A box at (150, 10) of the owner window.
  DayCombox* MakeCombo(WinRect ownerBounds = kOwnerBounds) {
    UIHostWnd* owner = MakeOwner(ownerBounds);
    combo_ = new DayCombox();
    owner->AddChild(combo_);
    combo_->SetPos(150, 10, 116, 30);
    combo_->AddListener(&events_, [](void* sink, const UIEvent& e) {
      static_cast<std::vector<std::string>*>(sink)->push_back(e.name);
    });
    return combo_;
  }
  DayComboxList* List() { return static_cast<DayComboxList*>(combo_->Popup()); }
  bool ListShown() { return List() && List()->Native() && List()->Native()->IsVisible(); }
  void Open() {
    ClickAt(combo_);
    ASSERT_TRUE(ListShown());
  }
  // The drop-down's row of `year`.
  UIComboBoxItem* YearItem(int year) {
    const auto rows = List()->ListView()->Content()->Children();
    return static_cast<UIComboBoxItem*>(rows[year - DayCombox::kFirstYear]);
  }
  DayScrollView* View() { return static_cast<DayScrollView*>(List()->ListView()); }

  DayCombox* combo_ = nullptr;  // owned by the owner's tree
  std::vector<std::string> events_;
};

TEST_F(DayComboxTest, YearsAndMonths_SetYearMonth_ShowsTextAndSelectsYearItem) {
  DayCombox* combo = MakeCombo();
  ASSERT_EQ(combo->Items().size(), 201u);
  EXPECT_EQ(combo->Items().front(), "1900");
  EXPECT_EQ(combo->Items().back(), "2100");
  const struct {
    int year, month;
    const char* text;
    int selected;
  } cases[] = {
      {2024, 3, "2024/03", 124},
      {2100, 12, "2100/12", 200},
      {1900, 1, "1900/01", 0},
      // Outside the list the item stays as it was; the text still follows.
      {1899, 5, "1899/05", 0},
      {2101, 7, "2101/07", 0},
  };
  for (const auto& c : cases) {
    combo->SetYearMonth(c.year, c.month);
    EXPECT_EQ(combo->Text(), c.text);
    EXPECT_EQ(combo->GetCurSel(), c.selected) << c.text;
    EXPECT_EQ(combo->Year(), c.year);
    EXPECT_EQ(combo->Month(), c.month);
  }
  EXPECT_TRUE(events_.empty());  // setting raises nothing
}

TEST_F(DayComboxTest, ShownBox_Click_OpensListCentredBelowWithMonthSelected) {
  MakeCombo()->SetYearMonth(2024, 3);
  Open();
  // The box spans x 750..866 on the screen; the list is 110 wide, centred.
  EXPECT_EQ(List()->Native()->Bounds(), WinRect::FromXYWH(808 - 55, 140, 110, 12 * 28 + 4));
  for (int month = 1; month <= 12; ++month)
    EXPECT_EQ(View()->MonthButton(month)->IsSelected(), month == 3) << month;
  // Months beside the years, left of the year list's scroll bar.
  EXPECT_EQ(View()->MonthColumn()->Rect().left, DayScrollView::kMonthColumnX);
  EXPECT_TRUE(View()->Bar()->IsVisibleSelf());
  EXPECT_LE(View()->MonthColumn()->Rect().right, View()->Bar()->Rect().left);
  EXPECT_EQ(View()->Viewport()->Rect().Width(), DayScrollView::kYearColumnWidth);
}

TEST_F(DayComboxTest, BoxNearScreenBottom_Click_OpensListAbove) {
  // The work area ends at 800; below the box the list would end at 980.
  MakeCombo(WinRect::FromXYWH(100, 600, 400, 150));
  Open();
  EXPECT_EQ(List()->Native()->Bounds(), WinRect::FromXYWH(308 - 55, 610 - 340, 110, 340));
  const WinRect box = WinRect::FromXYWH(250, 610, 116, 30);
  const WinRect work{0, 0, 1280, 800};
  EXPECT_EQ(DayComboxList::PlaceFor(box, work, 110, 340).bottom, box.top);
  EXPECT_EQ(DayComboxList::PlaceFor(box.Offset(0, -400), work, 110, 340).top, 240);
}

TEST_F(DayComboxTest, OpenList_PickYearThenMonth_RaisesEventsAndCloses) {
  DayCombox* combo = MakeCombo();
  combo->SetYearMonth(2099, 5);
  Open();
  ClickAt(YearItem(2100));
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(combo->Text(), "2100/05");
  EXPECT_EQ(combo->GetCurSel(), 200);
  EXPECT_EQ(events_, (std::vector<std::string>{"comboselectchanged", "yearmonthchanged"}));

  events_.clear();
  Open();
  ClickAt(YearItem(2100));  // the same year: no selection change
  EXPECT_EQ(events_, std::vector<std::string>{"yearmonthchanged"});

  events_.clear();
  Open();
  ClickAt(View()->MonthButton(11));
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(combo->Text(), "2100/11");
  EXPECT_EQ(combo->Month(), 11);
  EXPECT_EQ(events_, std::vector<std::string>{"yearmonthchanged"});
  Open();  // laid out again: the new month is the selected one
  EXPECT_TRUE(View()->MonthButton(11)->IsSelected());
  EXPECT_FALSE(View()->MonthButton(5)->IsSelected());
}

TEST_F(DayComboxTest, OpenList_ClickOutsideEscapeOrFocusLost_ClosesWithoutEvents) {
  MakeCombo()->SetYearMonth(2024, 3);
  Open();
  sys_.Click({20, 700});  // the bare desktop: the list holds the pointer
  sys_.RunUntilIdle();
  EXPECT_FALSE(ListShown());

  Open();
  sys_.Click({kOwnerBounds.left + 20, kOwnerBounds.top + 200});  // the owner window
  sys_.RunUntilIdle();
  EXPECT_FALSE(ListShown());

  Open();
  ClickAt(combo_);  // the box itself closes the open list and does not reopen it
  EXPECT_FALSE(ListShown());

  Open();
  sys_.PressKey(vk::kEscape);
  sys_.ReleaseKey(vk::kEscape);
  sys_.RunUntilIdle();
  EXPECT_FALSE(ListShown());

  Open();
  sys_.ActivateOtherApplication();
  sys_.RunUntilIdle();
  EXPECT_FALSE(ListShown());
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(combo_->Text(), "2024/03");
}

class DatePickerTest : public PopupTest {
 protected:
  static constexpr WinRect kField = {200, 120, 320, 150};  // the date field under the picker

  YearMonthDayDlg* OpenPicker(CivilDate date) {
    MakeOwner();
    picker_.reset(new YearMonthDayDlg(sys_));
    EXPECT_TRUE(picker_->Open(date, kField, owner_.get(),
                              [this](const CivilDate& d) { picked_.push_back(d); }));
    sys_.RunUntilIdle();
    return picker_.get();
  }
  ~DatePickerTest() override {
    if (picker_ && picker_->Native()) picker_->CloseHost();
  }
  // With the pointer: only for controls that never scroll out of view.
  void Click(const std::string& id) { ClickAt(picker_->FindById(id)); }
  // Any button of the columns, scrolled into view or not.
  void Press(const std::string& id) {
    UIControl* button = picker_->FindById(id);
    ASSERT_NE(button, nullptr) << id;
    button->FireEvent("click");
    sys_.RunUntilIdle();
  }
  int DayButtons() { return static_cast<int>(picker_->DayList()->Content()->Children().size()); }
  std::string SelectedIn(UIControl* column) {
    std::string ids;
    for (UIControl* c : column->Children())
      if (c->IsSelected()) ids += c->Id() + " ";
    return ids;
  }
  bool Shown() { return picker_->Native() && picker_->Native()->IsVisible(); }

  UIRefPtr<YearMonthDayDlg> picker_;
  std::vector<CivilDate> picked_;
};

TEST_F(DatePickerTest, Opened_OnADate_ColumnsTitleAndPlace) {
  YearMonthDayDlg* picker = OpenPicker({2024, 3, 31});
  EXPECT_EQ(picker->Native()->Bounds(), WinRect::FromXYWH(200, 150, 280, 400));
  EXPECT_EQ(picker->YearList()->Content()->Children().size(), 201u);
  EXPECT_EQ(DayButtons(), 31);
  EXPECT_EQ(picker->FindById("idtitle")->Text(), "2024/03/31");
  EXPECT_EQ(SelectedIn(picker->YearList()->Content()), "idyear_2024 ");
  EXPECT_EQ(SelectedIn(picker->DayList()->Content()), "idday_31 ");
  EXPECT_EQ(SelectedIn(picker->FindById("idmonth")), "idmonth_3 ");
  EXPECT_EQ(picker->FindById("idyear_2024")->Text(), "2024年");
  EXPECT_EQ(picker->FindById("idday_31")->Text(), "31日");
}

// A date field low on the screen (an editor at the bottom edge): the picker
// opens above it, and one at the right edge moves left, inside the work area.
TEST_F(DatePickerTest, FieldNearBottomRightEdge_Open_PickerInsideTheWorkArea) {
  MakeOwner();
  sys_.SetMonitors({MonitorInfo{WinRect{0, 0, 1280, 800}, WinRect{0, 0, 1280, 770}, true}});
  sys_.RunUntilIdle();
  const struct {
    WinRect field;
    WinRect expected;
  } cases[] = {
      {WinRect::FromXYWH(300, 700, 120, 30), WinRect::FromXYWH(300, 300, 280, 400)},
      {WinRect::FromXYWH(1200, 100, 80, 30), WinRect::FromXYWH(1000, 130, 280, 400)},
      // Re-opened near the top: below the field again.
      {WinRect::FromXYWH(300, 100, 120, 30), WinRect::FromXYWH(300, 130, 280, 400)},
  };
  picker_.reset(new YearMonthDayDlg(sys_));
  for (const auto& c : cases) {
    ASSERT_TRUE(picker_->Open({2021, 5, 12}, c.field, owner_.get(), nullptr));
    sys_.RunUntilIdle();
    EXPECT_EQ(picker_->Native()->Bounds(), c.expected) << c.field.top;
  }
}

TEST_F(DatePickerTest, Day31_ChooseShorterMonth_DayAndListFollowTheMonthLength) {
  YearMonthDayDlg* picker = OpenPicker({2024, 1, 31});
  const struct {
    const char* click;
    int buttons;
    const char* title;
  } steps[] = {
      {"idmonth_2", 29, "2024/02/29"},  // leap year
      {"idyear_2023", 28, "2023/02/28"},
      {"idmonth_4", 30, "2023/04/28"},  // the day stays where it was cut
      {"idday_30", 30, "2023/04/30"},
      {"idmonth_12", 31, "2023/12/30"},
  };
  for (const auto& s : steps) {
    Press(s.click);
    EXPECT_EQ(DayButtons(), s.buttons) << s.click;
    EXPECT_EQ(picker->FindById("idtitle")->Text(), s.title) << s.click;
  }
  EXPECT_EQ(picker->Date(), (CivilDate{2023, 12, 30}));
  EXPECT_TRUE(picked_.empty());
}

TEST_F(DatePickerTest, DateChosen_Ok_CallsBackOnceAndCloses) {
  YearMonthDayDlg* picker = OpenPicker({2024, 1, 31});
  Click("idmonth_2");
  Click("btn_ok");
  EXPECT_EQ(picked_, std::vector<CivilDate>{CivilDate({2024, 2, 29})});
  EXPECT_TRUE(picker->Ok());
  EXPECT_FALSE(Shown());
}

TEST_F(DatePickerTest, Opened_EscapeOrOtherWindow_ClosesWithoutCallback) {
  OpenPicker({2021, 5, 12});
  sys_.PressKey(vk::kEscape);
  sys_.RunUntilIdle();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(picker_->Ok());
  // Opened again on the same object: a fresh window on the new date.
  ASSERT_TRUE(picker_->Open({2000, 2, 30}, WinRect::FromXYWH(10, 0, 100, 10), owner_.get(),
                            [this](const CivilDate& d) { picked_.push_back(d); }));
  sys_.RunUntilIdle();
  EXPECT_EQ(picker_->FindById("idtitle")->Text(), "2000/02/29");
  EXPECT_EQ(DayButtons(), 29);
  sys_.Click({kOwnerBounds.left + 50, kOwnerBounds.top + 50});  // the owner takes the focus
  sys_.RunUntilIdle();
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(picked_.empty());
}

TEST_F(DatePickerTest, OutOfRangeDate_Open_KeptInsideTheColumns) {
  YearMonthDayDlg* picker = OpenPicker({1850, 13, 0});
  EXPECT_EQ(picker->Date(), (CivilDate{1900, 12, 1}));
  picker->Select(2200, 0, 40);
  EXPECT_EQ(picker->Date(), (CivilDate{2100, 1, 31}));
}

}  // namespace
}  // namespace vr
