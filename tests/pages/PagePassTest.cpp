// The password vault in a headless window: the keypad and the lock (by
// mouse and keyboard), the classes and rows, the search, the copy labels
// with their masking and 700 ms confirmation, the clipboard cleared after
// 30 seconds, and the changes made elsewhere.
#include <gtest/gtest.h>

#include <thread>

#include <chrono>
#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "pages/EditPassDlg.h"
#include "pages/PagePass.h"
#include "pages/PassInput.h"
#include "pages/PassKey.h"
#include "pages/PasswordCtrl.h"
#include "pages/UILabelCpy.h"
#include "pages/UINoteItem.h"
#include "pages/UIPassListItem.h"
#include "platform/Clipboard.h"
#include "platform/MemoryClipboard.h"
#include "platform/VirtualKeys.h"
#include "ui/edit/EditStyle.h"
#include "ui/edit/UIEditCtrl.h"
#include "views/RecordFailure.h"

namespace vr {
namespace {

using std::chrono::milliseconds;

// Builds an entry from its parts. Later tests pass FindPass a blank entry that carries only the
// guid, so the other fields can stay empty there.
PassData MakePass(const std::string& guid, const std::string& name, const std::string& user,
                  const std::string& pass, const std::string& url, int category) {
  PassData entry;
  entry.guid = guid;
  entry.name = name;
  entry.user = user;
  entry.pass = pass;
  entry.url = url;
  entry.category = category;
  return entry;
}

class PagePassTest : public page_test::PageTest {
 protected:
  // Seeds four entries in classes 1, 0, 2 and 1, so the counts are 1, 2, 1 and 0 per class. The
  // fourth entry has no title. The clipboard is emptied so copy tests start from nothing. The page
  // is built and attached only after the records exist, so its first fill already sees them. The
  // base constructor has already opened the vault, which AddPass needs.
  PagePassTest() {
    for (const PassData& entry : {MakePass("P1", "QQ", "alice", "secret1", "qq.com", 1),
                                  MakePass("P2", "工作邮箱", "bob@corp", "pw2", "", 0),
                                  MakePass("P3", "银行", "carol", "qqpass", "bank.cn", 2),
                                  MakePass("P4", "", "dave", "x", "", 1)}) {
      // EXPECT rather than ASSERT: a refused add is reported, but the fixture still builds the
      // page.
      EXPECT_TRUE(records_.AddPass(entry));
    }
    (void)ProcessClipboard().SetText("");
    // BuildPage returns null and records a failure when the layout is not a PagePass, so Attach is
    // guarded.
    page_ = BuildPage<PagePass>("xml\\pagepassword.xml");
    if (page_) page_->Attach(records_);
    sys_.RunUntilIdle();
  }

