// The notes page in a headless window: classes and counts, search, the
// rows' finish, copy and delete buttons, changes made elsewhere, the hover
// swap and the colour scheme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "pages/EditNoteDlg.h"
#include "pages/PageNote.h"
#include "pages/UINoteItem.h"
#include "pages/UINoteListItem.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/edit/EditStyle.h"
#include "ui/edit/UIEditCtrl.h"

namespace vr {
namespace {

using page_test::MakeNote;

class PageNoteTest : public page_test::PageTest {
 protected:
  PageNoteTest() {
    // 备忘 ×2 (one with a reminder), 工作, 生活, a finished 个人, and one
    // whose class is outside the list.
    for (const NoteData& note :
         {MakeNote("N1", "买菜", 0, false, 1), MakeNote("N2", "写周报", 1, false),
          MakeNote("N3", "交电费", 0, false), MakeNote("N4", "跑步", 2, false),
          MakeNote("N5", "读书", 3, true), MakeNote("N7", "奇怪的分类 买", 7, false)}) {
      EXPECT_TRUE(records_.AddNote(note));
    }
    page_ = BuildPage<PageNote>("xml\\pagenote.xml");
    if (page_) page_->Attach(records_, clock_);
    sys_.RunUntilIdle();
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> guids;
    for (int i = 0; i < page_->RowCount(); ++i) guids.push_back(page_->Row(i)->Guid());
    return guids;
  }
  std::vector<std::string> Counts() const {
    std::vector<std::string> counts;
    for (int i = 0; i < page_->EntryCount(); ++i) counts.push_back(page_->Entry(i)->CountText());
    return counts;
  }
  bool NoRecordShown() { return page_->FindById("idnotenorecord")->IsVisibleSelf(); }
  UIControl* RowPart(const std::string& guid, const char* id) {
    UIRecordListItem* row = page_->FindRow(guid);
    return row ? row->FindById(id) : nullptr;
  }
  void SearchFor(const std::string& text) {
    auto* edit = static_cast<UIEditCtrl*>(page_->FindById("edit_searchNote"));
    edit->SetText(text);
    edit->FireEvent(UIEditCtrl::kNotifyEvent, en::kReturn);
  }

  PageNote* page_ = nullptr;
};

TEST_F(PageNoteTest, Attached_ClassList_FiveEntriesCountedAndFirstSelected) {
  ASSERT_NE(page_, nullptr);
  ASSERT_EQ(page_->EntryCount(), 5);
  EXPECT_EQ(page_->Entry(0)->Id(), "idnote_notes");
  EXPECT_EQ(page_->Entry(0)->Text(), "・备忘");
  EXPECT_EQ(page_->Entry(4)->Text(), "・已完成");
  EXPECT_EQ(Counts(), (std::vector<std::string>{"2", "1", "1", "0", "1"}));
  EXPECT_TRUE(page_->Entry(0)->IsSelected());
  EXPECT_FALSE(page_->Entry(1)->IsSelected());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"N1", "N3"}));
  EXPECT_FALSE(NoRecordShown());
}

struct ClassCase {
  const char* name;
  int index;
  std::vector<std::string> rows;
};

class PageNoteClassTest : public PageNoteTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(PageNoteClassTest, ClickOnEntry_ListsThatClassInListOrder) {
  ClickAt(page_->Entry(GetParam().index));
  EXPECT_EQ(Rows(), GetParam().rows);
  EXPECT_EQ(page_->SelectedClass(), GetParam().index);
  for (int i = 0; i < page_->EntryCount(); ++i)
    EXPECT_EQ(page_->Entry(i)->IsSelected(), i == GetParam().index);
  EXPECT_EQ(NoRecordShown(), GetParam().rows.empty());
}

