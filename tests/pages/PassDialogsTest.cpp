// The vault's two dialogs in headless windows: the entry editor and the
// code change, their checks in order, what they store, and the refused
// save that keeps the dialog open with the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "pages/EditPassDlg.h"
#include "pages/SetPassWordDlg.h"
#include "ui/controls/UIComboBox.h"
#include "ui/edit/UIEditCtrl.h"
#include "views/RecordFailure.h"

namespace vr {
namespace {

// Opens the editor and the code dialog over the shared owner window, and reads and fills their
// edits by id.
class PassDialogsTest : public page_test::PageTest {
 protected:
  // Runs before the base destructor closes the owner, so any dialog still open is closed first.
  // Dialogs that already closed have a null Native() and are skipped.
  ~PassDialogsTest() override {
    for (UIHostWnd* dialog :
         {static_cast<UIHostWnd*>(editor_.get()), static_cast<UIHostWnd*>(codeDialog_.get())}) {
      if (dialog && dialog->Native()) dialog->CloseHost();
    }
  }
  // A null entry opens an empty new entry. A stored one is passed as FindPass's pointer, and
  // saving it updates that entry in place.
  EditPassDlg* OpenEditor(const PassData* entry) {
    editor_.reset(new EditPassDlg(sys_, records_));
    editor_->Open(entry);
    EXPECT_TRUE(editor_->Create(owner_.get()));
    editor_->ShowHost(true);
    sys_.RunUntilIdle();
    return editor_.get();
  }
  SetPassWordDlg* OpenCodeDialog() {
    codeDialog_.reset(new SetPassWordDlg(sys_, records_));
    EXPECT_TRUE(codeDialog_->Create(owner_.get()));
    codeDialog_->ShowHost(true);
    sys_.RunUntilIdle();
    return codeDialog_.get();
  }
  // Null when the id is missing or the control is not an edit. Fill asserts on that, and the
  // ASSERT only leaves Fill.
  static UIEditCtrl* Edit(UIHostWnd* dialog, const char* id) {
    return dynamic_cast<UIEditCtrl*>(dialog->FindById(id));
  }
  static void Fill(UIHostWnd* dialog, const char* id, const std::string& text) {
    UIEditCtrl* edit = Edit(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->SetText(text);
  }

  // Held past closing, so tests can check Native() for null after a save or cancel.
  UIRefPtr<EditPassDlg> editor_;
  UIRefPtr<SetPassWordDlg> codeDialog_;
};

// --- The entry editor ----------------------------------------------------------------------

TEST_F(PassDialogsTest, NewEntry_Open_EmptyLocalWithNewIdentityAndHints) {
  // A new entry gets a 36-character guid, a 460×375 window, the first class selected, and hint
  // texts in its edits.
  OpenEditor(nullptr);
  EXPECT_FALSE(editor_->Editing());
  EXPECT_EQ(editor_->Entry().guid.size(), 36u);
  EXPECT_EQ(editor_->Native()->Bounds().Width(), 460);
  EXPECT_EQ(editor_->Native()->Bounds().Height(), 375);
  auto* combo = dynamic_cast<UIComboBox*>(editor_->FindById("idpass_class"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Items(), (std::vector<std::string>{"本地", "互联网", "私密", "其他"}));
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(Edit(editor_.get(), "idpass_ed_name")->Hint(), "输入标题");
  EXPECT_EQ(Edit(editor_.get(), "idpass_ed_pass2")->Hint(), "确认密码");
  EXPECT_EQ(Edit(editor_.get(), "idpass_ed_address")->Hint(), "输入相关网址");
}

// The confirmation edit opens already holding the stored password. Saving closes the editor and
// changes the single stored entry rather than adding another.
TEST_F(PassDialogsTest, StoredEntry_OpenAndSave_CopyShownAndUpdated) {
  PassData entry;
  entry.guid = "E1";
  entry.name = "邮箱";
  entry.user = "alice";
  entry.pass = "old";
  entry.url = "mail.example";
  entry.category = 2;
  ASSERT_TRUE(records_.AddPass(entry));
  OpenEditor(records_.FindPass(entry));
  EXPECT_TRUE(editor_->Editing());
  EXPECT_EQ(Edit(editor_.get(), "idpass_ed_user")->EditText(), "alice");
  EXPECT_EQ(Edit(editor_.get(), "idpass_ed_pass2")->EditText(), "old");
  EXPECT_EQ(dynamic_cast<UIComboBox*>(editor_->FindById("idpass_class"))->GetCurSel(), 2);
  Fill(editor_.get(), "idpass_ed_pass", "new");
  Fill(editor_.get(), "idpass_ed_pass2", "new");
  dynamic_cast<UIComboBox*>(editor_->FindById("idpass_class"))->SetCurSel(3);
  ClickAt(editor_->FindById("btn_PassSave"));
  EXPECT_EQ(editor_->Native(), nullptr);
  ASSERT_EQ(records_.Passes().size(), 1u);
  EXPECT_EQ(records_.Passes()[0]->pass, "new");
  EXPECT_EQ(records_.Passes()[0]->category, 3);
}

// Class 7 is not among the combo's four items, so the combo falls back to the first one.
TEST_F(PassDialogsTest, UnknownClass_Open_ComboOnLocal) {
  PassData entry;
  entry.guid = "E9";
  entry.user = "u";
  entry.pass = "p";
  entry.category = 7;
  ASSERT_TRUE(records_.AddPass(entry));
  OpenEditor(records_.FindPass(entry));
  EXPECT_EQ(dynamic_cast<UIComboBox*>(editor_->FindById("idpass_class"))->GetCurSel(), 0);
}

// One set of typed fields, and the single message the save should give.
struct EditCase {
  const char* name;
  const char* title;
  const char* user;
  const char* pass;
  const char* confirmation;
  const char* refusal;  // "" saves
};

class EditPassCheckTest : public PassDialogsTest, public ::testing::WithParamInterface<EditCase> {};

// Only the first failing check is told, in the order account, password, confirmation. An empty
// title is not refused. New entries are stored in class 0, the combo's default.
TEST_P(EditPassCheckTest, Typed_Save_FirstFailingCheckToldOrStored) {
  const EditCase& c = GetParam();
  OpenEditor(nullptr);
  Fill(editor_.get(), "idpass_ed_name", c.title);
  Fill(editor_.get(), "idpass_ed_user", c.user);
  Fill(editor_.get(), "idpass_ed_pass", c.pass);
  Fill(editor_.get(), "idpass_ed_pass2", c.confirmation);
  // Each box is dismissed with its first button, and its text is kept for the comparison.
  AnswerBoxes(1);
  ClickAt(editor_->FindById("btn_PassSave"));
  const bool saves = std::string(c.refusal).empty();
  EXPECT_EQ(boxTexts_, saves ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
  EXPECT_EQ(editor_->Native() == nullptr, saves);
  ASSERT_EQ(records_.Passes().size(), saves ? 1u : 0u);
  if (saves) {
    EXPECT_EQ(records_.Passes()[0]->name, c.title);
    EXPECT_EQ(records_.Passes()[0]->user, c.user);
    EXPECT_EQ(records_.Passes()[0]->category, 0);
  } else {
    // Everything typed is still there.
    EXPECT_EQ(Edit(editor_.get(), "idpass_ed_pass2")->EditText(), c.confirmation);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, EditPassCheckTest,
    ::testing::Values(EditCase{"AccountFirst", "t", "", "", "x", "用户名不能为空"},
                      EditCase{"PasswordSecond", "t", "u", "", "x", "密码不能为空"},
                      EditCase{"ConfirmationThird", "t", "u", "p", "q", "二次输入密码不相同"},
                      EditCase{"EmptyTitleSaves", "", "u", "p", "p", ""},
                      EditCase{"AllFilledSaves", "QQ", "u", "p", "p", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The trigger's "disk full" reaches the message through LastError. The editor stays open with its
// fields. After Mend drops the trigger, the same save succeeds and closes it.
TEST_F(PassDialogsTest, DatabaseRefuses_Save_EditorStaysWithTheReason) {
  Break("PassRecord", "INSERT");
  OpenEditor(nullptr);
  Fill(editor_.get(), "idpass_ed_user", "u");
  Fill(editor_.get(), "idpass_ed_pass", "p");
  Fill(editor_.get(), "idpass_ed_pass2", "p");
  AnswerBoxes(1);
  ClickAt(editor_->FindById("btn_PassSave"));
  ASSERT_EQ(boxTexts_.size(), 1u);
  EXPECT_EQ(boxTexts_[0], RecordFailureText(RecordAction::kSave, records_.LastError()));
  EXPECT_NE(boxTexts_[0].find("disk full"), std::string::npos);
  EXPECT_NE(editor_->Native(), nullptr);
  EXPECT_EQ(Edit(editor_.get(), "idpass_ed_user")->EditText(), "u");
  Mend("PassRecord", "INSERT");
  ClickAt(editor_->FindById("btn_PassSave"));
  EXPECT_EQ(editor_->Native(), nullptr);
  EXPECT_EQ(records_.Passes().size(), 1u);
}

// Cancelling closes the editor even with a field filled, and stores nothing.
TEST_F(PassDialogsTest, Cancel_Click_NothingStored) {
  OpenEditor(nullptr);
  Fill(editor_.get(), "idpass_ed_user", "u");
  ClickAt(editor_->FindById("btn_PassCancel"));
  EXPECT_EQ(editor_->Native(), nullptr);
  EXPECT_TRUE(records_.Passes().empty());
}

// --- The code change ---------------------------------------------------------------------------

struct CodeCase {
  // The three typed codes, and the single message the save should give.
  const char* name;
  const char* oldCode;
  const char* newCode;
  const char* confirmation;
  const char* refusal;  // "" changes the code
};

class CodeChangeTest : public PassDialogsTest, public ::testing::WithParamInterface<CodeCase> {};

// Only the first failing check is told: old code, then a mismatch, then the six-digit rule. A
// mismatch is reported before the length, as the 12345 against 123456 case shows. An empty old
// code is not refused as wrong here.
TEST_P(CodeChangeTest, Typed_Save_FirstFailingCheckToldOrCodeChanged) {
  const CodeCase& c = GetParam();
  OpenCodeDialog();
  Fill(codeDialog_.get(), "idpass_old_pass", c.oldCode);
  Fill(codeDialog_.get(), "idpass_pass1", c.newCode);
  Fill(codeDialog_.get(), "idpass_pass2", c.confirmation);
  AnswerBoxes(1);
  ClickAt(codeDialog_->FindById("btn_PassSave"));
  const bool changes = std::string(c.refusal).empty();
  EXPECT_EQ(boxTexts_, changes ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
  EXPECT_EQ(codeDialog_->Native() == nullptr, changes);
  if (changes) {
    EXPECT_TRUE(records_.CheckLockCode(c.newCode));
  }
  // The old default stops working exactly when the change succeeded.
  EXPECT_NE(records_.CheckLockCode("480915"), changes);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CodeChangeTest,
    ::testing::Values(
        CodeCase{"WrongOldFirst", "123456", "12345", "54321", "原始密码不正确"},
        CodeCase{"DifferEvenIfShort", "480915", "12345", "123456", "二次输入密码不相同"},
        CodeCase{"EmptyOldWithoutCodeDiffer", "", "111111", "222222", "二次输入密码不相同"},
        CodeCase{"FiveDigitsTwice", "480915", "12345", "12345", "管理密码只能是6位数字"},
        CodeCase{"EmptyNewTwice", "", "", "", "管理密码只能是6位数字"},
        CodeCase{"DefaultToNew", "480915", "112233", "112233", ""},
        CodeCase{"EmptyOldToNew", "", "654321", "654321", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the code is 111111, the default counts as a wrong old code. Retyping only the old code is
// enough, because the new fields keep their text after a refusal.
TEST_F(PassDialogsTest, ChangedCode_ChangeAgain_OnlyTheNewCodeOpens) {
  ASSERT_TRUE(records_.SetLockCode("111111"));
  OpenCodeDialog();
  Fill(codeDialog_.get(), "idpass_old_pass", "480915");
  Fill(codeDialog_.get(), "idpass_pass1", "222222");
  Fill(codeDialog_.get(), "idpass_pass2", "222222");
  AnswerBoxes(1);
  ClickAt(codeDialog_->FindById("btn_PassSave"));
  EXPECT_EQ(boxTexts_, (std::vector<std::string>{"原始密码不正确"}));
  Fill(codeDialog_.get(), "idpass_old_pass", "111111");
  ClickAt(codeDialog_->FindById("btn_PassSave"));
  EXPECT_EQ(codeDialog_->Native(), nullptr);
  EXPECT_TRUE(records_.CheckLockCode("222222"));
  EXPECT_FALSE(records_.CheckLockCode("111111"));
}

// A refused write to LockRecord keeps the dialog open and leaves the previous code in force.
TEST_F(PassDialogsTest, DatabaseRefusesTheCode_Save_DialogStaysAndOldCodeHolds) {
  Break("LockRecord", "INSERT");
  OpenCodeDialog();
  Fill(codeDialog_.get(), "idpass_old_pass", "480915");
  Fill(codeDialog_.get(), "idpass_pass1", "135790");
  Fill(codeDialog_.get(), "idpass_pass2", "135790");
  AnswerBoxes(1);
  ClickAt(codeDialog_->FindById("btn_PassSave"));
  ASSERT_EQ(boxTexts_.size(), 1u);
  EXPECT_EQ(boxTexts_[0], RecordFailureText(RecordAction::kSave, records_.LastError()));
  EXPECT_NE(codeDialog_->Native(), nullptr);
  EXPECT_TRUE(records_.CheckLockCode("480915"));
  EXPECT_FALSE(records_.CheckLockCode("135790"));
}

// All three fields take digits only and show them in clear, not masked as passwords, in a 400×270
// window.
TEST_F(PassDialogsTest, CodeDialog_Open_DigitsOnlyInClearWithHints) {
  OpenCodeDialog();
  EXPECT_EQ(codeDialog_->Native()->Bounds().Width(), 400);
  EXPECT_EQ(codeDialog_->Native()->Bounds().Height(), 270);
  for (const char* id : {"idpass_old_pass", "idpass_pass1", "idpass_pass2"}) {
    UIEditCtrl* edit = Edit(codeDialog_.get(), id);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->Style() & es::kNumber) << id;
    EXPECT_FALSE(edit->Style() & es::kPassword) << id;
  }
  EXPECT_EQ(Edit(codeDialog_.get(), "idpass_old_pass")->Hint(), "输入源密码");
  EXPECT_EQ(Edit(codeDialog_.get(), "idpass_pass2")->Hint(), "确认新密码");
}

}  // namespace
}  // namespace vr
