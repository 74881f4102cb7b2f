// The birthday editor in a headless window: what it shows for a new and a
// stored birthday (the date button with its lunar month and day), what it
// stores, the required name, the date picker, and the refused save that
// keeps everything typed.
#include <gtest/gtest.h>

#include <string>

#include "PageTestSupport.h"
#include "pages/EditBirthdayDlg.h"
#include "pages/TimeComBo.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/edit/UIEditCtrl.h"
#include "views/RecordFailure.h"
#include "views/YearMonthDayDlg.h"

namespace vr {
namespace {

using page_test::MakeBirthday;

// Each test holds at most one editor in editor_, and every Open replaces it; sys_, records_,
// clock_ and owner_ come from page_test::PageTest and are shared by the editor and the checks.
class EditBirthdayTest : public page_test::PageTest {
 protected:
  // A saved or cancelled editor has already dropped its native window (the tests check Native()
  // for nullptr), so the host is closed only while one is still there.
  ~EditBirthdayTest() override {
    if (editor_ && editor_->Native()) editor_->CloseHost();
  }
  // Load runs before Create, with nullptr meaning a new birthday. Running until idle lets the
  // window settle, so the checks that follow read the controls as a user would see them.
  EditBirthdayDlg* Open(const BirthdayData* birthday) {
    editor_.reset(new EditBirthdayDlg(sys_, records_, clock_));
    editor_->Load(birthday);
    EXPECT_TRUE(editor_->Create(owner_.get()));
    editor_->ShowHost(true);
    sys_.RunUntilIdle();
    return editor_.get();
  }
  // Controls are looked up by their id in the layout; dynamic_cast gives nullptr when the id names
  // a control of another type.
  UIControl* Find(const std::string& id) { return editor_->FindById(id); }
  UICheckBox* Box(const std::string& id) { return dynamic_cast<UICheckBox*>(Find(id)); }
  UIComboBox* Remind() { return dynamic_cast<UIComboBox*>(Find("idbirthday_remind")); }
  UIEditCtrl* Name() { return dynamic_cast<UIEditCtrl*>(Find("idbirthday_ed_name")); }
  // The name edit takes focus first, so the keystrokes from TypeText land at its caret, as typing
  // would.
  void Type(const std::string& text) {
    Name()->RequestFocus();
    sys_.TypeText(text);
    sys_.RunUntilIdle();
  }
  // True only while a native window exists and is visible; a refused save must leave both.
  bool StillOpen() { return editor_->Native() && editor_->Native()->IsVisible(); }