INSTANTIATE_TEST_SUITE_P(Classes, PageNoteClassTest,
                         ::testing::Values(ClassCase{"Notes", 0, {"N1", "N3"}},
                                           ClassCase{"Work", 1, {"N2"}},
                                           ClassCase{"Life", 2, {"N4"}},
                                           ClassCase{"PersonOnlyFinished", 3, {}},
                                           ClassCase{"Finished", 4, {"N5"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageNoteTest, Rows_Filled_TextDateDotBellAndFinishMark) {
  EXPECT_EQ(RowPart("N1", "idnote_it_txt")->Text(), "买菜");
  EXPECT_EQ(RowPart("N1", "idnote_it_date")->Text(), "2021-05-12");
  EXPECT_EQ(RowPart("N1", "idnote_it_priority")->GetAttribute("back"), "clr:clr=#ffff0000");
  EXPECT_TRUE(RowPart("N1", "idnote_it_remind")->IsVisibleSelf());
  EXPECT_FALSE(RowPart("N3", "idnote_it_remind")->IsVisibleSelf());
  // The text starts right of the bell only where there is one.
  EXPECT_EQ(RowPart("N1", "idnote_it_txt")->Rect().left, 75);
  EXPECT_EQ(RowPart("N3", "idnote_it_txt")->Rect().left, 50);
  const int w = page_->FindRow("N1")->Width();
  EXPECT_EQ(RowPart("N1", "idnote_it_date")->Rect().left, w - 120);
  ClickAt(page_->Entry(4));
  EXPECT_NE(RowPart("N5", "idnote_it_finish")->GetAttribute("btn").find("btn_checkbox4.png"),
            std::string::npos);
}

TEST_F(PageNoteTest, PointerOverRow_HoverSwap_OperationsReplaceTheDate) {
  UIControl* ops = RowPart("N3", "idnote_it_op");
  UIControl* date = RowPart("N3", "idnote_it_date");
  EXPECT_FALSE(ops->IsVisibleSelf());
  EXPECT_TRUE(date->IsVisibleSelf());
  UIPoint origin;
  page_->FindRow("N3")->ScreenOrigin(&origin);
  sys_.MoveMouse({origin.x + 200, origin.y + 10});
  sys_.RunUntilIdle();
  EXPECT_TRUE(ops->IsVisibleSelf());
  EXPECT_FALSE(date->IsVisibleSelf());
  sys_.MoveMouse({origin.x + 200, origin.y + 300});
  sys_.RunUntilIdle();
  EXPECT_FALSE(ops->IsVisibleSelf());
  EXPECT_TRUE(date->IsVisibleSelf());
}

TEST_F(PageNoteTest, FinishButton_MarkThenUnmark_MovesBetweenClassesAndCounts) {
  page_->FindRow("N3")->ShowOperations(true);
  ClickAt(RowPart("N3", "idnote_it_finish"));
  EXPECT_TRUE(records_.FindNote("N3")->IsFinished());
  EXPECT_EQ(Rows(), std::vector<std::string>{"N1"});
  EXPECT_EQ(Counts(), (std::vector<std::string>{"1", "1", "1", "0", "2"}));
  ClickAt(page_->Entry(4));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"N3", "N5"}));
  ClickAt(RowPart("N3", "idnote_it_finish"));
  EXPECT_FALSE(records_.FindNote("N3")->IsFinished());
  EXPECT_EQ(Rows(), std::vector<std::string>{"N5"});
  EXPECT_EQ(Counts(), (std::vector<std::string>{"2", "1", "1", "0", "1"}));
}

TEST_F(PageNoteTest, DeleteButton_CancelThenDelete_RowAndReminderGo) {
  ASSERT_EQ(records_.TodayReminders().Entries().size(), 1u);  // N1 at 15:00 today
  page_->FindRow("N1")->ShowOperations(true);
  AnswerBoxes(1);
  ClickAt(RowPart("N1", "idnote_it_delete"));
  EXPECT_EQ(boxTexts_, std::vector<std::string>{"确定要删除这条记录吗？"});
  EXPECT_NE(records_.FindNote("N1"), nullptr);
  AnswerBoxes(2);
  ClickAt(RowPart("N1", "idnote_it_delete"));
  EXPECT_EQ(records_.FindNote("N1"), nullptr);
  EXPECT_EQ(Rows(), std::vector<std::string>{"N3"});
  EXPECT_EQ(Counts()[0], "1");
  EXPECT_TRUE(records_.TodayReminders().Entries().empty());
}

TEST_F(PageNoteTest, DeleteRefusedByDatabase_Delete_RowStaysAndReasonShown) {
  Break("NoteRecord", "DELETE");
  page_->FindRow("N1")->ShowOperations(true);
  AnswerBoxes(2);
  ClickAt(RowPart("N1", "idnote_it_delete"));
  ASSERT_EQ(boxTexts_.size(), 2u);
  EXPECT_NE(boxTexts_[1].find("没有删除成功"), std::string::npos);
  EXPECT_NE(boxTexts_[1].find("disk full"), std::string::npos);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"N1", "N3"}));
}

