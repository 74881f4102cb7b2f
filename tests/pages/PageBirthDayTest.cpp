// The birthdays page in a headless window: classes and counts, search, the
// rows' texts, the modify and delete buttons (through the editor), changes
// made elsewhere, the hover swap, the colour scheme and the layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "pages/EditBirthdayDlg.h"
#include "pages/PageBirthDay.h"
#include "pages/UIBirthDayListItem.h"
#include "pages/UINoteItem.h"
#include "ui/controls/UICheckBox.h"
#include "ui/edit/EditStyle.h"
#include "ui/edit/UIEditCtrl.h"

namespace vr {
namespace {

using page_test::MakeBirthday;

// Fixture: five birthdays go into the record store, then the birthdays page is built from its
// layout document and attached to that store and the fixture clock. The helpers read rows and
// class counts back as plain string vectors, so each expectation compares a whole list at once.
class PageBirthDayTest : public page_test::PageTest {
 protected:
  // The records are stored before the page is built and attached, so the first counts and rows the
  // tests see are the ones the page works out when attaching.
  PageBirthDayTest() {
    // 亲人 ×2 (a lunar one with a reminder), 朋友, a 29 February one in
    // 其他, and one whose class is outside the list.
    for (const BirthdayData& b :
         {MakeBirthday("B1", "妈妈", 0, false, MakeTimeRecord(1965, 3, 8), 1),
          MakeBirthday("B2", "张三", 1, true, MakeTimeRecord(1990, 5, 12)),
          MakeBirthday("B3", "爸爸", 0, true, MakeTimeRecord(1962, 11, 20)),
          MakeBirthday("B4", "李四", 2, true, MakeTimeRecord(2000, 2, 29)),
          MakeBirthday("B7", "奇怪的分类 张", 7, true, MakeTimeRecord(1999, 1, 1))}) {
      // A failed add is reported, but the remaining birthdays are still added.
      EXPECT_TRUE(records_.AddBirthday(b));
    }
    // Attach is skipped when the build gave no page; the first test's ASSERT_NE then reports that.
    page_ = BuildPage<PageBirthDay>("xml\\pagebirthday.xml");
    if (page_) page_->Attach(records_, clock_);
    // Drains queued work so every test starts from a settled page.
    sys_.RunUntilIdle();
  }

  // Guids of the listed rows, top first, read by index through RowCount and Row.
  std::vector<std::string> Rows() const {
    std::vector<std::string> guids;
    for (int i = 0; i < page_->RowCount(); ++i) guids.push_back(page_->Row(i)->Guid());
    return guids;
  }
  // Count text of each class entry in entry order, e.g. {"2", "1", "1"} right after attaching.
  std::vector<std::string> Counts() const {
    std::vector<std::string> counts;
    for (int i = 0; i < page_->EntryCount(); ++i) counts.push_back(page_->Entry(i)->CountText());
    return counts;
  }
  // The empty-list placeholder's own visibility, shown only when no row is listed.
  bool NoRecordShown() { return page_->FindById("idbirthdaynorecord")->IsVisibleSelf(); }
  // Gives null when the guid has no row in the current list, for example a birthday of a class
  // that is not selected.
  UIControl* RowPart(const std::string& guid, const char* id) {
    UIRecordListItem* row = page_->FindRow(guid);
    return row ? row->FindById(id) : nullptr;
  }
  // Firing the Return notification after setting the text acts as pressing Enter in the search
  // box; the search button path is checked separately.
  void SearchFor(const std::string& text) {
    auto* edit = static_cast<UIEditCtrl*>(page_->FindById("edit_searchNote"));
    edit->SetText(text);
    edit->FireEvent(UIEditCtrl::kNotifyEvent, en::kReturn);
  }
  // Runs `fill` on the editor once it runs modally, then saves it.
  void WhenEditorOpens(std::function<void(EditBirthdayDlg&)> fill) {
    // The hook walks the windows in stacking order and acts on the first editor whose modal loop
    // is running. It returns false while none is open yet and true once one has been filled and
    // saved.
    sys_.SetIdleHook([this, fill] {
      for (uint64_t id : sys_.StackingOrder()) {
        auto* editor = dynamic_cast<EditBirthdayDlg*>(&sys_.Find(id)->Handler());
        if (!editor || !editor->ModalRunning()) continue;
        // Keeps the name the editor opened with, so a modify test can tell which birthday was
        // loaded.
        seenName_ = dynamic_cast<UIEditCtrl*>(editor->FindById("idbirthday_ed_name"))->EditText();
        fill(*editor);
        // Saving from inside the hook lets the ClickAt that opened the editor return with the
        // change already stored, and the tests read it right after.
        editor->FindById("btn_PassSave")->FireEvent("click");
        return true;
      }
      return false;
    });
  }

