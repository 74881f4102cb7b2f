// The note editor in a headless window: what it shows for a new and a
// stored note, what it stores, the date picker, the refused save that keeps
// everything typed, and how the calendar views open it.
#include <gtest/gtest.h>

#include <string>

#include "PageTestSupport.h"
#include "pages/EditNoteDlg.h"
#include "pages/NoteEditors.h"
#include "pages/TimeComBo.h"
#include "records/AttrText.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/edit/UIEditCtrl.h"
#include "views/RecordFailure.h"
#include "views/YearMonthDayDlg.h"

namespace vr {
namespace {

using page_test::MakeNote;

// Same pattern as the birthday editor's fixture: one editor at a time in editor_, replaced by each
// Open, and closed at teardown if its window still exists.
class EditNoteTest : public page_test::PageTest {
 protected:
  // Editors that saved or cancelled have no native window left, so only a still-open one is closed
  // here.
  ~EditNoteTest() override {
    if (editor_ && editor_->Native()) editor_->CloseHost();
  }
  // Load before Create, nullptr meaning a new note; idling afterwards lets pending events settle
  // before any check.
  EditNoteDlg* Open(const NoteData* note) {
    editor_.reset(new EditNoteDlg(sys_, records_, clock_));
    editor_->Load(note);
    EXPECT_TRUE(editor_->Create(owner_.get()));
    editor_->ShowHost(true);
    sys_.RunUntilIdle();
    return editor_.get();
  }
  // dynamic_cast returns nullptr if the id names a control of another type.
  UIControl* Find(const std::string& id) { return editor_->FindById(id); }
  UICheckBox* Box(const std::string& id) { return dynamic_cast<UICheckBox*>(Find(id)); }
  UIComboBox* Remind() { return dynamic_cast<UIComboBox*>(Find("id_note_remind")); }
  UIEditCtrl* Edit() { return dynamic_cast<UIEditCtrl*>(Find("idedit")); }
  // Focus comes first, so the keystrokes go in at the edit's caret: into an existing note's text,
  // that means before it.
  void Type(const std::string& text) {
    Edit()->RequestFocus();
    sys_.TypeText(text);
    sys_.RunUntilIdle();
  }