TEST_F(PageNoteTest, CopyButton_Click_TextOnClipboardAndConfirmed) {
  page_->FindRow("N3")->ShowOperations(true);
  AnswerBoxes(1);
  ClickAt(RowPart("N3", "idnote_it_copy"));
  EXPECT_EQ(ProcessClipboard().GetText().value_or(""), "交电费");
  EXPECT_EQ(boxTexts_, std::vector<std::string>{"已经拷贝记事内容！"});
}

TEST_F(PageNoteTest, Search_TextsAnyClass_ExactSubstringAndEmptyListsNothing) {
  SearchFor("买");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"N1", "N7"}));  // N7 is in no class
  EXPECT_TRUE(page_->Entry(0)->IsSelected());
  SearchFor("读");
  EXPECT_EQ(Rows(), std::vector<std::string>{"N5"});  // finished ones too
  SearchFor("");
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(NoRecordShown());
  // The search button does the same as Enter.
  static_cast<UIEditCtrl*>(page_->FindById("edit_searchNote"))->SetText("周报");
  ClickAt(page_->FindById("btn_searchNote"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"N2"});
}

// A records file with far more notes than fit: the list holds every one
// with controls only for the rows in view, and a row scrolled to far down
// (by the bar's thumb, the wheel, or to an index) shows its own note and its
// buttons act on that note, not on the one its control showed before.
TEST_F(PageNoteTest, ManyNotes_ScrollFarDown_RowShowsAndActsOnItsOwnNote) {
  constexpr int kMany = 200000;
  {
    std::vector<NoteData> many;
    many.reserve(kMany);
    for (int i = 0; i < kMany; ++i)
      many.push_back(MakeNote("M" + std::to_string(i), "第" + std::to_string(i) + "条", 0, false));
    ASSERT_TRUE(records_.AddRecords(many, {}));
  }
  sys_.RunUntilIdle();
  // 备忘 lists N1 and N3 first, so note Mi is listed at i + 2.
  const auto indexOf = [](int note) { return note + 2; };
  ASSERT_EQ(page_->RowCount(), kMany + 2);
  EXPECT_EQ(Counts()[0], std::to_string(kMany + 2));
  UIScrollVertView* list = page_->List();
  UIScrollBar* bar = list->Bar();
  EXPECT_LE(list->Content()->Children().size(), 12u);
  EXPECT_EQ(bar->Range(), (kMany + 2) * UIRecordListItem::kHeight);
  EXPECT_TRUE(bar->IsVisibleSelf());
  const auto textOf = [&](int index) {
    UIRecordListItem* row = page_->Row(index);
    UIControl* text = row ? row->FindById("idnote_it_txt") : nullptr;
    return text ? text->Text() : std::string("(no row)");
  };
  // Every row in view shows the note at its place under the bar's position.
  const auto rowsMatchTheBar = [&] {
    const int first = bar->Position() / UIRecordListItem::kHeight;
    for (int index = first; index < first + 10; ++index) {
      if (textOf(index) != "第" + std::to_string(index - 2) + "条")
        return "row " + std::to_string(index) + " shows " + textOf(index);
    }
    return std::string();
  };

  // The thumb dragged down the track.
  const UIRect thumb = bar->ThumbRect();
  UIPoint origin;
  bar->ScreenOrigin(&origin);
  const WinPoint grab = {origin.x + thumb.left + thumb.Width() / 2,
                         origin.y + thumb.top + thumb.Height() / 2};
  sys_.MoveMouse(grab);
  sys_.PressButton(MouseButton::kLeft);
  sys_.MoveMouse({grab.x, grab.y + 200});
  sys_.ReleaseButton(MouseButton::kLeft);
  sys_.RunUntilIdle();
  EXPECT_GT(bar->Position(), bar->MaxPosition() / 2);
  EXPECT_EQ(rowsMatchTheBar(), "");
  EXPECT_EQ(page_->Row(0), nullptr);  // the top is out of view

  // To the 150,000th note, then one wheel notch further.
  list->ScrollToIndex(indexOf(149999));
  sys_.RunUntilIdle();
  EXPECT_EQ(textOf(indexOf(149999)), "第149999条");
  EXPECT_EQ(rowsMatchTheBar(), "");
  const int before = bar->Position();
  UIPoint listOrigin;
  list->ScreenOrigin(&listOrigin);
  sys_.MoveMouse({listOrigin.x + 20, listOrigin.y + 20});
  sys_.Wheel(-120);
  sys_.RunUntilIdle();
  EXPECT_EQ(bar->Position(), before + UIScrollVertView::kWheelStep);
  EXPECT_EQ(rowsMatchTheBar(), "");

  // Finishing the row's note finishes that note and takes it off the list.
  UIRecordListItem* row = page_->Row(indexOf(149999));
  ASSERT_NE(row, nullptr);
  row->ShowOperations(true);
  ClickAt(row->FindById("idnote_it_finish"));
  EXPECT_TRUE(records_.FindNote("M149999")->IsFinished());
  EXPECT_FALSE(records_.FindNote("M149998")->IsFinished());
  EXPECT_FALSE(records_.FindNote("M150000")->IsFinished());
  EXPECT_EQ(page_->RowCount(), kMany + 1);
  EXPECT_EQ(textOf(indexOf(149999)), "第150000条");  // the next note moved up

  // Modifying a row far down edits that row's note.
  std::string edited;
  sys_.SetIdleHook([&] {
    EditNoteDlg* open = EditNoteDlg::Current();
    if (!open || !open->ModalRunning()) return false;
    edited = open->Note().guid;
    dynamic_cast<UIEditCtrl*>(open->FindById("idedit"))->SetText("改过的记事");
    open->FindById("btn_NoteSave")->FireEvent("click");
    return true;
  });
  row = page_->Row(indexOf(149999));
  ASSERT_NE(row, nullptr);
  row->ShowOperations(true);
  ClickAt(row->FindById("idnote_it_modify"));
  sys_.SetIdleHook(nullptr);
  EXPECT_EQ(edited, "M150000");
  EXPECT_EQ(records_.FindNote("M150000")->inf, "改过的记事");
  EXPECT_EQ(records_.FindNote("M150001")->inf, "第150001条");
  EXPECT_EQ(textOf(indexOf(149999)), "改过的记事");

  // A search still finds a single note among them, and lists it on top.
  SearchFor("第199999条");
  EXPECT_EQ(Rows(), std::vector<std::string>{"M199999"});
  EXPECT_EQ(bar->Position(), 0);
}