  PageBirthDay* page_ = nullptr;
  // Empty until an editor has opened.
  std::string seenName_;
};

// Three entries in fixed order. B7, with class 7, adds to no count. The first entry, 亲人, starts
// selected and shows B1 and B3 in the order they were added.
TEST_F(PageBirthDayTest, Attached_ClassList_ThreeEntriesCountedAndFirstSelected) {
  ASSERT_NE(page_, nullptr);
  ASSERT_EQ(page_->EntryCount(), 3);
  const std::vector<std::pair<std::string, std::string>> entries = {{"idbirthday_family", "・亲人"},
                                                                    {"idbirthday_friend", "・朋友"},
                                                                    {"idbirthday_other", "・其他"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(page_->Entry(i)->Id(), entries[i].first);
    EXPECT_EQ(page_->Entry(i)->Text(), entries[i].second);
    EXPECT_STREQ(page_->Entry(i)->ClassName(), "UIBirthdayItem");
  }
  EXPECT_EQ(Counts(), (std::vector<std::string>{"2", "1", "1"}));  // B7 in none
  EXPECT_TRUE(page_->Entry(0)->IsSelected());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B1", "B3"}));
  EXPECT_FALSE(NoRecordShown());
}

// One parameterised case: the test-name suffix, the entry index to click, and the guids expected
// in that class.
struct ClassCase {
  const char* name;
  int index;
  std::vector<std::string> rows;
};

class PageBirthDayClassTest : public PageBirthDayTest,
                              public ::testing::WithParamInterface<ClassCase> {};

// Clicking an entry lists only its class, keeps the order the records were added, and leaves that
// entry as the only selected one.
TEST_P(PageBirthDayClassTest, ClickOnEntry_ListsThatClassInListOrder) {
  ClickAt(page_->Entry(GetParam().index));
  EXPECT_EQ(Rows(), GetParam().rows);
  for (int i = 0; i < page_->EntryCount(); ++i)
    EXPECT_EQ(page_->Entry(i)->IsSelected(), i == GetParam().index);
  EXPECT_FALSE(NoRecordShown());
}

// The name lambda turns each case's name into the test's suffix, e.g. .../Family.
INSTANTIATE_TEST_SUITE_P(Classes, PageBirthDayClassTest,
                         ::testing::Values(ClassCase{"Family", 0, {"B1", "B3"}},
                                           ClassCase{"Friends", 1, {"B2"}},
                                           ClassCase{"Other", 2, {"B4"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageBirthDayTest, Rows_Filled_NameBirthDateAndBell) {
  EXPECT_EQ(RowPart("B1", "idbirthday_it_txt")->Text(), "妈妈");
  // The stored birth date, not this year's birthday (the clock is in 2021).
  EXPECT_EQ(RowPart("B1", "idbirthday_it_date")->Text(), "1965-03-08");
  EXPECT_TRUE(RowPart("B1", "idbirthday_it_remind")->IsVisibleSelf());
  EXPECT_FALSE(RowPart("B3", "idbirthday_it_remind")->IsVisibleSelf());
  // The name starts at 35 when the bell is shown (B1 has reminder 1) and at 10 without it (B3).
  EXPECT_EQ(RowPart("B1", "idbirthday_it_txt")->Rect().left, 35);
  EXPECT_EQ(RowPart("B3", "idbirthday_it_txt")->Rect().left, 10);
  const int w = page_->FindRow("B1")->Width();
  // Date and operations share the slot 120 pixels from the row's right edge, which is what lets
  // the hover swap put one in place of the other.
  EXPECT_EQ(RowPart("B1", "idbirthday_it_date")->Rect().left, w - 120);
  EXPECT_EQ(RowPart("B1", "idbirthday_it_op")->Rect().left, w - 120);
  // Switching to 其他 lists B4; its 29 February birth date must show exactly as stored.
  ClickAt(page_->Entry(2));
  EXPECT_EQ(RowPart("B4", "idbirthday_it_date")->Text(), "2000-02-29");
}

TEST_F(PageBirthDayTest, PointerOverRow_HoverSwap_OperationsReplaceTheDate) {
  UIControl* ops = RowPart("B3", "idbirthday_it_op");
  UIControl* date = RowPart("B3", "idbirthday_it_date");
  EXPECT_FALSE(ops->IsVisibleSelf());
  EXPECT_TRUE(date->IsVisibleSelf());
  UIPoint origin;
  page_->FindRow("B3")->ScreenOrigin(&origin);
  // 10 pixels down lies inside B3's row; moving 300 pixels lower leaves it, so the date comes
  // back.
  sys_.MoveMouse({origin.x + 200, origin.y + 10});
  sys_.RunUntilIdle();
  EXPECT_TRUE(ops->IsVisibleSelf());
  EXPECT_FALSE(date->IsVisibleSelf());
  sys_.MoveMouse({origin.x + 200, origin.y + 300});
  sys_.RunUntilIdle();
  EXPECT_FALSE(ops->IsVisibleSelf());
  EXPECT_TRUE(date->IsVisibleSelf());
}

TEST_F(PageBirthDayTest, AddButton_LunarBirthdaySaved_RowAppearsCounted) {
  WhenEditorOpens([](EditBirthdayDlg& editor) {
    editor.FindById("idbirthday_ed_name")->SetText("外婆");
    // Ticking birth_xg_2 is what makes the saved record non-solar, as checked below.
    dynamic_cast<UICheckBox*>(editor.FindById("birth_xg_2"))->OnClick();
    editor.SetDate(CivilDate{1940, 8, 1});
  });
  // The click opens the editor modally; WhenEditorOpens fills and saves it, so the record is
  // stored by the time ClickAt returns.
  ClickAt(page_->FindById("idAddBirthday"));
  // Five fixture birthdays plus the new one, which is taken as the last in the store.
  ASSERT_EQ(records_.Birthdays().size(), 6u);
  const BirthdayData& added = *records_.Birthdays().back();
  EXPECT_EQ(added.name, "外婆");
  EXPECT_FALSE(added.solar);
  // No class was picked in the editor, and the record lands in 亲人 (0), which is the one shown, so
  // it joins the list and the count.
  EXPECT_EQ(added.category, 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B1", "B3", added.guid}));
  EXPECT_EQ(RowPart(added.guid, "idbirthday_it_date")->Text(), "1940-08-01");
  EXPECT_EQ(Counts()[0], "3");
}

// Moving a birthday from 亲人 to 朋友 while 亲人 is shown: its row goes and
// both counts change by one.
TEST_F(PageBirthDayTest, ModifyButton_ClassToFriends_RowLeavesAndCountsMove) {
  // Operations are shown directly rather than by hovering, so their modify button can be clicked.
  page_->FindRow("B3")->ShowOperations(true);
  WhenEditorOpens([](EditBirthdayDlg& editor) {
    // birth_radio_2 saves category 1, 朋友.
    dynamic_cast<UICheckBox*>(editor.FindById("birth_radio_2"))->OnClick();
  });
  ClickAt(RowPart("B3", "idbirthday_it_modify"));
  EXPECT_EQ(seenName_, "爸爸");
  EXPECT_EQ(records_.FindBirthday("B3")->category, 1);
  EXPECT_EQ(Rows(), std::vector<std::string>{"B1"});
  EXPECT_EQ(Counts(), (std::vector<std::string>{"1", "2", "1"}));
}

TEST_F(PageBirthDayTest, DeleteButton_CancelThenDelete_RowGoes) {
  page_->FindRow("B1")->ShowOperations(true);
  // Answering 1 leaves the record in place and answering 2 deletes it, as the two clicks below
  // show.
  AnswerBoxes(1);
  ClickAt(RowPart("B1", "idbirthday_it_delete"));
  EXPECT_EQ(boxTexts_, std::vector<std::string>{"确定要删除这条记录吗？"});
  EXPECT_NE(records_.FindBirthday("B1"), nullptr);
  AnswerBoxes(2);
  ClickAt(RowPart("B1", "idbirthday_it_delete"));
  EXPECT_EQ(records_.FindBirthday("B1"), nullptr);
  EXPECT_EQ(Rows(), std::vector<std::string>{"B3"});
  EXPECT_EQ(Counts()[0], "1");
}

TEST_F(PageBirthDayTest, DeleteRefusedByDatabase_Delete_RowStaysAndReasonShown) {
  // Break makes DELETE on BirthDayRecord fail. The second message box must carry both the page's
  // own failure text and the reason "disk full".
  Break("BirthDayRecord", "DELETE");
  page_->FindRow("B1")->ShowOperations(true);
  AnswerBoxes(2);
  ClickAt(RowPart("B1", "idbirthday_it_delete"));
  // The first box is the confirmation, the second the failure.
  ASSERT_EQ(boxTexts_.size(), 2u);
  EXPECT_NE(boxTexts_[1].find("没有删除成功"), std::string::npos);
  EXPECT_NE(boxTexts_[1].find("disk full"), std::string::npos);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B1", "B3"}));
}

TEST_F(PageBirthDayTest, Search_Names_ExactSubstringAnyClassEmptyListsNothing) {
  SearchFor("张");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B2", "B7"}));  // B7 is in no class
  // A search lists matches from any class but leaves the selected entry as it was.
  EXPECT_TRUE(page_->Entry(0)->IsSelected());
  // An empty search lists nothing rather than everything, and the placeholder appears.
  SearchFor("");
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(NoRecordShown());
  // Only the text is set here, with no Return, so it is the search button that runs the search.
  static_cast<UIEditCtrl*>(page_->FindById("edit_searchNote"))->SetText("李");
  ClickAt(page_->FindById("btn_searchNote"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"B4"});
}

// Changes go through the store, not the page, and the list and counts must follow them.
TEST_F(PageBirthDayTest, ChangesElsewhere_AddModifyDelete_RowsFollowTheSelectedClass) {
  ASSERT_TRUE(
      records_.AddBirthday(MakeBirthday("B8", "姐姐", 0, true, MakeTimeRecord(1988, 1, 2))));
  ASSERT_TRUE(
      records_.AddBirthday(MakeBirthday("B9", "王五", 1, true, MakeTimeRecord(1988, 1, 3))));
  // B9 is in 朋友, so it is counted but not listed while 亲人 is selected.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B1", "B3", "B8"}));
  EXPECT_EQ(Counts(), (std::vector<std::string>{"3", "2", "1"}));
  BirthdayData edited = *records_.FindBirthday("B3");
  edited.name = "老爸";
  // Reminder 2 makes the bell appear on B3, which had none before.
  edited.remind = 2;
  ASSERT_TRUE(records_.UpdateBirthday(edited));
  EXPECT_EQ(RowPart("B3", "idbirthday_it_txt")->Text(), "老爸");  // in place
  EXPECT_TRUE(RowPart("B3", "idbirthday_it_remind")->IsVisibleSelf());
  ASSERT_TRUE(records_.DeleteBirthday("B8"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B1", "B3"}));
  EXPECT_EQ(Counts(), (std::vector<std::string>{"2", "2", "1"}));
}

// The first argument picks the scheme: false gives the faces checked first, true the ones checked
// after it.
TEST_F(PageBirthDayTest, LightScheme_ApplyTheme_FacesAndTextColoursFollow) {
  page_->ApplyTheme(false, 40);
  EXPECT_EQ(page_->GetAttribute("back"), "clr:clr=#66ffffff");
  EXPECT_EQ(page_->FindById("idbirthdayclass")->GetAttribute("back"), "clr:clr=#07000000");
  EXPECT_EQ(page_->FindById("idbirthdayarea")->GetAttribute("back"), "clr:clr=#03000000");
  EXPECT_EQ(page_->FindById("idbirthdaynorecord")->GetAttribute("back"),
            "img:file=img\\black\\icon_norecord.png");
  EXPECT_EQ(page_->Entry(1)->NameColor(), 0xff60656fu);
  // In this scheme the bell's image comes from the black image folder.
  EXPECT_NE(RowPart("B1", "idbirthday_it_remind")->GetAttribute("back").find("\\black\\"),
            std::string::npos);
  page_->ApplyTheme(true, 40);
  EXPECT_EQ(page_->GetAttribute("back"), "clr:clr=#66000000");
  EXPECT_EQ(page_->FindById("idbirthdayarea")->GetAttribute("back"), "clr:clr=#07ffffff");
  EXPECT_EQ(page_->Entry(1)->NameColor(), 0xffffffffu);
}

// At 645×400 the head is 36 tall, and both columns start at y 37, 363 tall (400 − 37). The area
// starts at x 141 and takes the remaining 504 (645 − 141). Inside it the list is 502 wide (504 −
// 2), and the placeholder is centred across it: (504 − 160) / 2 = 172.
TEST_F(PageBirthDayTest, WidgetSize_Layout_PartsWhereTheyBelong) {
  page_->SetPos(0, 0, 645, 400);
  EXPECT_EQ(page_->FindById("pagehead")->Rect(), UIRect::FromXYWH(0, 0, 645, 36));
  EXPECT_EQ(page_->FindById("idclosebirdday")->Rect(), UIRect::FromXYWH(615, 8, 20, 20));
  EXPECT_EQ(page_->FindById("idbirthdayclass")->Rect(), UIRect::FromXYWH(0, 37, 140, 363));
  EXPECT_EQ(page_->FindById("idbirthdayarea")->Rect(), UIRect::FromXYWH(141, 37, 504, 363));
  EXPECT_EQ(page_->FindById("idbirthday_list")->Rect(), UIRect::FromXYWH(1, 41, 502, 322));
  EXPECT_EQ(page_->FindById("idbirthdaynorecord")->Rect(), UIRect::FromXYWH(172, 130, 160, 140));
}

}  // namespace
}  // namespace vr