  PasswordCtrl* Keypad() const { return page_->Keypad(); }
  // Types on the keypad: digits, C for 清空 and D for 删除, clicked or keyed.
  void Type(const std::string& keys, bool keyboard) {
    // Keyboard entry first calls OnShown, which the page also receives when shown. Clicked entry
    // skips it.
    if (keyboard) page_->OnShown();
    for (char k : keys) {
      if (keyboard) {
        // 'C' becomes Escape and 'D' becomes Backspace. Any other character is sent with its own
        // character code as the key.
        const int key = k == 'C' ? vk::kEscape : k == 'D' ? vk::kBack : k;
        sys_.PressKey(key);
        sys_.ReleaseKey(key);
        sys_.RunUntilIdle();
      } else {
        // Digit ids are built by appending the character, so '4' gives idpasskey_4. The clear and
        // delete keys use the idkeypass_ prefix instead.
        ClickAt(Keypad()->Key(k == 'C'   ? "idkeypass_clear"
                              : k == 'D' ? "idkeypass_delete"
                                         : std::string("idpasskey_") + k));
      }
      // Waits after every key, not only the sixth. The key that completes a code starts a check on
      // a worker, and the next key or assertion must see its outcome.
      WaitForCheck();
    }
  }
  // Runs the loop until the code typed last has been checked on its worker.
  void WaitForCheck() {
    // The deadline uses the real steady clock, not the window system's manual clock, so a stuck
    // worker fails the test instead of hanging it. The 2 ms sleep gives the worker time without
    // spinning.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (page_->Checking() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(2));
      sys_.RunUntilIdle();
    }
    // An ASSERT inside a helper only leaves the helper, so the calling test carries on after this
    // failure.
    ASSERT_FALSE(page_->Checking()) << "the code was not checked in 20 s";
  }
  void Unlock() {
    Type("480915", false);
    ASSERT_FALSE(page_->Locked());
  }
  // Guids of the rows the page shows, in display order.
  std::vector<std::string> Rows() const {
    std::vector<std::string> guids;
    for (int i = 0; i < page_->RowCount(); ++i) guids.push_back(page_->Row(i)->Guid());
    return guids;
  }
  // The count text of each class entry, in class-list order.
  std::vector<std::string> Counts() const {
    std::vector<std::string> counts;
    for (int i = 0; i < page_->EntryCount(); ++i) counts.push_back(page_->Entry(i)->CountText());
    return counts;
  }
  // Null when no row has that guid, when the id is missing, or when the control is not a T.
  // Callers that dereference the result assert on it first.
  template <class T = UIControl>
  T* RowPart(const std::string& guid, const char* id) {
    UIRecordListItem* row = page_->FindRow(guid);
    return row ? dynamic_cast<T*>(row->FindById(id)) : nullptr;
  }
  // Sets the text directly, then fires the edit's return notification, as if Enter had been
  // pressed.
  void SearchFor(const std::string& text) {
    auto* edit = static_cast<UIEditCtrl*>(page_->FindById("edit_searchNote"));
    edit->SetText(text);
    edit->FireEvent(UIEditCtrl::kNotifyEvent, en::kReturn);
  }
  // A point on the label's text, in screen coordinates.
  WinPoint OnText(UIControl* label) {
    // 3 px in from the left edge and halfway down. Copy labels take the pointer only over their
    // text, so the point must land on the text. For example, an origin of (200, 150) and a height
    // of 20 give (203, 160).
    UIPoint origin;
    label->ScreenOrigin(&origin);
    return {origin.x + 3, origin.y + label->Height() / 2};
  }