// The list by keyboard alone: it takes the focus, End and Up select the
// first of the class's two notes, and Enter opens that note in the editor as
// its modify button does.
TEST_F(PageNoteTest, ListKeys_EndUpEnter_EditorOpensOnTheSelectedNote) {
  UIScrollVertView* list = page_->List();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->IsFocusable());
  ASSERT_EQ(page_->RowCount(), 2);
  list->RequestFocus();
  sys_.PressKey(vk::kEnd);
  sys_.PressKey(vk::kUp);
  sys_.RunUntilIdle();
  ASSERT_EQ(list->SelectedIndex(), 0);
  ASSERT_NE(page_->Row(0), nullptr);
  EXPECT_TRUE(page_->Row(0)->IsSelected());
  EXPECT_FALSE(page_->Row(1)->IsSelected());
  const std::string want = page_->Row(0)->Guid();
  std::string edited;
  sys_.SetIdleHook([&] {
    EditNoteDlg* open = EditNoteDlg::Current();
    if (!open || !open->ModalRunning()) return false;
    edited = open->Note().guid;
    open->FindById("btnclose")->FireEvent("click");
    return true;
  });
  sys_.PressKey(vk::kReturn);
  sys_.RunUntilIdle();
  sys_.SetIdleHook(nullptr);
  EXPECT_EQ(edited, want);
}