  UIRefPtr<EditNoteDlg> editor_;
};

// With the clock at 2021-05-12 10:30:15, the note date shows zero-padded ("2021/05/12"), unlike
// the birthday button. A new note carries attr "show" = "1" and a 36-character guid, and the
// reminder list has 9 entries from "无提醒" to "前一天 18:00".
TEST_F(EditNoteTest, NewNote_Open_NowUnclassifiedWithoutReminder) {
  clock_.Set(MakeTimeRecord(2021, 5, 12, 10, 30, 15));
  Open(nullptr);
  EXPECT_FALSE(editor_->Editing());
  EXPECT_EQ(editor_->Note().guid.size(), 36u);
  EXPECT_EQ(editor_->Note().attr.at("show"), "1");
  EXPECT_EQ(Find("id_note_date")->Text(), "2021/05/12");
  EXPECT_TRUE(Box("nc_radio_1")->IsChecked());
  EXPECT_TRUE(Box("ns_radio_1")->IsChecked());
  EXPECT_FALSE(Box("id_note_finish")->IsChecked());
  ASSERT_EQ(Remind()->Items().size(), 9u);
  EXPECT_EQ(Remind()->Items()[0], "无提醒");
  EXPECT_EQ(Remind()->Items()[8], "前一天 18:00");
  EXPECT_EQ(Remind()->GetCurSel(), 0);
  TimeComBo* time = editor_->TimePicker();
  EXPECT_EQ(time->Hour(), 10);
  EXPECT_EQ(time->Minute(), 30);
  EXPECT_EQ(time->Second(), 15);
  EXPECT_EQ(Edit()->Hint(), "输入您的记事内容");
}

// Class 2 checks nc_radio_3 and attr "np" = "3" checks ns_radio_4, each radio being the value plus
// one; the true flag checks id_note_finish, and reminder 6 selects entry 6.
TEST_F(EditNoteTest, StoredNote_Open_ControlsShowItsCopy) {
  NoteData note = MakeNote("E1", "第一行\n第二行", 2, true, 6);
  note.attr["np"] = "3";
  ASSERT_TRUE(records_.AddNote(note));
  Open(records_.FindNote("E1"));
  EXPECT_TRUE(editor_->Editing());
  EXPECT_EQ(Edit()->EditText(), "第一行\n第二行");
  EXPECT_TRUE(Box("nc_radio_3")->IsChecked());
  EXPECT_FALSE(Box("nc_radio_1")->IsChecked());
  EXPECT_TRUE(Box("ns_radio_4")->IsChecked());
  EXPECT_TRUE(Box("id_note_finish")->IsChecked());
  EXPECT_EQ(Remind()->GetCurSel(), 6);
  EXPECT_EQ(editor_->TimePicker()->Hour(), 15);
}

// With no radio changed, both "nc" and "np" are stored as the string "0", and the note is stored
// unfinished.
TEST_F(EditNoteTest, NewNoteWithoutChoices_Save_StoredAsMemoRedAndClosed) {
  Open(nullptr);
  Type("买牛奶");
  ClickAt(Find("btn_NoteSave"));
  ASSERT_EQ(records_.Notes().size(), 1u);
  const NoteData& stored = *records_.Notes()[0];
  EXPECT_EQ(stored.inf, "买牛奶");
  EXPECT_EQ(stored.attr.at("nc"), "0");
  EXPECT_EQ(stored.attr.at("np"), "0");
  EXPECT_FALSE(stored.IsFinished());
  EXPECT_EQ(editor_->Native(), nullptr);  // closed
}

// Real clicks this time: nc_radio_2 stores nc 1 and ns_radio_3 stores np 2. The stored time joins
// SetDate's 2021-12-31 with the picker's 23:59:30.
TEST_F(EditNoteTest, StoredNote_ChangeEverythingAndSave_UpdatedInPlace) {
  ASSERT_TRUE(records_.AddNote(MakeNote("E2", "旧内容", 0, false)));
  Open(records_.FindNote("E2"));
  ClickAt(Find("nc_radio_2"));
  ClickAt(Find("ns_radio_3"));
  ClickAt(Find("id_note_finish"));
  Remind()->SetCurSel(5);
  TimeComBo* time = editor_->TimePicker();
  time->Box(0)->SetCurSel(23);
  time->Box(1)->SetCurSel(59);
  time->Box(2)->SetCurSel(30);
  editor_->SetDate(CivilDate{2021, 12, 31});
  EXPECT_EQ(Find("id_note_date")->Text(), "2021/12/31");
  ClickAt(Find("btn_NoteSave"));
  ASSERT_EQ(records_.Notes().size(), 1u);
  const NoteData& stored = *records_.FindNote("E2");
  EXPECT_EQ(AttrInt(stored.attr, "nc"), 1);
  EXPECT_EQ(AttrInt(stored.attr, "np"), 2);
  EXPECT_TRUE(stored.IsFinished());
  EXPECT_EQ(stored.remind, 5);
  EXPECT_EQ(stored.time, MakeTimeRecord(2021, 12, 31, 23, 59, 30));
}

// Cancel closes the editor and leaves the stored text untouched.
TEST_F(EditNoteTest, Cancel_AfterChanges_NothingStored) {
  ASSERT_TRUE(records_.AddNote(MakeNote("E3", "原样", 0, false)));
  Open(records_.FindNote("E3"));
  Type("改了");
  ClickAt(Find("btn_NoteCancel"));
  EXPECT_EQ(records_.FindNote("E3")->inf, "原样");
  EXPECT_EQ(editor_->Native(), nullptr);
}

// The records manager refuses (a full disk): the editor stays open with the
// typed text, says so with the database's reason, and saves once it can.
TEST_F(EditNoteTest, DatabaseRefusesInsert_Save_EditorStaysWithTextAndReason) {
  // Break fails the note table's INSERT. The message carries LastError's "disk full", and the
  // editor keeps the text and the class radio. After Mend, the second save stores the note without
  // another message box.
  Break("NoteRecord", "INSERT");
  Open(nullptr);
  Type("重要的事");
  ClickAt(Find("nc_radio_2"));
  AnswerBoxes(1);
  ClickAt(Find("btn_NoteSave"));
  ASSERT_EQ(boxTexts_.size(), 1u);
  EXPECT_EQ(boxTexts_[0], RecordFailureText(RecordAction::kSave, records_.LastError()));
  EXPECT_NE(boxTexts_[0].find("disk full"), std::string::npos);
  EXPECT_TRUE(records_.Notes().empty());
  ASSERT_NE(editor_->Native(), nullptr);
  EXPECT_TRUE(editor_->Native()->IsVisible());
  EXPECT_EQ(Edit()->EditText(), "重要的事");
  EXPECT_TRUE(Box("nc_radio_2")->IsChecked());
  Mend("NoteRecord", "INSERT");
  ClickAt(Find("btn_NoteSave"));
  ASSERT_EQ(records_.Notes().size(), 1u);
  EXPECT_EQ(records_.Notes()[0]->inf, "重要的事");
  EXPECT_EQ(boxTexts_.size(), 1u);
}

// The stored note keeps its text, while the edit shows "新的" typed at the caret, ahead of the
// loaded "原来的".
TEST_F(EditNoteTest, DatabaseRefusesUpdate_Save_StoredNoteUnchangedEditorOpen) {
  ASSERT_TRUE(records_.AddNote(MakeNote("E4", "原来的", 0, false)));
  Break("NoteRecord", "UPDATE");
  Open(records_.FindNote("E4"));
  Type("新的");
  AnswerBoxes(1);
  ClickAt(Find("btn_NoteSave"));
  EXPECT_EQ(boxTexts_.size(), 1u);
  EXPECT_EQ(records_.FindNote("E4")->inf, "原来的");
  ASSERT_NE(editor_->Native(), nullptr);
  EXPECT_EQ(Edit()->EditText(), "新的原来的");  // typed at the caret, before the text
}

// The day detail panel deletes the note while its editor is open: an update
// can never succeed, so the editor offers to save the edits as a new note
// instead of asking the user to retry.
TEST_F(EditNoteTest, NoteDeletedWhileEditing_Save_AsksThenStoresANewNote) {
  // The note is deleted after the editor opened, so the save asks kDeletedMeanwhile instead.
  // Answer 1 keeps the editor open with nothing stored. Answer 2 stores the edits as a new note
  // with a fresh 36-character guid and the kept class "1", then closes the editor.
  ASSERT_TRUE(records_.AddNote(MakeNote("E6", "旧内容", 1, false)));
  Open(records_.FindNote("E6"));
  Type("新");
  ASSERT_TRUE(records_.DeleteNote("E6"));
  AnswerBoxes(1);  // 取消: nothing stored, the editor stays with the text
  ClickAt(Find("btn_NoteSave"));
  EXPECT_EQ(boxTexts_, std::vector<std::string>{EditNoteDlg::kDeletedMeanwhile});
  EXPECT_TRUE(records_.Notes().empty());
  ASSERT_NE(editor_->Native(), nullptr);
  EXPECT_EQ(Edit()->EditText(), "新旧内容");
  AnswerBoxes(2);  // 保存为新记事
  ClickAt(Find("btn_NoteSave"));
  EXPECT_EQ(boxTexts_.size(), 2u);
  ASSERT_EQ(records_.Notes().size(), 1u);
  const NoteData& saved = *records_.Notes()[0];
  EXPECT_EQ(saved.inf, "新旧内容");
  EXPECT_EQ(saved.attr.at("nc"), "1");
  EXPECT_NE(saved.guid, "E6");
  EXPECT_EQ(saved.guid.size(), 36u);
  EXPECT_EQ(editor_->Native(), nullptr);
}

// OpenDatePicker returns the picker directly; it opens with its left edge at the button's left and
// its top right below the button. OK rewrites the date text and keeps the hour.
TEST_F(EditNoteTest, DateButton_PickADay_DateChangesTimeKept) {
  Open(nullptr);
  YearMonthDayDlg* picker = editor_->OpenDatePicker();
  ASSERT_NE(picker, nullptr);
  const WinRect under = picker->Native()->Bounds();
  UIPoint button;
  Find("id_note_date")->ScreenOrigin(&button);
  EXPECT_EQ(under.left, button.x);
  EXPECT_EQ(under.top, button.y + Find("id_note_date")->Height());
  EXPECT_EQ(picker->Date(), (CivilDate{2021, 5, 12}));
  picker->Select(2022, 2, 14);
  picker->FindById("btn_ok")->FireEvent("click");
  sys_.RunUntilIdle();
  EXPECT_EQ(Find("id_note_date")->Text(), "2022/02/14");
  EXPECT_EQ(editor_->Note().time.hour, 10);
}

// The grid's "添加记事" and the day detail's notes come through the presenter.
TEST_F(EditNoteTest, Presenter_AddForADayThenEditAnother_OneEditorTakesTheNote) {
  // AddNote does not return until its editor closes, so the checks run inside the idle hook. On
  // the first idle pass, EditNote("E5") is called while the add editor is still open, and that
  // same editor then shows E5's text. The next pass presses cancel, and afterwards no editor
  // remains as Current().
  ASSERT_TRUE(records_.AddNote(MakeNote("E5", "详情里的记事", 1, false)));
  NoteEditors editors(*owner_, records_, clock_);
  std::string seenDate, seenText;
  bool asked = false;
  sys_.SetIdleHook([&] {
    EditNoteDlg* open = EditNoteDlg::Current();
    if (!open || !open->ModalRunning()) return false;
    if (!asked) {
      asked = true;
      seenDate = open->FindById("id_note_date")->Text();
      editors.EditNote("E5");  // from the detail panel while it is open
      seenText = dynamic_cast<UIEditCtrl*>(open->FindById("idedit"))->EditText();
      return true;
    }
    open->FindById("btn_NoteCancel")->FireEvent("click");
    return true;
  });
  editors.AddNote(2021, 6, 1);
  EXPECT_EQ(seenDate, "2021/06/01");
  EXPECT_EQ(seenText, "详情里的记事");
  EXPECT_EQ(EditNoteDlg::Current(), nullptr);
}

// A recovered database's text names the kept file's path and says a new empty database was made,
// an opened one gives the empty string, and an unopened one carries its reason. A save failure
// with no reason falls back to a fixed retry message.
TEST(RecordFailureText, DamagedOrUnopenedLoad_Text_SaysWhatHappenedOpenedNothing) {
  OpenResult damaged{OpenStatus::Recovered, "/home/u/.local/share/VeskoRiLi/NoteMgr.db.bad", ""};
  const std::string text = DamagedDatabaseText(damaged);
  EXPECT_NE(text.find("/home/u/.local/share/VeskoRiLi/NoteMgr.db.bad"), std::string::npos);
  EXPECT_NE(text.find("新的空数据库"), std::string::npos);
  EXPECT_EQ(DamagedDatabaseText(OpenResult{OpenStatus::Opened, "", ""}), "");
  const std::string unopened = DamagedDatabaseText(OpenResult{OpenStatus::NotOpened, "", "unable"});
  EXPECT_NE(unopened.find("无法打开"), std::string::npos);
  EXPECT_NE(unopened.find("unable"), std::string::npos);
  EXPECT_EQ(RecordFailureText(RecordAction::kSave, ""), "记录没有保存成功，请稍后重试。");
}

}  // namespace
}  // namespace vr