  // Only the first test asserts this is non-null; the others dereference it directly.
  PagePass* page_ = nullptr;
};

// --- The lock ------------------------------------------------------------------------------

TEST_F(PagePassTest, Attached_Locked_KeypadAloneWithItsKeysAndNotice) {
  // Before any code is typed, the page starts locked.
  ASSERT_NE(page_, nullptr);
  EXPECT_TRUE(page_->Locked());
  EXPECT_TRUE(page_->FindById("id_lock_pass")->IsVisibleSelf());
  EXPECT_FALSE(page_->FindById("id_unlock_pass")->IsVisibleSelf());
  EXPECT_EQ(Keypad()->Notice(), "默认密码：480915");
  EXPECT_EQ(Keypad()->Width(), PasswordCtrl::kWidth);
  // The 5 key sits in the middle of the second row, 0 under 8.
  EXPECT_EQ(Keypad()->Key("idpasskey_5")->Rect(), UIRect::FromXYWH(145, 160, 50, 50));
  EXPECT_EQ(Keypad()->Key("idpasskey_0")->Rect(), UIRect::FromXYWH(145, 300, 50, 50));
  EXPECT_EQ(Keypad()->Key("idkeypass_clear")->Text(), "清空");
  EXPECT_EQ(Keypad()->Key("idkeypass_delete")->Rect(), UIRect::FromXYWH(245, 300, 50, 50));
}

// One keypad scenario. keys uses Type's letters, and digits is what the keypad still holds
// afterwards.
struct KeypadCase {
  const char* name;
  const char* keys;
  bool keyboard;
  bool unlocked;
  const char* digits;  // left on the keypad
  const char* notice;
};

class PagePassKeypadTest : public PagePassTest, public ::testing::WithParamInterface<KeypadCase> {};

TEST_P(PagePassKeypadTest, Keys_Typed_LockStateDigitsAndNotice) {
  const KeypadCase& c = GetParam();
  Type(c.keys, c.keyboard);
  // Compared through !Locked(), so unlocked reads the same way as in the cases.
  EXPECT_EQ(!page_->Locked(), c.unlocked);
  EXPECT_EQ(page_->FindById("id_unlock_pass")->IsVisibleSelf(), c.unlocked);
  EXPECT_EQ(page_->FindById("id_lock_pass")->IsVisibleSelf(), !c.unlocked);
  EXPECT_EQ(Keypad()->Digits(), c.digits);
  EXPECT_EQ(Keypad()->Notice(), c.notice);
}

constexpr const char* kDefault = "默认密码：480915";
constexpr const char* kWrong = "密码错误，重新输入";

// Worked cases. "48099D15": Backspace drops the last 9, leaving 4809, then 1 and 5 complete
// 480915, which opens. "000000480915": the first six fail and empty the keypad, then the right
// code opens, while the wrong-code notice stays. Five digits start no check and stay on the
// keypad.
INSTANTIATE_TEST_SUITE_P(
    Codes, PagePassKeypadTest,
    ::testing::Values(KeypadCase{"DefaultCodeClicked", "480915", false, true, "", kDefault},
                      KeypadCase{"DefaultCodeTyped", "480915", true, true, "", kDefault},
                      KeypadCase{"WrongCodeClicked", "123456", false, false, "", kWrong},
                      KeypadCase{"WrongCodeTyped", "480916", true, false, "", kWrong},
                      KeypadCase{"FiveDigitsWait", "48091", false, false, "48091", kDefault},
                      KeypadCase{"ClearAfterThree", "123C", false, false, "", kDefault},
                      KeypadCase{"EscapeClears", "123C", true, false, "", kDefault},
                      KeypadCase{"DeleteOnEmpty", "D", false, false, "", kDefault},
                      KeypadCase{"DeleteLast", "12D", false, false, "1", kDefault},
                      KeypadCase{"BackspaceThenRight", "48099D15", true, true, "", kDefault},
                      KeypadCase{"WrongThenRight", "000000480915", false, true, "", kWrong}),
    [](const auto& info) { return std::string(info.param.name); });

// The lock button returns to the keypad with no digits left over.
TEST_F(PagePassTest, Unlocked_LockButton_KeypadBackEmpty) {
  Unlock();
  ClickAt(page_->FindById("btn_pw_key"));
  EXPECT_TRUE(page_->Locked());
  EXPECT_TRUE(page_->FindById("id_lock_pass")->IsVisibleSelf());
  EXPECT_EQ(Keypad()->Digits(), "");
}

// The default-code hint shows only while the code is the default. After SetLockCode the notice is
// empty, and the old default is now wrong.
TEST_F(PagePassTest, CodeChanged_Locked_DefaultCodeHintGone) {
  Unlock();
  ASSERT_TRUE(records_.SetLockCode("112233"));
  ClickAt(page_->FindById("btn_pw_key"));
  EXPECT_EQ(Keypad()->Notice(), "");
  Type("480915", false);
  EXPECT_TRUE(page_->Locked());
  EXPECT_EQ(Keypad()->Notice(), PagePass::kWrongCode);
  Type("112233", false);
  EXPECT_FALSE(page_->Locked());
  // Setting the default back makes the hint reappear at the next Lock.
  ASSERT_TRUE(records_.SetLockCode("480915"));  // the default again: the hint is true again
  page_->Lock();
  EXPECT_EQ(Keypad()->Notice(), "默认密码：480915");
}

// Six zeros make one wrong code. Five wrong codes give no wait. The sixth gives 5 s and the
// seventh gives 10 s. While a wait runs, even the right code is refused and the keypad is emptied.
// A successful unlock starts the count again.
TEST_F(PagePassTest, WrongCodes_SixthInARow_KeypadWaitsLongerEachTime) {
  // 30 zeros make five six-digit codes, each checked in turn.
  Type("000000000000000000000000000000", false);  // five wrong codes: no wait yet
  EXPECT_EQ(Keypad()->Notice(), PagePass::kWrongCode);
  EXPECT_EQ(page_->WaitLeft(), 0);
  Type("000000", false);
  EXPECT_EQ(page_->WaitLeft(), 5);
  EXPECT_EQ(Keypad()->Notice(), "密码错误次数过多，请等待 5 秒");
  Type("480915", false);  // refused while waiting, even the right code
  EXPECT_TRUE(page_->Locked());
  EXPECT_EQ(Keypad()->Digits(), "");
  // The manual clock moves 1000 ms, and the countdown notice drops from 5 to 4 seconds.
  sys_.AdvanceClock(milliseconds(1000));
  EXPECT_EQ(Keypad()->Notice(), "密码错误次数过多，请等待 4 秒");
  sys_.AdvanceClock(milliseconds(4000));
  EXPECT_EQ(page_->WaitLeft(), 0);
  // The seventh wrong code in a row. The wait grows from 5 to 10 s.
  Type("000000", false);
  EXPECT_EQ(page_->WaitLeft(), 10);
  sys_.AdvanceClock(milliseconds(10000));
  Type("480915", false);
  EXPECT_FALSE(page_->Locked());
  ClickAt(page_->FindById("btn_pw_key"));
  Type("000000", false);  // the right code started the count again
  EXPECT_EQ(page_->WaitLeft(), 0);
}

// Hiding the page locks it, closes the vault, blanks the stored passwords and empties the rows.
// Separately, input restarts the idle timer. Unlock, wait kIdleLockMs minus 1000, click, then wait
// 2000 more. The total since unlock is past kIdleLockMs, but only 2000 ms have passed since the
// click, so the page stays open. A full kIdleLockMs after the click, it locks.
TEST_F(PagePassTest, Unlocked_LeftOrIdleFiveMinutes_LocksAndForgetsThePasswords) {
  Unlock();
  ASSERT_EQ(records_.Passes()[0]->pass, "secret1");
  page_->OnHidden();
  EXPECT_TRUE(page_->Locked());
  EXPECT_FALSE(records_.VaultOpen());
  EXPECT_EQ(records_.Passes()[0]->pass, "");
  EXPECT_EQ(page_->RowCount(), 0);
  Unlock();
  sys_.AdvanceClock(milliseconds(PagePass::kIdleLockMs - 1000));
  // Any click counts as input; a class entry is used here.
  ClickAt(page_->Entry(1));  // input restarts the wait
  sys_.AdvanceClock(milliseconds(2000));
  EXPECT_FALSE(page_->Locked());
  sys_.AdvanceClock(milliseconds(PagePass::kIdleLockMs));
  EXPECT_TRUE(page_->Locked());
  EXPECT_EQ(records_.Passes()[0]->user, "");
}

// The idle hook runs while the loop is otherwise idle. On first seeing an EditPassDlg among the
// windows, it moves the clock past the idle time, records whether the vault is still open, and
// cancels the editor. Returning true reports that it acted; returning false leaves the loop idle.
// The ClickAt that opens the editor returns only after the hook has closed it.
TEST_F(PagePassTest, EditorOpenPastTheIdleTime_Idle_VaultStaysOpenForTheSave) {
  Unlock();
  bool sawEditor = false, openMeanwhile = false;
  sys_.SetIdleHook([&] {
    EditPassDlg* editor = nullptr;
    for (uint64_t id : sys_.StackingOrder())
      if (auto* e = dynamic_cast<EditPassDlg*>(&sys_.Find(id)->Handler())) editor = e;
    if (!editor || sawEditor) return false;
    sawEditor = true;
    sys_.AdvanceClock(milliseconds(PagePass::kIdleLockMs + 1000));
    openMeanwhile = records_.VaultOpen();
    editor->FindById("btn_PassCancel")->FireEvent("click");
    return true;
  });
  ClickAt(page_->FindById("idAddPass"));
  // The hook is cleared so it does not act during the later clock steps.
  sys_.SetIdleHook(nullptr);
  EXPECT_TRUE(sawEditor);
  EXPECT_TRUE(openMeanwhile);
  EXPECT_FALSE(page_->Locked());
  // The idle time counts again from after the editor closed. One more full period locks the page.
  sys_.AdvanceClock(milliseconds(PagePass::kIdleLockMs));
  EXPECT_TRUE(page_->Locked());
}

// Typed digits go to the keypad's input. The key ring colour follows ApplyTheme's flag: false
// gives opaque black (0xff000000) and true gives opaque white (0xffffffff), with the same second
// argument both times.
TEST_F(PagePassTest, KeypadDots_Typed_FirstOnesFilledInTheScheme) {
  Type("12", false);
  EXPECT_EQ(Keypad()->Input()->Digits(), "12");
  page_->ApplyTheme(false, 60);
  EXPECT_EQ(Keypad()->Key("idpasskey_1")->RingColor(), 0xff000000u);
  page_->ApplyTheme(true, 60);
  EXPECT_EQ(Keypad()->Key("idpasskey_1")->RingColor(), 0xffffffffu);
}

// --- Classes, rows and search ------------------------------------------------------------------

TEST_F(PagePassTest, Unlocked_ClassList_FourEntriesCountedAndFirstSelected) {
  // Counts {1, 2, 1, 0} come from the seeded classes. The first class is selected on unlock, so
  // only P2, in class 0, shows. Class 1 lists P1 then P4 in the order they were added. The empty
  // class 3 shows the no-record notice.
  Unlock();
  ASSERT_EQ(page_->EntryCount(), 4);
  EXPECT_EQ(page_->Entry(0)->Id(), "idpass_class1");
  EXPECT_STREQ(page_->Entry(0)->ClassName(), "UIPassItem");
  EXPECT_EQ(page_->Entry(1)->Text(), "互联网");
  EXPECT_EQ(page_->Entry(3)->Text(), "其他");
  EXPECT_EQ(Counts(), (std::vector<std::string>{"1", "2", "1", "0"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P2"}));
  ClickAt(page_->Entry(1));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P1", "P4"}));
  ClickAt(page_->Entry(3));
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(page_->FindById("idpassnorecord")->IsVisibleSelf());
}

// The password label keeps the real text but shows one '*' per character, so "secret1" shows as 7
// stars. The account label shows its text plainly.
TEST_F(PagePassTest, Rows_Filled_TextsMaskedPasswordAndButtonsOnTheRight) {
  Unlock();
  ClickAt(page_->Entry(1));
  EXPECT_EQ(RowPart("P1", "idpass_it_name")->Text(), "QQ");
  EXPECT_EQ(RowPart("P1", "idpass_it_user")->Text(), "alice");
  EXPECT_EQ(RowPart("P1", "idpass_it_url")->Text(), "qq.com");
  auto* pass = RowPart<UILabelCpy>("P1", "idpass_it_pass");
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->Text(), "secret1");
  EXPECT_EQ(pass->ShownText(), "*******");
  EXPECT_EQ(RowPart<UILabelCpy>("P1", "idpass_it_user")->ShownText(), "alice");
  UIRecordListItem* row = page_->FindRow("P1");
  EXPECT_EQ(row->Height(), UIPassListItem::kHeight);
  // The row's button sits 90 px from the right edge and is 80 px wide, which leaves a 10 px
  // margin.
  EXPECT_EQ(RowPart("P1", "idpass_it_op")->Rect(), UIRect::FromXYWH(row->Width() - 90, 15, 80, 32));
  EXPECT_TRUE(RowPart("P1", "idpass_it_op")->IsVisibleSelf());
}

// One search and the guids it should show, in order.
struct SearchCase {
  const char* name;
  const char* text;
  std::vector<std::string> rows;
};

class PagePassSearchTest : public PagePassTest, public ::testing::WithParamInterface<SearchCase> {};

// Search matches title, account, address and password, and is case-sensitive. "qq" misses P1's
// title "QQ" but matches its address "qq.com" and P3's password "qqpass". Results span every class
// and follow class order: P1 in class 1 comes before P3 in class 2. An empty text lists nothing.
TEST_P(PagePassSearchTest, SearchText_Enter_EveryClassInListOrder) {
  Unlock();
  SearchFor(GetParam().text);
  EXPECT_EQ(Rows(), GetParam().rows);
  // The button searches the same way.
  ClickAt(page_->Entry(3));
  ClickAt(page_->FindById("btn_searchNote"));
  EXPECT_EQ(Rows(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Texts, PagePassSearchTest,
                         ::testing::Values(SearchCase{"TitleAddressOrPassword", "qq", {"P1", "P3"}},
                                           SearchCase{"Account", "bob", {"P2"}},
                                           SearchCase{"Address", "bank", {"P3"}},
                                           SearchCase{"CaseMatters", "QQ", {"P1"}},
                                           SearchCase{"Nothing", "zzz", {}},
                                           SearchCase{"EmptyListsNothing", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes made straight through records_ reach the page without any call to it. Moving P5 to class
// 3 removes it from the class-0 rows and changes the counts to {1, 2, 1, 1}.
TEST_F(PagePassTest, ChangesElsewhere_AddModifyDelete_RowsAndCountsFollow) {
  Unlock();
  ASSERT_TRUE(records_.AddPass(MakePass("P5", "新", "eve", "p5", "", 0)));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P2", "P5"}));
  // FindPass returns the stored entry; a copy is changed and handed to UpdatePass.
  PassData moved = *records_.FindPass(MakePass("P5", "", "", "", "", 0));
  moved.category = 3;
  ASSERT_TRUE(records_.UpdatePass(moved));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P2"}));
  EXPECT_EQ(Counts(), (std::vector<std::string>{"1", "2", "1", "1"}));
  PassData renamed = *records_.FindPass(MakePass("P2", "", "", "", "", 0));
  renamed.user = "robert";
  ASSERT_TRUE(records_.UpdatePass(renamed));
  EXPECT_EQ(RowPart("P2", "idpass_it_user")->Text(), "robert");
  ASSERT_TRUE(records_.DeletePass(renamed));
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Counts(), (std::vector<std::string>{"0", "2", "1", "1"}));
}

// The first answer keeps the entry and the second deletes it. The confirmation box shows both
// times, and only the second click removes P2, both from the rows and from the records.
TEST_F(PagePassTest, DeleteButton_CancelThenDelete_EntryGoesOnlyOnTheSecond) {
  Unlock();
  AnswerBoxes(1);
  ClickAt(RowPart("P2", "idpass_it_delete"));
  EXPECT_EQ(boxTexts_, (std::vector<std::string>{"确定要删除这条记录吗？"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P2"}));
  AnswerBoxes(2);
  ClickAt(RowPart("P2", "idpass_it_delete"));
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(records_.Passes().size(), 3u);
}

TEST_F(PagePassTest, DeleteRefusedByDatabase_Delete_RowStaysAndReasonShown) {
  Unlock();
  // Break adds a trigger, so every DELETE on PassRecord aborts.
  Break("PassRecord", "DELETE");
  AnswerBoxes(2);
  ClickAt(RowPart("P2", "idpass_it_delete"));
  // The first box is the confirmation; the second carries the failure reason.
  ASSERT_EQ(boxTexts_.size(), 2u);
  EXPECT_EQ(boxTexts_[1], RecordFailureText(RecordAction::kDelete, records_.LastError()));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P2"}));
  EXPECT_EQ(records_.Passes().size(), 4u);
}

// --- Copy labels and the clipboard ---------------------------------------------------------------

TEST_F(PagePassTest, PasswordLabel_HoverThenClick_ShownThenCopiedFor700ms) {
  Unlock();
  auto* pass = RowPart<UILabelCpy>("P2", "idpass_it_pass");
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->ShownText(), "***");
  sys_.MoveMouse(OnText(pass));
  sys_.RunUntilIdle();
  EXPECT_EQ(pass->ShownText(), "pw2");
  sys_.Click(OnText(pass));
  sys_.RunUntilIdle();
  EXPECT_EQ(ProcessClipboard().GetText().value_or(""), "pw2");
  EXPECT_EQ(pass->ShownText(), "已拷贝");
  sys_.AdvanceClock(milliseconds(699));
  EXPECT_TRUE(pass->Copied());
  sys_.AdvanceClock(milliseconds(1));
  EXPECT_FALSE(pass->Copied());
  EXPECT_EQ(pass->ShownText(), "pw2");  // still under the pointer
  sys_.MoveMouse({0, 0});
  sys_.RunUntilIdle();
  EXPECT_EQ(pass->ShownText(), "***");
}

// Copying the account is not marked secret, while copying the password is. Closing the owner
// window, which takes the page with it, empties the clipboard.
TEST_F(PagePassTest, CopiedPassword_ProgramQuits_ClipboardWipedAndMarkedSecret) {
  Unlock();
  // dynamic_cast to a reference throws std::bad_cast if the process clipboard is not a
  // MemoryClipboard.
  auto& clipboard = dynamic_cast<MemoryClipboard&>(ProcessClipboard());
  sys_.Click(OnText(RowPart("P2", "idpass_it_user")));
  sys_.RunUntilIdle();
  ASSERT_EQ(clipboard.GetText().value_or(""), "bob@corp");
  EXPECT_FALSE(clipboard.HoldsSecret());
  UIControl* pass = RowPart("P2", "idpass_it_pass");
  sys_.MoveMouse(OnText(pass));
  sys_.Click(OnText(pass));
  sys_.RunUntilIdle();
  ASSERT_EQ(clipboard.GetText().value_or(""), "pw2");
  EXPECT_TRUE(clipboard.HoldsSecret());
  owner_->CloseHost();  // the page goes with its window, as at quitting
  owner_.reset();
  EXPECT_EQ(clipboard.GetText().value_or(""), "");
}

// The label takes the pointer only up to TextWidth plus kHitSlack from its left edge. The first
// pixel at that edge already misses. ASSERT_LT makes sure that pixel still lies inside the label.
TEST_F(PagePassTest, CopyLabel_HitTest_OnlyTheTextTakesThePointer) {
  Unlock();
  auto* user = RowPart<UILabelCpy>("P2", "idpass_it_user");
  ASSERT_NE(user, nullptr);
  const int x = user->Rect().left, y = user->Rect().top + user->Height() / 2;
  const int edge = user->TextWidth() + UILabelCpy::kHitSlack;
  ASSERT_LT(edge, user->Width());
  EXPECT_EQ(user->HitTest(x + edge - 1, y), user);
  EXPECT_EQ(user->HitTest(x + edge, y), nullptr);
  // A click beside the text copies nothing.
  UIPoint origin;
  user->ScreenOrigin(&origin);
  // Two pixels past the edge is inside the label but beside its text, so the click reaches no copy
  // label.
  sys_.Click({origin.x + edge + 2, origin.y + user->Height() / 2});
  sys_.RunUntilIdle();
  EXPECT_FALSE(user->Copied());
  EXPECT_EQ(ProcessClipboard().GetText().value_or(""), "");
}

// P2 was stored with an empty address. Clicking its label copies nothing, and the clipboard stays
// as the constructor left it.
TEST_F(PagePassTest, EmptyLabel_Click_NothingCopied) {
  Unlock();
  auto* url = RowPart<UILabelCpy>("P2", "idpass_it_url");
  ASSERT_NE(url, nullptr);
  url->OnClick();
  EXPECT_FALSE(url->Copied());
  EXPECT_EQ(ProcessClipboard().GetText().value_or(""), "");
}

// A copied password, what else is copied before the wipe time, and what the clipboard should hold
// after it.
struct WipeCase {
  const char* name;
  const char* copiedMeanwhile;  // null: nothing else copied
  const char* after30s;
};

class PagePassWipeTest : public PagePassTest, public ::testing::WithParamInterface<WipeCase> {};

// The clipboard still holds the text 1 ms before kClipboardWipeMs and is emptied exactly at it.
// When other text replaced the password meanwhile, the wipe leaves that text alone.
TEST_P(PagePassWipeTest, CopiedPassword_30Seconds_LeavesTheClipboardUnlessReplaced) {
  Unlock();
  auto* pass = RowPart<UILabelCpy>("P2", "idpass_it_pass");
  ASSERT_NE(pass, nullptr);
  sys_.Click(OnText(pass));
  sys_.RunUntilIdle();
  ASSERT_EQ(ProcessClipboard().GetText().value_or(""), "pw2");
  if (GetParam().copiedMeanwhile) (void)ProcessClipboard().SetText(GetParam().copiedMeanwhile);
  sys_.AdvanceClock(milliseconds(PagePass::kClipboardWipeMs - 1));
  EXPECT_NE(ProcessClipboard().GetText().value_or(""), "");
  sys_.AdvanceClock(milliseconds(1));
  EXPECT_EQ(ProcessClipboard().GetText().value_or(""), GetParam().after30s);
}

INSTANTIATE_TEST_SUITE_P(Clipboard, PagePassWipeTest,
                         ::testing::Values(WipeCase{"Untouched", nullptr, ""},
                                           WipeCase{"ReplacedMeanwhile", "别的内容", "别的内容"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The password is copied at 0 ms and the account at 20000 ms. At 30000 ms the first copy's time is
// up, but the account text stays. At 50000 ms, 30 s after the second copy, the clipboard is empty,
// even though the account copy was not marked secret.
TEST_F(PagePassTest, SecondCopy_30SecondsAfterTheFirst_OnlyTheLaterTimeCounts) {
  Unlock();
  sys_.Click(OnText(RowPart("P2", "idpass_it_pass")));
  sys_.RunUntilIdle();
  sys_.AdvanceClock(milliseconds(20000));
  sys_.Click(OnText(RowPart("P2", "idpass_it_user")));
  sys_.RunUntilIdle();
  sys_.AdvanceClock(milliseconds(10000));
  EXPECT_EQ(ProcessClipboard().GetText().value_or(""), "bob@corp");
  sys_.AdvanceClock(milliseconds(20000));
  EXPECT_EQ(ProcessClipboard().GetText().value_or(""), "");
}

// --- Look
// ------------------------------------------------------------------------------------------

TEST_F(PagePassTest, WidgetSize_Layout_PartsWhereTheyBelong) {
  // Worked for 700×420. A 37 px band sits above both panes. The class column is 140 wide, and the
  // area starts at 141. The top button sits at x 469. The list starts 41 down and is 341 high. The
  // no-record notice lands at (200, 140). The close button is at x 670. The keypad is centred
  // across the width.
  const int w = 700, h = 420;
  page_->SetPos(0, 0, w, h);
  EXPECT_EQ(page_->FindById("id_unlock_pass")->Rect(), UIRect::FromXYWH(0, 37, w, h - 37));
  EXPECT_EQ(page_->FindById("id_lock_pass")->Rect(), UIRect::FromXYWH(0, 37, w, h - 37));
  EXPECT_EQ(page_->FindById("idpassclass")->Rect(), UIRect::FromXYWH(0, 0, 140, h - 37));
  EXPECT_EQ(page_->FindById("idpassarea")->Rect(), UIRect::FromXYWH(141, 0, w - 141, h - 37));
  EXPECT_EQ(page_->FindById("idpassareatop_btn")->Rect(), UIRect::FromXYWH(w - 231, 3, 80, 30));
  EXPECT_EQ(page_->FindById("idpass_list")->Rect(), UIRect::FromXYWH(0, 41, w - 141, h - 79));
  EXPECT_EQ(page_->FindById("idpassnorecord")->Rect(),
            UIRect::FromXYWH((w - 180) / 2 - 60, (h - 40) / 2 - 50, 160, 140));
  EXPECT_EQ(page_->FindById("idclosepass")->Rect(), UIRect::FromXYWH(w - 30, 8, 20, 20));
  EXPECT_EQ(Keypad()->Rect().left, (w - PasswordCtrl::kWidth) / 2);
}

}  // namespace
}  // namespace vr