  UIRefPtr<EditBirthdayDlg> editor_;
};

// The clock is pinned to 2021-05-12 10:30:15, so the date button must read that day with its lunar
// day, and the time picker must hold the same hour and second. The first class radio and the
// Gregorian radio are checked, and the reminder list of 9 entries starts at 0.
TEST_F(EditBirthdayTest, NewBirthday_Open_NowGregorianFamilyWithoutReminder) {
  clock_.Set(MakeTimeRecord(2021, 5, 12, 10, 30, 15));
  Open(nullptr);
  EXPECT_FALSE(editor_->Editing());
  EXPECT_EQ(editor_->Birthday().guid.size(), 36u);
  EXPECT_EQ(editor_->Native()->Bounds().Width(), 400);
  EXPECT_EQ(editor_->Native()->Bounds().Height(), 345);
  EXPECT_EQ(Find("idbirthday_date")->Text(), "2021/5/12 四月初一");
  EXPECT_TRUE(Box("birth_radio_1")->IsChecked());
  EXPECT_FALSE(Box("birth_radio_2")->IsChecked());
  EXPECT_TRUE(Box("birth_xg_1")->IsChecked());
  EXPECT_FALSE(Box("birth_xg_2")->IsChecked());
  ASSERT_EQ(Remind()->Items().size(), 9u);
  EXPECT_EQ(Remind()->Items()[6], "前一天 09:00");
  EXPECT_EQ(Remind()->GetCurSel(), 0);
  EXPECT_EQ(editor_->TimePicker()->Hour(), 10);
  EXPECT_EQ(editor_->TimePicker()->Second(), 15);
  EXPECT_EQ(Name()->Hint(), "输入名称");
}

// The stored class 2 checks birth_radio_3, the false solar flag checks birth_xg_2, and reminder 7
// selects entry 7. Only the Gregorian prefix of the date text is checked: rfind(..., 0) == 0 means
// the text starts with it.
TEST_F(EditBirthdayTest, StoredLunarBirthday_Open_ControlsShowItsCopy) {
  BirthdayData stored = MakeBirthday("E1", "外婆", 2, false, MakeTimeRecord(1940, 8, 1), 7);
  stored.time.hour = 19;
  ASSERT_TRUE(records_.AddBirthday(stored));
  Open(records_.FindBirthday("E1"));
  EXPECT_TRUE(editor_->Editing());
  EXPECT_EQ(Name()->EditText(), "外婆");
  EXPECT_TRUE(Box("birth_radio_3")->IsChecked());
  EXPECT_FALSE(Box("birth_radio_1")->IsChecked());
  EXPECT_FALSE(Box("birth_xg_1")->IsChecked());
  EXPECT_TRUE(Box("birth_xg_2")->IsChecked());
  EXPECT_EQ(Remind()->GetCurSel(), 7);
  EXPECT_EQ(editor_->TimePicker()->Hour(), 19);
  EXPECT_EQ(Find("idbirthday_date")->Text().rfind("1940/8/1 ", 0), 0u);
}

// The name field becomes the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P.
struct DateTextCase {
  const char* name;
  TimeRecord time;
  const char* text;
};

class BirthdayDateText : public ::testing::TestWithParam<DateTextCase> {};

// DateText is static and needs no window. A date that does not exist, such as February 30 or year
// 0, still shows its numbers, but the lunar part shrinks to "月".
TEST_P(BirthdayDateText, StoredDate_DateText_GregorianThenLunarMonthAndDay) {
  EXPECT_EQ(EditBirthdayDlg::DateText(GetParam().time), GetParam().text);
}

// A leap month shows its number only: lunar birthdays are kept by month
// number and day, so one born in 闰四月 comes in 四月 (and in a leap 四月).
INSTANTIATE_TEST_SUITE_P(
    Cases, BirthdayDateText,
    ::testing::Values(
        DateTextCase{"Ordinary", MakeTimeRecord(1990, 5, 12, 8), "1990/5/12 四月十八"},
        DateTextCase{"LeapMonth", MakeTimeRecord(2020, 5, 23), "2020/5/23 四月初一"},
        DateTextCase{"Thirtieth", MakeTimeRecord(2021, 2, 11), "2021/2/11 腊月三十"},
        DateTextCase{"February29", MakeTimeRecord(2000, 2, 29), "2000/2/29 正月廿五"},
        DateTextCase{"NoSuchDate", TimeRecord{2021, 2, 0, 30, 8, 0, 0, 0}, "2021/2/30 月"},
        DateTextCase{"YearZero", TimeRecord{0, 1, 0, 1, 0, 0, 0, 0}, "0/1/1 月"}),
    [](const auto& info) { return std::string(info.param.name); });

// birth_radio_2 stores class 1, and birth_xg_2 stores solar as false. The three time boxes are
// hour, minute and second; the stored time joins SetDate's day with them. A null Native() after
// the click shows that the save closed the editor.
TEST_F(EditBirthdayTest, NewLunarBirthday_Save_StoredWithEverythingAndClosed) {
  Open(nullptr);
  Type("外公");
  Box("birth_radio_2")->OnClick();
  Box("birth_xg_2")->OnClick();
  Remind()->SetCurSel(8);
  TimeComBo* time = editor_->TimePicker();
  time->Box(0)->SetCurSel(23);
  time->Box(1)->SetCurSel(59);
  time->Box(2)->SetCurSel(0);
  editor_->SetDate(CivilDate{1938, 12, 30});
  ClickAt(Find("btn_PassSave"));
  ASSERT_EQ(records_.Birthdays().size(), 1u);
  const BirthdayData& stored = *records_.Birthdays()[0];
  EXPECT_EQ(stored.name, "外公");
  EXPECT_EQ(stored.category, 1);
  EXPECT_FALSE(stored.solar);
  EXPECT_EQ(stored.remind, 8);
  EXPECT_EQ(stored.time, MakeTimeRecord(1938, 12, 30, 23, 59, 0));
  EXPECT_EQ(editor_->Native(), nullptr);  // closed
}

// Only the calendar flag changes: the record keeps its guid and name, and no second record
// appears.
TEST_F(EditBirthdayTest, StoredBirthday_SwitchToGregorianAndSave_UpdatedInPlace) {
  ASSERT_TRUE(
      records_.AddBirthday(MakeBirthday("E2", "小明", 0, false, MakeTimeRecord(2010, 6, 1))));
  Open(records_.FindBirthday("E2"));
  Box("birth_xg_1")->OnClick();
  ClickAt(Find("btn_PassSave"));
  ASSERT_EQ(records_.Birthdays().size(), 1u);
  EXPECT_TRUE(records_.FindBirthday("E2")->solar);
  EXPECT_EQ(records_.FindBirthday("E2")->name, "小明");
}

// AnswerBoxes(1) answers the coming message box; the single text recorded is the empty-name
// message, and neither a record nor a close follows.
TEST_F(EditBirthdayTest, EmptyName_Save_MessageAndNothingStored) {
  Open(nullptr);
  AnswerBoxes(1);
  ClickAt(Find("btn_PassSave"));
  EXPECT_EQ(boxTexts_, std::vector<std::string>{"生日名称不能为空"});
  EXPECT_TRUE(records_.Birthdays().empty());
  EXPECT_TRUE(StillOpen());
}

// A class outside the list (a hand-edited file) checks no radio and stays
// as it was when the user picks none.
TEST_F(EditBirthdayTest, ClassOutsideList_SaveWithoutChoosing_ClassKept) {
  // Class 7 matches none of the three radios, so all stay unchecked, and the save writes 7 back
  // unchanged.
  ASSERT_TRUE(
      records_.AddBirthday(MakeBirthday("E3", "某人", 7, true, MakeTimeRecord(1999, 9, 9))));
  Open(records_.FindBirthday("E3"));
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(Box("birth_radio_" + std::to_string(i))->IsChecked());
  ClickAt(Find("btn_PassSave"));
  EXPECT_EQ(records_.FindBirthday("E3")->category, 7);
}

// Cancel closes the editor and discards the typed text; the stored name stays as it was.
TEST_F(EditBirthdayTest, Cancel_AfterChanges_NothingStored) {
  ASSERT_TRUE(
      records_.AddBirthday(MakeBirthday("E4", "原名", 0, true, MakeTimeRecord(1999, 9, 9))));
  Open(records_.FindBirthday("E4"));
  Type("改了");
  ClickAt(Find("btn_PassCancel"));
  EXPECT_EQ(records_.FindBirthday("E4")->name, "原名");
  EXPECT_EQ(editor_->Native(), nullptr);
}

// The records manager refuses (a full disk): the editor stays open with what
// was typed, says so with the database's reason, and saves once it can.
TEST_F(EditBirthdayTest, DatabaseRefusesInsert_Save_EditorStaysWithNameAndReason) {
  // Break makes the birthday table's INSERT fail. The message is RecordFailureText built from
  // LastError, which carries "disk full". After Mend, the same editor saves with its kept name and
  // lunar flag, and boxTexts_ stays at one entry: no second message.
  Break("BirthDayRecord", "INSERT");
  Open(nullptr);
  Type("表哥");
  Box("birth_xg_2")->OnClick();
  AnswerBoxes(1);
  ClickAt(Find("btn_PassSave"));
  ASSERT_EQ(boxTexts_.size(), 1u);
  EXPECT_EQ(boxTexts_[0], RecordFailureText(RecordAction::kSave, records_.LastError()));
  EXPECT_NE(boxTexts_[0].find("disk full"), std::string::npos);
  EXPECT_TRUE(records_.Birthdays().empty());
  ASSERT_TRUE(StillOpen());
  EXPECT_EQ(Name()->EditText(), "表哥");
  EXPECT_TRUE(Box("birth_xg_2")->IsChecked());
  Mend("BirthDayRecord", "INSERT");
  ClickAt(Find("btn_PassSave"));
  ASSERT_EQ(records_.Birthdays().size(), 1u);
  EXPECT_EQ(records_.Birthdays()[0]->name, "表哥");
  EXPECT_FALSE(records_.Birthdays()[0]->solar);
  EXPECT_EQ(boxTexts_.size(), 1u);
}

// The typed text goes in at the caret, so only its presence in the edit is checked, not the whole
// text.
TEST_F(EditBirthdayTest, DatabaseRefusesUpdate_Save_StoredBirthdayUnchangedEditorOpen) {
  ASSERT_TRUE(
      records_.AddBirthday(MakeBirthday("E5", "旧名", 0, true, MakeTimeRecord(1999, 9, 9))));
  Break("BirthDayRecord", "UPDATE");
  Open(records_.FindBirthday("E5"));
  Type("新");
  AnswerBoxes(1);
  ClickAt(Find("btn_PassSave"));
  EXPECT_EQ(boxTexts_.size(), 1u);
  EXPECT_EQ(records_.FindBirthday("E5")->name, "旧名");
  ASSERT_TRUE(StillOpen());
  EXPECT_NE(Name()->EditText().find("新"), std::string::npos);
}

// The date button opens a YearMonthDayDlg as another window, found by scanning the stacking order.
// Its top edge sits right below the button, and it starts at the editor's date. Picking a day and
// pressing OK rewrites the button's date and lunar text but leaves the hour as it was.
TEST_F(EditBirthdayTest, DateButton_PickADay_DateAndLunarTextChangeTimeKept) {
  Open(nullptr);
  ClickAt(Find("idbirthday_date"));
  YearMonthDayDlg* picker = nullptr;
  for (uint64_t id : sys_.StackingOrder()) {
    if (auto* open = dynamic_cast<YearMonthDayDlg*>(&sys_.Find(id)->Handler())) picker = open;
  }
  ASSERT_NE(picker, nullptr);
  UIPoint button;
  Find("idbirthday_date")->ScreenOrigin(&button);
  EXPECT_EQ(picker->Native()->Bounds().top, button.y + Find("idbirthday_date")->Height());
  EXPECT_EQ(picker->Date(), (CivilDate{2021, 5, 12}));
  picker->Select(1990, 5, 12);
  picker->FindById("btn_ok")->FireEvent("click");
  sys_.RunUntilIdle();
  EXPECT_EQ(Find("idbirthday_date")->Text(), "1990/5/12 四月十八");
  EXPECT_EQ(editor_->Birthday().time.hour, 10);
}

}  // namespace
}  // namespace vr
