/*
 * Drives UIEditCtrl inside a headless host of 300 by 120 pixels. The fixture places one
 * single-line edit at pos 10,10,200,30, routes its clipboard to an in-memory board, and feeds it
 * key, char, mouse and edit messages through SendMsg. Results are read from the control's text and
 * engine state, from the host's recorded edit_notify events, timers and focus or capture ids, and
 * from rendered pixels counted inside rectangles. The tests cover the hint, Enter, style flags,
 * the caret, keyboard and mouse selection, the edit message set, menu commands, factory names and
 * a paste larger than the engine's limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/MemoryClipboard.h"
#include "platform/VirtualKeys.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/core/UIMessages.h"
#include "ui/edit/EditMessages.h"
#include "ui/edit/EditStyle.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/UIHeadlessHost.h"

namespace vr {
namespace {

// Opaque white in the ARGB form that PixelAt returns.
constexpr uint32_t kWhite = 0xFFFFFFFF;

class EditCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fresh host. The edit sits at x 10, y 10 and is 200 wide and 30 tall, which
    // is why the tests inspect the rectangle from 10,10 to 210,40.
    host = UIHeadlessHost::Create(300, 120);
    edit = Add("10,10,200,30");
  }

  // The edit joins the host before pos is set, and it gets the fixture's board so that copy and
  // paste in these tests go through board.
  UIEditCtrl* Add(const std::string& pos) {
    auto* e = new UIEditCtrl();
    host->AddChild(e);
    e->SetAttribute("pos", pos);
    e->SetClipboardForTest(&board);
    return e;
  }

  // Focus is set through the host by serial; the caret timer and the focus notifications follow
  // from this.
  void Focus(UIEditCtrl* e) { host->SetFocusId(e->Serial()); }
  // Reports whether the control marked the key handled through the out parameter; the Enter tests
  // use this to tell a consumed Return from one left to the caller.
  bool KeyDown(UIEditCtrl* e, int vk) {
    bool handled = false;
    e->SendMsg(uimsg::kKeyDown, static_cast<uintptr_t>(vk), 1, &handled);
    return handled;
  }
  void KeyUp(UIEditCtrl* e, int vk) { e->SendMsg(uimsg::kKeyUp, static_cast<uintptr_t>(vk), 1); }
  // Presses the modifier, then the key, and releases them in reverse order, so the control sees
  // the modifier down while the key arrives.
  void Chord(UIEditCtrl* e, int modifier, int vk) {
    KeyDown(e, modifier);
    KeyDown(e, vk);
    KeyUp(e, vk);
    KeyUp(e, modifier);
  }
  // Sends one kChar per code point, so CJK and full-width characters each arrive as a single
  // message.
  void Type(UIEditCtrl* e, const std::u32string& text) {
    for (char32_t c : text) e->SendMsg(uimsg::kChar, static_cast<uintptr_t>(c), 1);
  }
  // Counts edit_notify events with this code among everything the host recorded since SetUp, so
  // tests compare counts rather than single events.
  int Notes(int code) const {
    return static_cast<int>(std::count_if(
        host->Events().begin(), host->Events().end(),
        [&](const UIEvent& ev) { return ev.name == "edit_notify" && ev.value1 == code; }));
  }
  // Pixels inside r whose colour is exactly argb (opaque colours only).
  int CountColour(const UIRect& r, uint32_t argb) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += host->PixelAt(x, y) == argb ? 1 : 0;
    return n;
  }
  // Anti-aliased text in a pure colour (one channel set, e.g. #ff00ff00):
  // pixels whose only colour is in that channel (premultiplied, any alpha).
  int CountTint(const UIRect& r, int shift) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const uint32_t p = host->PixelAt(x, y);
        // others keeps the red, green and blue bytes except the one at shift. With shift 8, it
        // keeps red and blue, so a pixel counts as green tint only when green exceeds 0x40 and
        // both other channels are zero.
        const uint32_t others = p & 0x00FFFFFFu & ~(0xFFu << shift);
        n += ((p >> shift) & 0xFF) > 0x40 && others == 0 ? 1 : 0;
      }
    return n;
  }
  // Pixels inside r that something was drawn on.
  int CountInk(const UIRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += (host->PixelAt(x, y) >> 24) != 0 ? 1 : 0;
    return n;
  }
  intptr_t Lp(int x, int y) { return MakeLParam(x, y); }

  // Declared before host so that it is destroyed after it, since the edits hold a pointer to
  // board.
  MemoryClipboard board;
  UIRefPtr<UIHeadlessHost> host;
  // Raw pointer; after AddChild the host's tree keeps the edit alive for as long as host lives.
  UIEditCtrl* edit = nullptr;
};

// --- Hint -----------------------------------------------------------------------------

TEST_F(EditCtrlTest, EmptyUnfocusedWithHint_Render_HintInHintColour) {
  edit->SetAttribute("hint", "搜索记事");
  edit->SetAttribute("clrhint", "#ff00ff00");
  host->RenderAll();
  // The hint shows only while the edit is empty and unfocused; the green count with shift 8 finds
  // its anti-aliased glyphs.
  EXPECT_TRUE(edit->ShowsHint());
  EXPECT_GT(CountTint(UIRect{10, 10, 210, 40}, 8), 20);
}

TEST_F(EditCtrlTest, EmptyFocusedWithHint_Render_NoHint) {
  edit->SetAttribute("hint", "搜索记事");
  edit->SetAttribute("clrhint", "#ff00ff00");
  Focus(edit);
  host->RenderAll();
  EXPECT_FALSE(edit->ShowsHint());
  EXPECT_EQ(CountTint(UIRect{10, 10, 210, 40}, 8), 0);
}

TEST_F(EditCtrlTest, TextUnfocusedWithHint_Render_TextNotHint) {
  edit->SetAttribute("hint", "搜索");
  edit->SetAttribute("clrhint", "#ff00ff00");
  edit->SetAttribute("clr", "#ffff0000");
  edit->SetAttribute("txt", "abc");
  host->RenderAll();
  // With text present, no green hint pixels appear, while the red text (shift 16) does.
  EXPECT_EQ(CountTint(UIRect{10, 10, 210, 40}, 8), 0);
  EXPECT_GT(CountTint(UIRect{10, 10, 210, 40}, 16), 10);
}

// --- Enter ----------------------------------------------------------------------------

TEST_F(EditCtrlTest, SingleLine_Enter_Notify13AndUnhandled) {
  Focus(edit);
  edit->SendMsg(uimsg::kSetText, 0, reinterpret_cast<intptr_t>("query"));
  // A single-line edit leaves Return unhandled so a parent can act on it, yet the following '\r'
  // char raises en::kReturn without changing the text.
  EXPECT_FALSE(KeyDown(edit, vk::kReturn));
  Type(edit, U"\r");
  EXPECT_EQ(Notes(en::kReturn), 1);
  EXPECT_EQ(edit->EditText(), "query");
}

TEST_F(EditCtrlTest, WantReturn_Enter_LineBreakAndChange) {
  edit->SetAttribute("editstyle", "ES_MULTILINE|ES_WANTRETURN|ES_AUTOVSCROLL");
  Focus(edit);
  Type(edit, U"ab");
  const int changes = Notes(en::kChange);
  // With ES_WANTRETURN the key is consumed and '\r' becomes a stored '\n'. That gives three
  // changes (the break, 'c' and 'd') and no en::kReturn.
  EXPECT_TRUE(KeyDown(edit, vk::kReturn));
  Type(edit, U"\r");
  Type(edit, U"cd");
  EXPECT_EQ(edit->EditText(), "ab\ncd");
  EXPECT_EQ(Notes(en::kReturn), 0);
  EXPECT_EQ(Notes(en::kChange), changes + 3);
  EXPECT_EQ(edit->SendMsg(editmsg::kGetLineCount, 0, 0), 2);
}

TEST_F(EditCtrlTest, SingleLineCtrlEnter_Enter_NoNotify) {
  Focus(edit);
  KeyDown(edit, vk::kControl);
  KeyDown(edit, vk::kReturn);
  EXPECT_EQ(Notes(en::kReturn), 0);
}

// --- Styles ---------------------------------------------------------------------------

TEST_F(EditCtrlTest, NumberStyle_TypeMixed_OnlyDigits) {
  edit->SetAttribute("editstyle", "ES_AUTOHSCROLL|ES_NUMBER");
  Focus(edit);
  // ES_NUMBER drops the letters and the full-width digit, so of the seven chars only 2, 0, 2 and 6
  // remain.
  Type(edit, U"2a0x2６6");
  EXPECT_EQ(edit->EditText(), "2026");
}

TEST_F(EditCtrlTest, UnknownStyleNames_SetAttribute_PlainEditStored) {
  // Unknown names, a 5000-character name and invalid bytes leave the style at 0. The attribute
  // keeps the whole string: 5000 plus the 22 bytes of the suffix.
  edit->SetAttribute("editstyle", std::string(5000, 'X') + "|ES_BOGUS|multiline|\xff\xfe");
  EXPECT_EQ(edit->Style(), 0u);
  EXPECT_EQ(edit->GetAttribute("editstyle").size(), 5000u + 22u);
  Focus(edit);
  Type(edit, U"ok");
  EXPECT_EQ(edit->EditText(), "ok");
}

TEST_F(EditCtrlTest, Password_Render_TextNotDrawnAsIs) {
  UIEditCtrl* plain = Add("10,50,200,30");
  edit->SetAttribute("editstyle", "ES_PASSWORD");
  edit->SetAttribute("txt", "iiii");
  plain->SetAttribute("txt", "iiii");
  host->RenderAll();
  // Four dots are far more ink than four narrow i's.
  EXPECT_GT(CountInk(UIRect{10, 10, 210, 40}), CountInk(UIRect{10, 50, 210, 80}));
  EXPECT_EQ(edit->SendMsg(editmsg::kGetPasswordChar, 0, 0), 0x25CF);
}

TEST_F(EditCtrlTest, FontAttribute16_Render_SameAsDefault) {
  UIEditCtrl* other = Add("10,50,200,30");
  other->SetAttribute("font", "16");
  edit->SetAttribute("txt", "字体 Font");
  other->SetAttribute("txt", "字体 Font");
  host->RenderAll();
  // Every pixel of the two 200 by 30 boxes must match, so font 16 renders exactly like the default
  // while the attribute value is still kept.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 200; ++x)
      ASSERT_EQ(host->PixelAt(10 + x, 10 + y), host->PixelAt(10 + x, 50 + y)) << x << "," << y;
  EXPECT_EQ(other->GetAttribute("font"), "16");
  EXPECT_GT(CountInk(UIRect{10, 10, 210, 40}), 20);
}

TEST_F(EditCtrlTest, Centre_Render_InkInTheMiddle) {
  edit->SetAttribute("editstyle", "ES_CENTER");
  edit->SetAttribute("txt", "mm");
  host->RenderAll();
  // ES_CENTER leaves the left 70 pixels of the box empty and puts the ink of "mm" around its
  // middle, near x 110.
  EXPECT_EQ(CountInk(UIRect{10, 10, 80, 40}), 0);
  EXPECT_GT(CountInk(UIRect{90, 10, 130, 40}), 5);
}

// --- Caret ----------------------------------------------------------------------------

TEST_F(EditCtrlTest, Focused_CaretTimer_BlinksEvery1000ms) {
  Focus(edit);
  // The timer id combines the timer kind with the control's serial, and the host records it with a
  // 1000 ms period; each tick toggles the caret.
  const uint32_t id = UIControl::ControlTimerId(UIEditCtrl::kCaretTimer, edit->Serial());
  ASSERT_EQ(host->Timers().count(id), 1u);
  EXPECT_EQ(host->Timers().at(id), 1000u);
  EXPECT_TRUE(edit->CaretShown());
  host->FireTimer(id);
  EXPECT_FALSE(edit->CaretShown());
  host->FireTimer(id);
  EXPECT_TRUE(edit->CaretShown());
  // Losing focus hides the caret and kills its timer, and one focus and one kill-focus note are
  // recorded over the whole test.
  host->SetFocusId(0);
  EXPECT_FALSE(edit->CaretShown());
  EXPECT_EQ(host->Timers().count(id), 0u);
  EXPECT_EQ(Notes(en::kSetFocus), 1);
  EXPECT_EQ(Notes(en::kKillFocus), 1);
}

TEST_F(EditCtrlTest, CaretShown_Render_InvertsPixels) {
  auto* back = new UIControl();
  host->AddChild(back);
  host->SendToBack();
  back->SetAttribute("pos", "0,0,300,120");
  // A white background, so the shown caret inverts to opaque black and the hidden caret leaves
  // white.
  back->SetAttribute("back", "clr:clr=#ffffffff");
  back->SendToBack();
  Focus(edit);
  host->RenderAll();
  const UIRect caret = edit->CaretRect().Offset(10, 10);
  // The pixel sampled is the caret's left column at its vertical middle.
  EXPECT_EQ(host->PixelAt(caret.left, (caret.top + caret.bottom) / 2), 0xFF000000u);
  host->FireTimer(UIControl::ControlTimerId(UIEditCtrl::kCaretTimer, edit->Serial()));
  host->RenderAll();
  EXPECT_EQ(host->PixelAt(caret.left, (caret.top + caret.bottom) / 2), kWhite);
}

TEST_F(EditCtrlTest, Typing_CaretTimer_Restarted) {
  Focus(edit);
  const uint32_t id = UIControl::ControlTimerId(UIEditCtrl::kCaretTimer, edit->Serial());
  // A tick hides the caret; typing restarts the cycle so it shows again at once, and a wider glyph
  // pushes it further right.
  host->FireTimer(id);
  EXPECT_FALSE(edit->CaretShown());
  Type(edit, U"a");
  EXPECT_TRUE(edit->CaretShown());
  const int before = edit->CaretRect().left;
  Type(edit, U"W");
  EXPECT_GT(edit->CaretRect().left, before);
}

// --- Keyboard -------------------------------------------------------------------------

TEST_F(EditCtrlTest, ShiftArrows_KeyMessages_SelectAndCopy) {
  Focus(edit);
  edit->SetAttribute("txt", "hello world");
  // End and then five Shift+Left select "world", the last 5 of 11 characters. Ctrl+C copies it,
  // Home plus Ctrl+V inserts it at the start, Ctrl+Z undoes the paste, and Ctrl+A then Ctrl+X cut
  // everything to board.
  KeyDown(edit, vk::kEnd);
  KeyDown(edit, vk::kShift);
  for (int i = 0; i < 5; ++i) KeyDown(edit, vk::kLeft);
  KeyUp(edit, vk::kShift);
  Chord(edit, vk::kControl, 'C');
  EXPECT_EQ(board.GetText(), "world");
  KeyDown(edit, vk::kHome);
  Chord(edit, vk::kControl, 'V');
  EXPECT_EQ(edit->EditText(), "worldhello world");
  Chord(edit, vk::kControl, 'Z');
  EXPECT_EQ(edit->EditText(), "hello world");
  Chord(edit, vk::kControl, 'A');
  Chord(edit, vk::kControl, 'X');
  EXPECT_EQ(edit->EditText(), "");
  EXPECT_EQ(board.GetText(), "hello world");
}

TEST_F(EditCtrlTest, CtrlHeld_CharMessage_TypesNothing) {
  Focus(edit);
  KeyDown(edit, vk::kControl);
  KeyDown(edit, 'A');
  // Both chars arrive while Control is down and are dropped, so a chord never types text.
  Type(edit,
       U"\x01"
       "a");
  KeyUp(edit, vk::kControl);
  EXPECT_EQ(edit->EditText(), "");
}

TEST_F(EditCtrlTest, InputMethodChars_ImeCharAndChar_Inserted) {
  Focus(edit);
  // kImeChar and kChar each insert one code point, here U+4E2D then U+6587.
  edit->SendMsg(editmsg::kImeChar, 0x4E2D, 1);
  Type(edit, U"\u6587");
  EXPECT_EQ(edit->EditText(), "中文");
}

TEST_F(EditCtrlTest, Composition_SetThenCommit_ShownThenInserted) {
  Focus(edit);
  edit->SetAttribute("clr", "#ff000000");
  host->RenderAll();
  const int blank = CountInk(UIRect{10, 10, 210, 40});
  // Composition text is drawn, adding more than 20 inked pixels, but it only enters the text when
  // committed.
  edit->SetComposition("zhong");
  host->RenderAll();
  EXPECT_GT(CountInk(UIRect{10, 10, 210, 40}), blank + 20);
  EXPECT_EQ(edit->EditText(), "");
  edit->CommitComposition("中");
  EXPECT_EQ(edit->EditText(), "中");
}

// --- Mouse ----------------------------------------------------------------------------

TEST_F(EditCtrlTest, Click_LButtonDown_FocusesAndPlacesCaret) {
  edit->SetAttribute("txt", "abcdefgh");
  // The first click also focuses the edit. x 12 is at the box's left edge, so the caret goes
  // before 'a'; x 205 is past "abcdefgh", so it goes to index 8, the end.
  edit->SendMsg(uimsg::kLButtonDown, 0, Lp(12, 25));
  edit->SendMsg(uimsg::kLButtonUp, 0, Lp(12, 25));
  EXPECT_EQ(host->GetFocusId(), edit->Serial());
  EXPECT_EQ(edit->Engine().Caret(), 0u);
  edit->SendMsg(uimsg::kLButtonDown, 0, Lp(205, 25));
  edit->SendMsg(uimsg::kLButtonUp, 0, Lp(205, 25));
  EXPECT_EQ(edit->Engine().Caret(), 8u);
}

TEST_F(EditCtrlTest, Drag_MouseMove_SelectsAndCaptures) {
  edit->SetAttribute("txt", "abcdefgh");
  edit->SendMsg(uimsg::kLButtonDown, 0, Lp(12, 25));
  // Button down takes mouse capture so moves beyond the box still reach the edit; button up
  // releases it, leaving id 0.
  EXPECT_EQ(host->GetCaptureId(), edit->Serial());
  edit->SendMsg(uimsg::kMouseMove, 0, Lp(205, 25));
  edit->SendMsg(uimsg::kLButtonUp, 0, Lp(205, 25));
  EXPECT_EQ(host->GetCaptureId(), 0);
  EXPECT_EQ(edit->Engine().SelStart(), 0u);
  EXPECT_EQ(edit->Engine().SelEnd(), 8u);
}

TEST_F(EditCtrlTest, ShiftClick_LButtonDown_ExtendsSelection) {
  edit->SetAttribute("txt", "abcdefgh");
  Focus(edit);
  edit->SendMsg(editmsg::kSetSel, 2, 2);
  // With wparam 0x04 the click extends the selection from the existing caret at 2 to the end
  // instead of moving the caret.
  edit->SendMsg(uimsg::kLButtonDown, 0x04, Lp(205, 25));
  edit->SendMsg(uimsg::kLButtonUp, 0, Lp(205, 25));
  EXPECT_EQ(edit->Engine().SelStart(), 2u);
  EXPECT_EQ(edit->Engine().SelEnd(), 8u);
}

TEST_F(EditCtrlTest, DoubleClick_OnWord_SelectsWord) {
  edit->SetAttribute("txt", "one two three");
  Focus(edit);
  // kPosFromChar packs the top-left of character 5 into an lparam. Adding the box origin 10,10 and
  // a small offset lands the clicks inside "two", characters 4 to 6.
  const intptr_t pos = edit->SendMsg(editmsg::kPosFromChar, 5, 0);
  const int x = 10 + LParamLow(pos) + 2, y = 10 + LParamHigh(pos) + 5;
  edit->SendMsg(uimsg::kLButtonDown, 0, Lp(x, y));
  edit->SendMsg(uimsg::kLButtonUp, 0, Lp(x, y));
  // Down, up, double-click, up follows a real double click; the double-click selects the word
  // under the pointer.
  edit->SendMsg(uimsg::kLButtonDblClk, 0, Lp(x, y));
  edit->SendMsg(uimsg::kLButtonUp, 0, Lp(x, y));
  EXPECT_EQ(edit->Engine().SelectedTextUtf8(), "two");
}

TEST_F(EditCtrlTest, DragOutside_AutoScrollTimer_ExtendsAndScrolls) {
  std::string longText(200, 'w');
  edit->SetAttribute("txt", longText);
  edit->SendMsg(uimsg::kLButtonDown, 0, Lp(12, 25));
  // x 260 is beyond the box's right edge at 210, so the drag starts an auto-scroll timer; each of
  // the ten ticks moves the caret one character.
  edit->SendMsg(uimsg::kMouseMove, 0, Lp(260, 25));
  const uint32_t id = UIControl::ControlTimerId(UIEditCtrl::kAutoScrollTimer, edit->Serial());
  ASSERT_EQ(host->Timers().count(id), 1u);
  const size_t before = edit->Engine().Caret();
  for (int i = 0; i < 10; ++i) host->FireTimer(id);
  EXPECT_EQ(edit->Engine().Caret(), before + 10);
  edit->SendMsg(uimsg::kLButtonUp, 0, Lp(260, 25));
  // Releasing the button stops auto-scroll.
  EXPECT_EQ(host->Timers().count(id), 0u);
  EXPECT_LE(edit->CaretRect().right, 200);  // scrolled along: the caret stays inside
}

TEST_F(EditCtrlTest, Selection_RenderFocusedAndNot_HighlightOnlyWhenFocused) {
  edit->SetAttribute("txt", "selected text");
  Focus(edit);
  edit->SendMsg(editmsg::kSetSel, 0, -1);
  host->RenderAll();
  EXPECT_GT(CountColour(UIRect{10, 10, 210, 40}, 0xFF0078D7), 50);
  host->SetFocusId(0);
  host->RenderAll();
  // Without focus, no pixel of the highlight colour remains.
  EXPECT_EQ(CountColour(UIRect{10, 10, 210, 40}, 0xFF0078D7), 0);
}

// --- Messages -------------------------------------------------------------------------

TEST_F(EditCtrlTest, SetTextGetText_SmallBuffer_WholeCodePoints) {
  edit->SendMsg(uimsg::kSetText, 0, reinterpret_cast<intptr_t>("a中文"));
  // Length counts UTF-8 bytes: 1 for 'a' plus 3 for each CJK character makes 7.
  EXPECT_EQ(edit->SendMsg(editmsg::kGetTextLength, 0, 0), 7);
  char buffer[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  // Six bytes leave room for 5 plus the terminator. "a中" takes 4 and the next character's 3 would
  // not fit, so 4 is returned and no code point is split.
  EXPECT_EQ(edit->SendMsg(editmsg::kGetText, sizeof buffer, reinterpret_cast<intptr_t>(buffer)), 4);
  EXPECT_STREQ(buffer, "a中");
  EXPECT_EQ(edit->Text(), "a中文");  // the control's own text follows
}

TEST_F(EditCtrlTest, SetText_InvalidUtf8_Sanitised) {
  // \xc3 followed by '(' is a broken sequence, and \xff is never valid UTF-8. Each becomes U+FFFD
  // (EF BF BD), while the '(' is kept.
  edit->SendMsg(uimsg::kSetText, 0, reinterpret_cast<intptr_t>("ab\xc3\x28\xff"));
  EXPECT_EQ(edit->EditText(), "ab\xEF\xBF\xBD(\xEF\xBF\xBD");
  // A null text pointer clears the text.
  edit->SendMsg(uimsg::kSetText, 0, 0);
  EXPECT_EQ(edit->EditText(), "");
}

TEST_F(EditCtrlTest, SetSelGetSel_Messages_RoundTrip) {
  edit->SetAttribute("txt", "0123456789");
  edit->SendMsg(editmsg::kSetSel, 3, 7);
  uint32_t start = 0, end = 0;
  // kGetSel fills both out parameters and also returns end in the high 16 bits and start in the
  // low 16.
  const intptr_t packed = edit->SendMsg(editmsg::kGetSel, reinterpret_cast<uintptr_t>(&start),
                                        reinterpret_cast<intptr_t>(&end));
  EXPECT_EQ(start, 3u);
  EXPECT_EQ(end, 7u);
  EXPECT_EQ(packed, (7 << 16) | 3);
  // Replacing "3456" (3 to 7) with "-" gives 012-789, and the replacement can be undone.
  edit->SendMsg(editmsg::kReplaceSel, 1, reinterpret_cast<intptr_t>("-"));
  EXPECT_EQ(edit->EditText(), "012-789");
  EXPECT_EQ(edit->SendMsg(editmsg::kCanUndo, 0, 0), 1);
  edit->SendMsg(editmsg::kUndo, 0, 0);
  EXPECT_EQ(edit->EditText(), "0123456789");
}

TEST_F(EditCtrlTest, LimitText_TypePast_MaxTextNotify) {
  Focus(edit);
  edit->SendMsg(editmsg::kLimitText, 3, 0);
  EXPECT_EQ(edit->SendMsg(editmsg::kGetLimitText, 0, 0), 3);
  // With a limit of 3 the fourth char is refused, and that refusal raises a single en::kMaxText
  // note.
  Type(edit, U"abcd");
  EXPECT_EQ(edit->EditText(), "abc");
  EXPECT_EQ(Notes(en::kMaxText), 1);
}

TEST_F(EditCtrlTest, ReadOnlyMessage_Type_Refused) {
  Focus(edit);
  EXPECT_EQ(edit->SendMsg(editmsg::kSetReadOnly, 1, 0), 1);
  Type(edit, U"a");
  EXPECT_EQ(edit->EditText(), "");
  edit->SendMsg(editmsg::kSetReadOnly, 0, 0);
  Type(edit, U"a");
  EXPECT_EQ(edit->EditText(), "a");
}

TEST_F(EditCtrlTest, Multiline_LineMessages_DisplayLines) {
  edit->SetAttribute("editstyle", "ES_MULTILINE|ES_AUTOHSCROLL");
  edit->SetAttribute("txt", "one\ntwo\nthree");
  EXPECT_EQ(edit->SendMsg(editmsg::kGetLineCount, 0, 0), 3);
  EXPECT_EQ(edit->SendMsg(editmsg::kLineIndex, 2, 0), 8);
  EXPECT_EQ(edit->SendMsg(editmsg::kLineIndex, 3, 0), -1);
  EXPECT_EQ(edit->SendMsg(editmsg::kLineFromChar, 5, 0), 1);
  EXPECT_EQ(edit->SendMsg(editmsg::kLineLength, 9, 0), 5);
  char line[16] = {};
  const uint16_t size = sizeof line;
  // kGetLine reads the buffer's capacity from its first two bytes, and it returns the number of
  // bytes copied.
  std::memcpy(line, &size, sizeof size);
  EXPECT_EQ(edit->SendMsg(editmsg::kGetLine, 1, reinterpret_cast<intptr_t>(line)), 3);
  EXPECT_EQ(std::string(line, 3), "two");
}

TEST_F(EditCtrlTest, MultilineWrap_LongText_WrapsIntoLines) {
  edit->SetAttribute("editstyle", "ES_MULTILINE|ES_WANTRETURN");
  // 121 characters cannot fit 200 pixels, so wrapping makes at least two display lines.
  edit->SetAttribute("txt", std::string(60, 'a') + " " + std::string(60, 'b'));
  EXPECT_GE(edit->SendMsg(editmsg::kGetLineCount, 0, 0), 2);
}

TEST_F(EditCtrlTest, Wheel_MultilineScrolled_VScrollNotify) {
  edit->SetAttribute("editstyle", "ES_MULTILINE|ES_AUTOVSCROLL");
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
  edit->SetAttribute("txt", text);
  // The wheel delta goes in the high 16 bits of wparam. -120 moves the first visible line past 0
  // and raises one en::kVScroll note.
  const intptr_t r = edit->SendMsg(uimsg::kMouseWheel,
                                   static_cast<uintptr_t>(static_cast<uint16_t>(-120)) << 16, 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Notes(en::kVScroll), 1);
  EXPECT_GT(edit->SendMsg(editmsg::kGetFirstVisibleLine, 0, 0), 0);
}

// --- Commands for the context menu ----------------------------------------------------------

TEST_F(EditCtrlTest, ContextCommands_Operations_ActAsMenuItems) {
  Focus(edit);
  edit->SetAttribute("txt", "menu text");
  // Nothing is selected yet, so copy is unavailable. After SelectAll: cut and copy work, deleting
  // empties the text, and pasting from board then undoing brings the empty text back.
  EXPECT_FALSE(edit->CanCopy());
  edit->SelectAll();
  EXPECT_TRUE(edit->CanCut());
  EXPECT_TRUE(edit->Copy());
  EXPECT_TRUE(edit->DeleteSelection());
  EXPECT_EQ(edit->EditText(), "");
  EXPECT_TRUE(edit->CanPaste());
  EXPECT_TRUE(edit->Paste());
  EXPECT_TRUE(edit->CanUndo());
  EXPECT_TRUE(edit->Undo());
  EXPECT_EQ(edit->EditText(), "");
}

// --- Documents and robustness ----------------------------------------------------------------

TEST_F(EditCtrlTest, Factory_AllThreeNames_MakeEditControls) {
  RegisterBuiltinFactories();
  // All three names build the same focusable class.
  for (const char* name : {"UIEditCtrl", "UIEdit", "UINativeEdit"}) {
    UIControl* c = FactoryRegistry::Instance().Create(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_STREQ(c->ClassName(), "UIEditCtrl");
    EXPECT_TRUE(c->IsFocusable());
    c->Release();
  }
}

TEST_F(EditCtrlTest, HugePasteNoLimit_PasteAndRender_Bounded) {
  edit->SetAttribute("editstyle", "ES_MULTILINE|ES_WANTRETURN|ES_AUTOVSCROLL");
  // Even with kLimitText 0, the paste stops at EditEngine::kMaxLimit, the view still draws, and
  // Backspace removes one character.
  edit->SendMsg(editmsg::kLimitText, 0, 0);
  Focus(edit);
  std::string big;
  big.reserve(10u << 20);
  while (big.size() < (10u << 20)) big += "十兆字节的粘贴测试 paste test\xff\n";
  ASSERT_TRUE(board.SetText(big));
  Chord(edit, vk::kControl, 'V');
  EXPECT_EQ(edit->Engine().Length(), EditEngine::kMaxLimit);
  host->RenderAll();
  EXPECT_GT(CountInk(UIRect{10, 10, 210, 40}), 20);
  KeyDown(edit, vk::kBack);
  EXPECT_EQ(edit->Engine().Length(), EditEngine::kMaxLimit - 1);
}

}  // namespace
}  // namespace vr