// The wheel under a still pointer: the row control that was under it shows
// another note now, so it keeps neither the wash nor the buttons; the next
// move finds the row under the pointer.
TEST_F(PageNoteTest, PointerOverRow_Wheel_NoRowKeepsTheHoverOfAnotherNote) {
  for (int i = 0; i < 50; ++i)
    ASSERT_TRUE(records_.AddNote(MakeNote("M" + std::to_string(i), "多", 0, false)));
  UIScrollVertView* list = page_->List();
  const auto hovered = [&] {
    std::vector<std::string> guids;
    for (UIControl* c : list->Content()->Children()) {
      auto* row = dynamic_cast<UIRecordListItem*>(c);
      if (row && (row->State() & UIControl::kStateHover)) guids.push_back(row->Guid());
      if (row && row->OperationsShown() && !(row->State() & UIControl::kStateHover))
        guids.push_back("buttons without hover: " + row->Guid());
    }
    return guids;
  };
  UIPoint origin;
  list->ScreenOrigin(&origin);
  const WinPoint pointer = {origin.x + 100, origin.y + 150};  // the fifth row
  sys_.MoveMouse(pointer);
  sys_.RunUntilIdle();
  EXPECT_EQ(hovered(), std::vector<std::string>{"M2"});
  for (int notch = 0; notch < 3; ++notch) {
    sys_.Wheel(-120);
    sys_.RunUntilIdle();
    EXPECT_EQ(hovered(), std::vector<std::string>{}) << "notch " << notch;
  }
  sys_.MoveMouse({pointer.x + 1, pointer.y});
  sys_.RunUntilIdle();
  EXPECT_EQ(hovered(), std::vector<std::string>{"M5"});  // 90 pixels further down
}

TEST_F(PageNoteTest, ChangesElsewhere_AddModifyDelete_RowsFollowTheSelectedClass) {
  ASSERT_TRUE(records_.AddNote(MakeNote("N8", "新的备忘", 0, false)));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"N1", "N3", "N8"}));
  ASSERT_TRUE(records_.AddNote(MakeNote("N9", "新的工作", 1, false)));
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_EQ(Counts()[1], "2");
  NoteData edited = *records_.FindNote("N3");
  edited.inf = "交水费";
  ASSERT_TRUE(records_.UpdateNote(edited));
  EXPECT_EQ(RowPart("N3", "idnote_it_txt")->Text(), "交水费");  // in place
  edited.attr["nc"] = "1";
  ASSERT_TRUE(records_.UpdateNote(edited));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"N1", "N8"}));
  ASSERT_TRUE(records_.DeleteNote("N8"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"N1"});
  EXPECT_EQ(Counts(), (std::vector<std::string>{"1", "3", "1", "0", "1"}));
}

TEST_F(PageNoteTest, LightScheme_ApplyTheme_FacesAndTextColoursFollow) {
  page_->ApplyTheme(false, 40);
  EXPECT_EQ(page_->GetAttribute("back"), "clr:clr=#66ffffff");
  EXPECT_EQ(page_->FindById("idnoteclass")->GetAttribute("back"), "clr:clr=#07000000");
  EXPECT_EQ(page_->FindById("idnotenorecord")->GetAttribute("back"),
            "img:file=img\\black\\icon_norecord.png");
  EXPECT_EQ(page_->Entry(1)->NameColor(), 0xff60656fu);
  EXPECT_NE(RowPart("N1", "idnote_it_finish")->GetAttribute("btn").find("\\black\\"),
            std::string::npos);
  page_->ApplyTheme(true, 40);
  EXPECT_EQ(page_->GetAttribute("back"), "clr:clr=#66000000");
  EXPECT_EQ(page_->Entry(1)->NameColor(), 0xffffffffu);
}

TEST_F(PageNoteTest, WidgetSize_Layout_PartsWhereTheyBelong) {
  page_->SetPos(0, 0, 645, 400);
  EXPECT_EQ(page_->FindById("pagehead")->Rect(), UIRect::FromXYWH(0, 0, 645, 36));
  EXPECT_EQ(page_->FindById("idcloseNote")->Rect(), UIRect::FromXYWH(615, 8, 20, 20));
  EXPECT_EQ(page_->FindById("idnoteclass")->Rect(), UIRect::FromXYWH(0, 37, 140, 363));
  EXPECT_EQ(page_->FindById("idnotearea")->Rect(), UIRect::FromXYWH(141, 37, 504, 363));
  EXPECT_EQ(page_->FindById("idnote_list")->Rect(), UIRect::FromXYWH(1, 41, 502, 322));
  EXPECT_EQ(page_->FindById("idnotenorecord")->Rect(), UIRect::FromXYWH(172, 130, 160, 140));
}

}  // namespace
}  // namespace vr
