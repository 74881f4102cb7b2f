// Host windows on the headless window system: creation from documents,
// input routing, focus, timers, modal loops, tasks, placement and painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/CaseName.h"
#include "ui/core/ControlRegistry.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/core/WindowMessages.h"
#include "ui/host/ThreadTask.h"
#include "ui/host/UIHostWnd.h"
#include "ui/host/WindowPlacement.h"
#include "ui/resources/ResLoaderMgr.h"
#include "ui/resources/ResPack.h"

namespace vr {
namespace {

using std::chrono::milliseconds;

// A control that records the messages it receives. Optionally focusable,
// capturing on a left press, and raising "click" on a left release.
class Probe : public UIControl {
 public:
  // `focusable` decides what IsFocusable reports, so Tab and RequestFocus can stop here.
  // `captures` makes a left press take the host's capture for this control's serial.
  explicit Probe(bool focusable = false, bool captures = false)
      : focusable_(focusable), captures_(captures) {}
  const char* ClassName() const override { return "Probe"; }
  bool IsFocusable() const override { return focusable_; }
  // Every message is recorded before UIControl handles it, so base behaviour such as hover state
  // and focus still runs. The release drops capture only if this control holds it. "click" fires
  // on every left release, wherever the press began.
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override {
    messages.push_back(msg);
    if (msg == uimsg::kTimer) timerIndexes.push_back(static_cast<int>(wparam));
    if (msg == uimsg::kLButtonDown && captures_ && Host()) Host()->SetCaptureId(Serial());
    if (msg == uimsg::kLButtonUp) {
      if (Host() && Host()->GetCaptureId() == Serial()) Host()->ReleaseCaptureId();
      FireEvent("click");
    }
    return UIControl::HandleMessage(msg, wparam, lparam, result);
  }
  // Counts all recorded occurrences of `msg`, for example two kChar after typing two characters.
  int Count(uint32_t msg) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), msg));
  }

  // In arrival order. Public so that tests read them directly; timerIndexes keeps each kTimer's
  // wparam, which is the control-timer index (3 in the timer test).
  std::vector<uint32_t> messages;
  std::vector<int> timerIndexes;

 private:
  bool focusable_;
  bool captures_;
};

// A page that keeps its children's events for itself, noting their ids in
// `seen` (owned by the test: the page goes with its window).
class Page : public UIControl {
 public:
  // Child events go to OnChildEvent here. Returning true consumes them, which is why a "btnok"
  // inside this page does not end a modal loop.
  explicit Page(std::vector<std::string>* seen) : seen_(seen) { SetReceivesChildEvents(true); }
  bool OnChildEvent(const UIEvent& e) override {
    seen_->push_back(e.id);
    return true;
  }

 private:
  // Not owned; the vector must outlive the page, which lives as long as its window.
  std::vector<std::string>* seen_;
};

// A window that records what its root control receives.
class TestWnd : public UIHostWnd {
 public:
  using UIHostWnd::UIHostWnd;
  // Records what reaches the window's own root control. The caption-drag tests use RootCount to
  // tell whether a press went to the root or was turned into a window move.
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override {
    rootMessages.push_back(msg);
    return UIHostWnd::HandleMessage(msg, wparam, lparam, result);
  }
  int RootCount(uint32_t msg) const {
    return static_cast<int>(std::count(rootMessages.begin(), rootMessages.end(), msg));
  }
  std::vector<uint32_t> rootMessages;
};

// The parent takes the child before "pos" is set, and "id" is set only when non-empty, so controls
// added without an id keep none. The child is returned with its own type for the test to keep.
template <typename T>
T* Add(UIControl* parent, T* child, const std::string& pos, const std::string& id = "") {
  parent->AddChild(child);
  child->SetAttribute("pos", pos);
  if (!id.empty()) child->SetAttribute("id", id);
  return child;
}

class HostWindowTest : public ::testing::Test {
 protected:
  // Default options give the headless system its default monitors; PlacementTest passes one fixed
  // monitor instead.
  explicit HostWindowTest(HeadlessOptions options = {}) : sys_(std::move(options)) {}

  // An empty `doc` means no document. A failed CreateNative is only reported (EXPECT, not ASSERT),
  // so the test goes on with a window whose Native() may be null.
  UIRefPtr<TestWnd> MakeWindow(WinRect bounds, const std::string& doc = "") {
    UIRefPtr<TestWnd> w(new TestWnd(sys_, doc));
    WindowParams params;
    params.bounds = bounds;
    EXPECT_TRUE(w->CreateNative(params));
    return w;
  }
  // Running until idle lets showing, activation and the first paint finish before the test injects
  // input.
  void ShowAndSettle(TestWnd* w) {
    w->ShowHost(true);
    sys_.RunUntilIdle();
  }
  // Turns window-relative points into screen points from the current native bounds; a window at
  // 100,100 and the point 150,100 give 250,200.
  WinPoint Screen(TestWnd* w, int x, int y) {
    const WinRect b = w->Native()->Bounds();
    return WinPoint{b.left + x, b.top + y};
  }
  // The headless-side window, found by native id, exposes what the host cannot: layer, blur,
  // present count and last presented rectangle.
  HeadlessWindow* Headless(TestWnd* w) { return sys_.Find(w->Native()->Id()); }

  // sys_ is declared before tasks_, so it is built first and tasks_ can bind to its loop. With
  // this TaskWindow present PostTask succeeds; the fixture-free ThreadTaskNoWindow test shows both
  // calls failing without it.
  HeadlessWindowSystem sys_;
  TaskWindow tasks_{sys_.Loop()};
};

// --- Creation ---------------------------------------------------------------------

TEST_F(HostWindowTest, Document_CreateNative_WindowTakesDocumentRootSize) {
  // Lets the document's UIWnd and UIControl tags be turned into controls.
  RegisterBuiltinFactories();
  const std::string doc =
      R"(<UIWnd width="320" height="240"><UIControl id="inner" pos="10,10,50,20"/></UIWnd>)";
  // An in-memory pack holding the document under the same backslash path that MakeWindow is given.
  ResLoaderMgr loader(
      respack::Write({{"xml\\dlg.xml", std::vector<uint8_t>(doc.begin(), doc.end())}}));
  SetResLoader(&loader);
  {
    // The inner scope releases the window before the loader is unhooked and then destroyed at the
    // end of the test.
    auto w = MakeWindow(WinRect::FromXYWH(40, 50, 100, 100), "xml\\dlg.xml");
    // The document's root size (320 x 240) replaces the requested 100 x 100, while the requested
    // position 40,50 is kept.
    EXPECT_EQ(w->Native()->Bounds(), WinRect::FromXYWH(40, 50, 320, 240));
    EXPECT_EQ(w->Rect(), (UIRect{0, 0, 320, 240}));
    // ASSERT so that the next line never dereferences a null child.
    ASSERT_NE(w->GetRelative(UIControl::kFirstChild), nullptr);
    EXPECT_EQ(w->GetRelative(UIControl::kFirstChild)->Rect(), (UIRect{0, 0, 320, 240}));
    EXPECT_NE(w->FindById("inner"), nullptr);
    EXPECT_EQ(w->RootCount(uimsg::kNull), 1);  // every control gets the null message after creation
  }
  SetResLoader(nullptr);
}

TEST_F(HostWindowTest, MissingDocument_CreateNative_KeepsGivenSizeWithRootOnly) {
  // With no loader at all, the document cannot load: the requested 120 x 90 stays and the root has
  // no children.
  SetResLoader(nullptr);
  auto w = MakeWindow(WinRect::FromXYWH(0, 0, 120, 90), "xml\\absent.xml");
  EXPECT_EQ(w->Native()->Bounds(), WinRect::FromXYWH(0, 0, 120, 90));
  EXPECT_TRUE(w->Children().empty());
}

TEST_F(HostWindowTest, CloseRequest_Destroy_TearsTreeDownAndLeavesNoNativeWindow) {
  auto w = MakeWindow(WinRect::FromXYWH(0, 0, 120, 90));
  auto* probe = Add(w.get(), new Probe(), "0,0,10,10");
  // The serial is taken before closing because the probe is deleted with the tree. The registry
  // look-up then proves it is gone without touching the freed pointer.
  const int serial = probe->Serial();
  ShowAndSettle(w.get());
  // Checked right after the call with no RunUntilIdle, so closing takes effect within
  // SendWindowMessage.
  w->SendWindowMessage(wndmsg::kClose);
  EXPECT_EQ(w->Native(), nullptr);
  EXPECT_EQ(ControlRegistry::Instance().Find(serial), nullptr);
  EXPECT_EQ(w->GetHWND(), 0u);
}

// --- Caption drag ------------------------------------------------------------------------

TEST_F(HostWindowTest, PressWhereOnlyRootAnswers_Drag_MovesWindowInsteadOfReachingRoot) {
  // The press at 150,100 lies outside the probe (10..60 by 10..40), so only the root answers it.
  // Moving by 30,20 moves the window from 100,100 to 130,120.
  auto w = MakeWindow(WinRect::FromXYWH(100, 100, 200, 150));
  Add(w.get(), new Probe(), "10,10,50,30");
  ShowAndSettle(w.get());
  sys_.MoveMouse(Screen(w.get(), 150, 100));
  sys_.PressButton(MouseButton::kLeft);
  // Written out in screen terms: the press point 250,200 plus 30,20.
  sys_.MoveMouse(WinPoint{100 + 150 + 30, 100 + 100 + 20});
  sys_.ReleaseButton(MouseButton::kLeft);
  sys_.RunUntilIdle();
  EXPECT_EQ(w->Native()->Bounds(), WinRect::FromXYWH(130, 120, 200, 150));
  // The press became the drag and never reached the root, and the drag's capture is released at
  // the end.
  EXPECT_EQ(w->RootCount(uimsg::kLButtonDown), 0);
  EXPECT_FALSE(w->Native()->HasCapture());
}

TEST_F(HostWindowTest, CaptionDragOff_PressWhereOnlyRootAnswers_ReachesRoot) {
  auto w = MakeWindow(WinRect::FromXYWH(100, 100, 200, 150));
  Add(w.get(), new Probe(), "10,10,50,30");
  // Set before showing. The same gesture then reaches the root once and leaves the window where it
  // was.
  w->SetCaptionDrag(false);
  ShowAndSettle(w.get());
  sys_.MoveMouse(Screen(w.get(), 150, 100));
  sys_.PressButton(MouseButton::kLeft);
  sys_.MoveMouse(WinPoint{100 + 150 + 30, 100 + 100 + 20});
  sys_.ReleaseButton(MouseButton::kLeft);
  sys_.RunUntilIdle();
  EXPECT_EQ(w->Native()->Bounds(), WinRect::FromXYWH(100, 100, 200, 150));
  EXPECT_EQ(w->RootCount(uimsg::kLButtonDown), 1);
}

TEST_F(HostWindowTest, PressOnControl_CaptionDragOn_ReachesControlAndWindowStays) {
  auto w = MakeWindow(WinRect::FromXYWH(100, 100, 200, 150));
  auto* probe = Add(w.get(), new Probe(), "10,10,50,30");
  ShowAndSettle(w.get());
  // Window point 20,20 is inside the probe, so caption drag does not apply and the probe gets both
  // the press and the release.
  sys_.Click(Screen(w.get(), 20, 20));
  sys_.RunUntilIdle();
  EXPECT_EQ(probe->Count(uimsg::kLButtonDown), 1);
  EXPECT_EQ(probe->Count(uimsg::kLButtonUp), 1);
  EXPECT_EQ(w->Native()->Bounds(), WinRect::FromXYWH(100, 100, 200, 150));
}

// --- Pressed button and deactivation ---------------------------------------------------------

class PressOutDeactivate : public HostWindowTest, public ::testing::WithParamInterface<bool> {};

// The parameter decides whether the probe takes capture on the press. Either way, deactivating
// while the button is held outside must hand the probe its missing button-up and leave no capture
// id.
TEST_P(PressOutDeactivate, PressMoveOutDeactivate_Deactivation_ButtonGetsItsButtonUp) {
  auto w = MakeWindow(WinRect::FromXYWH(100, 100, 200, 150));
  auto* button = Add(w.get(), new Probe(false, /*captures=*/GetParam()), "10,10,50,30");
  ShowAndSettle(w.get());
  sys_.MoveMouse(Screen(w.get(), 20, 20));
  sys_.PressButton(MouseButton::kLeft);
  // The ASSERTs below confirm that leaving the window alone produced no release.
  sys_.MoveMouse(WinPoint{900, 700});  // far outside the window
  sys_.RunUntilIdle();
  ASSERT_EQ(button->Count(uimsg::kLButtonDown), 1);
  ASSERT_EQ(button->Count(uimsg::kLButtonUp), 0);
  sys_.ActivateOtherApplication();
  sys_.RunUntilIdle();
  EXPECT_EQ(button->Count(uimsg::kLButtonUp), 1);
  EXPECT_EQ(w->GetCaptureId(), 0);
}

// Names the two instances "capturing" and "not_capturing" instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutCapture, PressOutDeactivate, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "capturing" : "not_capturing");
                         });

// --- Hover and leave -------------------------------------------------------------------------

TEST_F(HostWindowTest, PointerOverControlThenOut_MouseMoves_HoverThenLeave) {
  auto w = MakeWindow(WinRect::FromXYWH(100, 100, 200, 150));
  auto* probe = Add(w.get(), new Probe(), "10,10,50,30");
  ShowAndSettle(w.get());
  sys_.MoveMouse(Screen(w.get(), 20, 20));
  sys_.RunUntilIdle();
  // The hover id is the serial of the control under the pointer; it becomes 0 once the pointer
  // leaves the window.
  EXPECT_EQ(w->GetHoverId(), probe->Serial());
  EXPECT_TRUE(probe->State() & UIControl::kStateHover);
  sys_.MoveMouse(WinPoint{900, 700});
  sys_.RunUntilIdle();
  EXPECT_EQ(probe->Count(uimsg::kMouseLeave), 1);
  EXPECT_FALSE(probe->State() & UIControl::kStateHover);
  EXPECT_EQ(w->GetHoverId(), 0);
}

TEST_F(HostWindowTest, TrackedParent_PointerMovesToChild_KeepsHoverUntilLeavingBoth) {
  auto w = MakeWindow(WinRect::FromXYWH(0, 0, 200, 150));
  auto* panel = Add(w.get(), new Probe(), "10,10,100,100");
  // With "track" set, moving from the panel onto its child keeps the panel's hover state and sends
  // it no leave.
  panel->SetAttribute("track", "1");
  auto* inner = Add(panel, new Probe(), "10,10,20,20");
  ShowAndSettle(w.get());
  sys_.MoveMouse(WinPoint{15, 15});
  sys_.MoveMouse(WinPoint{25, 25});  // onto the child
  sys_.RunUntilIdle();
  EXPECT_EQ(w->GetHoverId(), inner->Serial());
  EXPECT_TRUE(panel->State() & UIControl::kStateHover);
  EXPECT_EQ(panel->Count(uimsg::kMouseLeave), 0);
  // 150,140 is outside the panel's 10..110 square but inside the 200 x 150 window, so the single
  // leave comes from leaving the panel, not the window.
  sys_.MoveMouse(WinPoint{150, 140});  // out of both, still in the window
  sys_.RunUntilIdle();
  EXPECT_EQ(panel->Count(uimsg::kMouseLeave), 1);
  EXPECT_FALSE(panel->State() & UIControl::kStateHover);
}

TEST_F(HostWindowTest, WheelOverControl_Wheel_ReachesControlUnderPointer) {
  auto w = MakeWindow(WinRect::FromXYWH(100, 100, 200, 150));
  auto* probe = Add(w.get(), new Probe(), "10,10,50,30");
  ShowAndSettle(w.get());
  sys_.MoveMouse(Screen(w.get(), 20, 20));
  // Nothing has focus here, so the wheel can only reach the probe by pointer position.
  sys_.Wheel(120);
  sys_.RunUntilIdle();
  EXPECT_EQ(probe->Count(uimsg::kMouseWheel), 1);
}

// --- Focus -----------------------------------------------------------------------------------

TEST_F(HostWindowTest, FocusedControlHidden_Tab_ClearsFocusAndRestartsFromStart) {
  auto w = MakeWindow(WinRect::FromXYWH(0, 0, 200, 150));
  auto* a = Add(w.get(), new Probe(true), "0,0,10,10");
  auto* b = Add(w.get(), new Probe(true), "20,0,10,10");
  auto* c = Add(w.get(), new Probe(true), "40,0,10,10");
  ShowAndSettle(w.get());
  b->RequestFocus();
  ASSERT_EQ(w->GetFocusId(), b->Serial());
  // Hiding the focused control clears the focus id to 0 at once, without running the loop.
  b->SetVisible(false, true);
  EXPECT_EQ(w->GetFocusId(), 0);
  // With no focus, Tab starts again from the first focusable control, a.
  sys_.PressKey(vk::kTab);
  sys_.ReleaseKey(vk::kTab);
  sys_.RunUntilIdle();
  EXPECT_EQ(w->GetFocusId(), a->Serial());
  // Only pressed, not released. The next Tab passes over the hidden b to c.
  sys_.PressKey(vk::kTab);
  sys_.RunUntilIdle();
  EXPECT_EQ(w->GetFocusId(), c->Serial());  // the hidden one is skipped
  // Shift is held down, so the following Tab moves backward from c to a.
  sys_.PressKey(vk::kShift);
  sys_.PressKey(vk::kTab);
  sys_.RunUntilIdle();
  EXPECT_EQ(w->GetFocusId(), a->Serial());
  // Once from the first Tab and once from Shift+Tab.
  EXPECT_EQ(a->Count(uimsg::kSetFocus), 2);
}

TEST_F(HostWindowTest, FocusedControl_WindowDeactivatedAndActivated_FocusComesBack) {
  auto w = MakeWindow(WinRect::FromXYWH(0, 0, 200, 150));
  auto* a = Add(w.get(), new Probe(true), "0,0,10,10");
  ShowAndSettle(w.get());
  a->RequestFocus();
  // Deactivation clears the live focus id but Focus().Saved() keeps a's serial. Taking keyboard
  // focus again restores it and records kReasonActivate as the reason.
  sys_.ActivateOtherApplication();
  sys_.RunUntilIdle();
  EXPECT_EQ(w->GetFocusId(), 0);
  EXPECT_EQ(w->Focus().Saved(), a->Serial());
  w->Native()->TakeKeyboardFocus();
  sys_.RunUntilIdle();
  EXPECT_EQ(w->GetFocusId(), a->Serial());
  EXPECT_EQ(w->Focus().LastReason(), UIFocusManager::kReasonActivate);
}

TEST_F(HostWindowTest, KeysAndCharacters_Typing_ReachFocusedControl) {
  auto w = MakeWindow(WinRect::FromXYWH(0, 0, 200, 150));
  auto* a = Add(w.get(), new Probe(true), "0,0,10,10");
  ShowAndSettle(w.get());
  a->RequestFocus();
  sys_.PressKey('A');
  sys_.TypeText("农历");
  sys_.RunUntilIdle();
  // One key press gives one kKeyDown; the two typed characters give one kChar each.
  EXPECT_EQ(a->Count(uimsg::kKeyDown), 1);
  EXPECT_EQ(a->Count(uimsg::kChar), 2);
}

// --- Timers ------------------------------------------------------------------------------------

TEST_F(HostWindowTest, ControlTimer_ClockAdvances_DeliversIndexThenKillsVanished) {
  // Index 3 and 0x42 pack into one id, with 0x83 in the top byte and 0x42 in the low bits.
  EXPECT_EQ(UIControl::ControlTimerId(3, 0x42), 0x83000042u);
  auto w = MakeWindow(WinRect::FromXYWH(0, 0, 200, 150));
  auto* probe = Add(w.get(), new Probe(), "0,0,10,10");
  // A 100 ms timer backed by one host timer. Advancing 250 ms fires it at 100 and 200 ms, each
  // time with index 3.
  probe->SetControlTimer(3, 100);
  EXPECT_EQ(w->HostTimerCount(), 1u);
  sys_.AdvanceClock(milliseconds(250));
  EXPECT_EQ(probe->timerIndexes, (std::vector<int>{3, 3}));
  // A control that goes without killing its timer: the next tick kills it.
  probe->RemoveSelf();
  // The probe left without killing its timer. The tick at 300 ms finds no receiver and drops the
  // host timer, so the count falls to 0.
  sys_.AdvanceClock(milliseconds(100));
  EXPECT_EQ(w->HostTimerCount(), 0u);
}

TEST_F(HostWindowTest, IdleWindow_ClockAdvances_NoTimerAndNoPaint) {
  auto w = MakeWindow(WinRect::FromXYWH(0, 0, 200, 150));
  Add(w.get(), new Probe(), "0,0,10,10");
  ShowAndSettle(w.get());
  const int paints = w->PaintCount();
  // Ten seconds of clock bring no paint, the loop is not nested (depth 0), and no timer is
  // pending.
  sys_.AdvanceClock(milliseconds(10000));
  EXPECT_EQ(w->PaintCount(), paints);
  EXPECT_EQ(sys_.Loop().Depth(), 0);
  EXPECT_FALSE(static_cast<DispatchLoop&>(sys_.Loop()).NextTimerDue().has_value());
}

// --- Modal loops and events ---------------------------------------------------------------------

TEST_F(HostWindowTest, BtnOkClicked_DoModal_EndsWithOne) {
  auto dlg = MakeWindow(WinRect::FromXYWH(100, 100, 200, 150));
  // Window point 20,20 (screen 120,120) falls inside "btnok". Its click ends the modal loop with
  // 1.
  Add(dlg.get(), new Probe(), "10,10,50,30", "btnok");
  // Only a fallback: if the click did not end the loop, the first idle ends it with -5, so the
  // test fails instead of hanging.
  sys_.SetIdleHook([&] {
    dlg->EndModal(-5);  // only reached when the click did not end the loop
    return true;
  });
  dlg->ShowHost(true);
  // Queued before DoModal starts and handled inside its loop.
  sys_.Click(WinPoint{120, 120});
  EXPECT_EQ(dlg->DoModal(nullptr), 1);
  EXPECT_EQ(dlg->Native(), nullptr);  // hidden and destroyed
  sys_.SetIdleHook(nullptr);
}

// The page consumes btnok's click, so the loop keeps running. The first idle clicks, and the next
// idle ends the loop with 7.
TEST_F(HostWindowTest, BtnOkInsideConsumingPage_DoModal_DoesNotEnd) {
  auto dlg = MakeWindow(WinRect::FromXYWH(100, 100, 200, 150));
  std::vector<std::string> seen;
  auto* page = Add(dlg.get(), new Page(&seen), "0,0,200,150");
  Add(page, new Probe(), "10,10,50,30", "btnok");
  bool clicked = false;
  sys_.SetIdleHook([&] {
    if (!clicked) {
      clicked = true;
      sys_.Click(WinPoint{120, 120});
    } else {
      dlg->EndModal(7);
    }
    return true;
  });
  dlg->ShowHost(true);
  EXPECT_EQ(dlg->DoModal(nullptr), 7);
  // The page saw exactly one child event, the one from btnok.
  EXPECT_EQ(seen, std::vector<std::string>{"btnok"});
  sys_.SetIdleHook(nullptr);
}

TEST_F(HostWindowTest, ModalDialog_OwnerClicked_OwnerIgnoresInput) {
  auto owner = MakeWindow(WinRect::FromXYWH(0, 0, 300, 300));
  auto* ownerProbe = Add(owner.get(), new Probe(), "0,0,100,100");
  ShowAndSettle(owner.get());
  auto dlg = MakeWindow(WinRect::FromXYWH(500, 500, 100, 100));
  int step = 0;
  // Step 0 clicks the owner's probe at 10,10 while the dialog is modal; the next idle closes the
  // dialog, which ends DoModal.
  sys_.SetIdleHook([&] {
    if (step++ == 0) {
      sys_.Click(WinPoint{10, 10});
    } else {
      dlg->CloseHost();
    }
    return true;
  });
  dlg->DoModal(owner.get());
  sys_.SetIdleHook(nullptr);
  // The owner's probe never got the press, and once the loop ends the owner takes input again.
  EXPECT_EQ(ownerProbe->Count(uimsg::kLButtonDown), 0);
  EXPECT_TRUE(owner->InputEnabled());
}

TEST_F(HostWindowTest, WorkerSendTask_DuringModalLoop_RunsOnUiThreadAndReturns) {
  auto dlg = MakeWindow(WinRect::FromXYWH(100, 100, 200, 150));
  const std::thread::id ui = std::this_thread::get_id();
  std::mutex m;
  std::condition_variable cv;
  bool go = false;
  // Written on the worker and read on the UI thread after join.
  std::atomic<bool> sent{false};
  std::thread::id ranOn;
  // The hook runs only from inside DoModal's loop. It releases the worker once the UI thread is
  // there, so the task is sent while the modal loop is running.
  sys_.SetIdleHook([&] {
    std::lock_guard<std::mutex> lock(m);
    go = true;  // the UI thread now sits in the modal loop
    cv.notify_all();
    return false;
  });
  std::thread worker([&] {
    {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return go; });
    }
    ThreadTaskTemp task([&] {
      ranOn = std::this_thread::get_id();
      // Runs on the UI thread, as ranOn == ui confirms. Ending the modal from here is what makes
      // DoModal return 9.
      dlg->EndModal(9);
    });
    sent = SendTask(&task);
  });
  dlg->ShowHost(true);
  const int result = dlg->DoModal(nullptr);
  // Joined before `sent` and `ranOn` are read.
  worker.join();
  sys_.SetIdleHook(nullptr);
  EXPECT_EQ(result, 9);
  EXPECT_TRUE(sent);
  EXPECT_EQ(ranOn, ui);
}

TEST_F(HostWindowTest, PostedTask_LoopRuns_RunsAndIsDeleted) {
  int runs = 0;
  // PostTask is handed a heap task and the caller never deletes it; the loop runs it once and
  // frees it.
  std::thread worker([&] { EXPECT_TRUE(PostTask(new ThreadTaskPost([&] { ++runs; }))); });
  worker.join();
  sys_.RunUntilIdle();
  EXPECT_EQ(runs, 1);  // and ASan sees no leak of the task
}

// A plain TEST without the fixture, so there is no TaskWindow. Both PostTask and SendTask return
// false and neither task runs; the heap task given to PostTask must still be freed.
TEST(ThreadTaskNoWindow, PostTask_NoTaskWindow_FailsWithoutLeaking) {
  int runs = 0;
  EXPECT_FALSE(PostTask(new ThreadTaskPost([&] { ++runs; })));
  ThreadTaskTemp temp([&] { ++runs; });
  EXPECT_FALSE(SendTask(&temp));
  EXPECT_EQ(runs, 0);
}

// --- Placement -----------------------------------------------------------------------------------

class PlacementTest : public HostWindowTest {
 protected:
  // One primary monitor of 1280 x 800 whose work area spans 30..770 vertically, 740 px high. These
  // WinRect braces hold left, top, right, bottom.
  PlacementTest()
      : HostWindowTest(HeadlessOptions{
            {MonitorInfo{WinRect{0, 0, 1280, 800}, WinRect{0, 30, 1280, 770}, true}}}) {}
};

struct KeepCase {
  WinRect before;
  WinRect after;
};

class KeepInWorkAreaTest : public PlacementTest, public ::testing::WithParamInterface<KeepCase> {};

// Unlike KeepInside, a window larger than the work area keeps its right and bottom edges on it.
// For 1200,700 200 x 100, the right edge 1400 pulls left to 1080 and the bottom edge 800 pulls top
// to 670.
TEST_P(KeepInWorkAreaTest, Window_KeepInWorkArea_MovesInsideRightBottomWinning) {
  auto w = MakeWindow(GetParam().before);
  w->KeepInWorkArea();
  EXPECT_EQ(w->Native()->Bounds(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepInWorkAreaTest,
    ::testing::Values(
        // Larger than the work area: the right and bottom edges win.
        KeepCase{WinRect::FromXYWH(-50, -40, 1400, 900),
                 WinRect::FromXYWH(1280 - 1400, 770 - 900, 1400, 900)},
        KeepCase{WinRect::FromXYWH(1200, 700, 200, 100), WinRect::FromXYWH(1080, 670, 200, 100)},
        KeepCase{WinRect::FromXYWH(-10, 0, 200, 100), WinRect::FromXYWH(0, 30, 200, 100)},
        KeepCase{WinRect::FromXYWH(300, 300, 200, 100), WinRect::FromXYWH(300, 300, 200, 100)}),
    [](const auto& info) {
      const WinRect& r = info.param.before;
      // Builds names from position and size so each case is identifiable.
      return test::CaseName("at", r.left, r.top, "size", r.Width(), r.Height());
    });

TEST_F(PlacementTest, DraggedPastEdge_KeepFlagSet_EndOfDragPullsBackIn) {
  auto w = MakeWindow(WinRect::FromXYWH(1000, 600, 200, 100));
  w->SetKeepInWorkArea(true);
  ShowAndSettle(w.get());
  // The press at 1100,650 is on the empty root inside the window, so it drags. Moving by 150,130
  // would put the window at 1150,730. With the keep flag, the end of the drag pulls it back to
  // 1080,670.
  sys_.MoveMouse(WinPoint{1100, 650});
  sys_.PressButton(MouseButton::kLeft);
  sys_.MoveMouse(WinPoint{1250, 780});
  sys_.ReleaseButton(MouseButton::kLeft);
  sys_.RunUntilIdle();
  EXPECT_EQ(w->Native()->Bounds(), WinRect::FromXYWH(1080, 670, 200, 100));
}

struct CenterCase {
  // When false, `owner` is ignored and the dialog centres on the work area.
  bool withOwner;
  WinRect owner;
  WinRect expected;
};

class CenterWindowTest : public PlacementTest, public ::testing::WithParamInterface<CenterCase> {};

TEST_P(CenterWindowTest, Dialog_CenterWindow_CentresOverOwnerOrWorkArea) {
  UIRefPtr<TestWnd> owner;
  auto dlg = MakeWindow(WinRect::FromXYWH(0, 0, 200, 100));
  if (GetParam().withOwner) {
    owner = MakeWindow(GetParam().owner);
    // Shown because a hidden owner is passed over (see HiddenOwner below).
    ShowAndSettle(owner.get());
    dlg->SetOwner(owner.get());
  }
  // With nullptr, the owner set through SetOwner is used if there is one.
  dlg->CenterWindow(nullptr);
  EXPECT_EQ(dlg->Native()->Bounds(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CenterWindowTest,
    ::testing::Values(CenterCase{true, WinRect::FromXYWH(100, 100, 400, 300),
                                 WinRect::FromXYWH(200, 200, 200, 100)},
                      // An owner at the right edge: the dialog is pushed back into the work area.
                      CenterCase{true, WinRect::FromXYWH(1100, 100, 400, 300),
                                 WinRect::FromXYWH(1080, 200, 200, 100)},
                      CenterCase{false, WinRect{},
                                 WinRect::FromXYWH(540, 30 + (740 - 100) / 2, 200, 100)}),
    [](const auto& info) {
      const WinRect& r = info.param.owner;
      return info.param.withOwner ? test::CaseName("owner_at", r.left, r.top)
                                  : std::string("no_owner");
    });

TEST_F(PlacementTest, HiddenOwner_CenterWindow_UsesWorkArea) {
  auto owner = MakeWindow(WinRect::FromXYWH(100, 100, 400, 300));
  auto dlg = MakeWindow(WinRect::FromXYWH(0, 0, 200, 100));
  // The owner was never shown, so it is passed over and the work-area centre 540,350 is used.
  dlg->CenterWindow(owner.get());
  EXPECT_EQ(dlg->Native()->Bounds(), WinRect::FromXYWH(540, 350, 200, 100));
}

// The placement rules every dialog and pop-up goes through, on a 1280 x 800
// screen whose work area leaves 30 px at the top and the bottom.
TEST(WindowPlacement, Rectangles_KeepInside_RightBottomThenLeftTop) {
  // Right and bottom are pulled in first, then left and top, so top-left wins. For -50,-40 1400 x
  // 900: the right edge 1350 gives left -120 and the bottom 860 gives top -130; left and top then
  // clamp to 0 and 30.
  const WinRect work{0, 30, 1280, 770};
  const struct {
    WinRect window;
    WinRect expected;
  } cases[] = {
      {WinRect::FromXYWH(300, 300, 200, 100), WinRect::FromXYWH(300, 300, 200, 100)},
      {WinRect::FromXYWH(1200, 700, 200, 100), WinRect::FromXYWH(1080, 670, 200, 100)},
      {WinRect::FromXYWH(-10, 0, 200, 100), WinRect::FromXYWH(0, 30, 200, 100)},
      // Larger than the work area: its top-left part (title, close) stays on it.
      {WinRect::FromXYWH(-50, -40, 1400, 900), WinRect::FromXYWH(0, 30, 1400, 900)},
  };
  for (const auto& c : cases) EXPECT_EQ(KeepInside(c.window, work), c.expected);
  const WinRect far = WinRect::FromXYWH(5000, -900, 10, 10);
  EXPECT_EQ(KeepInside(far, WinRect{}), far);  // no monitor known: left alone
}

TEST(WindowPlacement, Owners_BesideRect_LeftElseRightInsideTheWorkArea) {
  const WinRect work{0, 30, 1280, 770};
  const struct {
    WinRect owner;
    WinRect expected;
  } cases[] = {
      {WinRect::FromXYWH(600, 100, 647, 552), WinRect::FromXYWH(300, 101, 300, 552)},
      {WinRect::FromXYWH(0, 100, 647, 552), WinRect::FromXYWH(647, 101, 300, 552)},
      // Low on the screen: lifted so that its bottom is on it.
      {WinRect::FromXYWH(600, 500, 647, 552), WinRect::FromXYWH(300, 218, 300, 552)},
      // Wide owner, no room on either side: overlapping it, inside the screen.
      {WinRect::FromXYWH(200, 100, 1000, 552), WinRect::FromXYWH(980, 101, 300, 552)},
  };
  // With these arguments the result touches the owner's side and sits 1 px below its top. An owner
  // at 600 gives left 300; an owner at 0 has no room on the left, so the result goes to its right
  // at 647. A top of 501 would put the bottom at 1053, so it is lifted to 770 - 552 = 218. The
  // 1000-wide owner leaves 200 px on the left and 80 on the right, so the result is placed at 1280
  // - 300 = 980.
  for (const auto& c : cases) EXPECT_EQ(BesideRect(c.owner, 0, 1, 300, 552, work), c.expected);
}

TEST(WindowPlacement, Fields_DropDownRect_BelowElseAboveInsideTheWorkArea) {
  const WinRect work{0, 30, 1280, 770};
  const struct {
    WinRect field;
    int left;
    WinRect expected;
  } cases[] = {
      {WinRect::FromXYWH(100, 100, 120, 30), 100, WinRect::FromXYWH(100, 130, 280, 400)},
      // Near the bottom: above the field.
      {WinRect::FromXYWH(100, 700, 120, 30), 100, WinRect::FromXYWH(100, 300, 280, 400)},
      // Room enough neither below nor above: the larger side, then lifted.
      {WinRect::FromXYWH(100, 380, 120, 30), 100, WinRect::FromXYWH(100, 370, 280, 400)},
      {WinRect::FromXYWH(100, 420, 120, 30), 100, WinRect::FromXYWH(100, 30, 280, 400)},
      // At the right edge: moved left.
      {WinRect::FromXYWH(1200, 100, 80, 30), 1200, WinRect::FromXYWH(1000, 130, 280, 400)},
  };
  // Near the bottom, 730 + 400 overflows, so it goes above at 700 - 400 = 300. At 380, below
  // offers 360 px and above 350, so below wins and is lifted to 770 - 400 = 370. At 420, above
  // offers 390 px against 320 below, so the top is 20, clamped to 30. The field's top is streamed
  // so a failure names the case.
  for (const auto& c : cases)
    EXPECT_EQ(DropDownRect(c.field, c.left, 280, 400, work), c.expected) << c.field.top;
}

TEST_F(PlacementTest, Window_BringToFrontAndBlur_RaisesKeepsLayerAndAsksForBlur) {
  auto a = MakeWindow(WinRect::FromXYWH(0, 100, 100, 100));
  auto b = MakeWindow(WinRect::FromXYWH(50, 100, 100, 100));
  ShowAndSettle(a.get());
  ShowAndSettle(b.get());
  // a overlaps b and is raised past it to the end of the stacking order, the topmost, while its
  // layer stays kNormal.
  a->BringToFront();
  sys_.RunUntilIdle();
  EXPECT_EQ(sys_.StackingOrder().back(), a->Native()->Id());
  EXPECT_EQ(Headless(a.get())->Layer(), WindowLayer::kNormal);
  UIWindowImp::EnableBlurBehind(a->Native(), 0x1000000);
  EXPECT_TRUE(Headless(a.get())->BlurBehind());
}

// --- Painting ------------------------------------------------------------------------------------

TEST_F(HostWindowTest, SmallInvalidRect_Repaint_TouchesOnlyThatRectangle) {
  auto w = MakeWindow(WinRect::FromXYWH(0, 0, 200, 150));
  // A full-window blue background with a small red control on top; after the first show, the
  // screen shows each colour in its place.
  Add(w.get(), new UIControl(), "0,0,200,150")->SetAttribute("back", "clr:clr=#ff336699");
  auto* small = Add(w.get(), new UIControl(), "20,30,10,8");
  small->SetAttribute("back", "clr:clr=#ffff0000");
  ShowAndSettle(w.get());
  HeadlessWindow* hw = Headless(w.get());
  ASSERT_GT(hw->PresentCount(), 0);
  EXPECT_EQ(sys_.ScreenPixel(hw->Id(), 100, 100), 0xff336699u);
  EXPECT_EQ(sys_.ScreenPixel(hw->Id(), 22, 32), 0xffff0000u);
  // Scribble on the back buffer inside and outside the small control.
  cairo_surface_t* back = w->Native()->BackBuffer();
  // Returns a reference into the back buffer's memory: row y starts at y times the stride in
  // bytes, and pixel x is the x-th 32-bit word there, so writes go straight to the surface.
  auto pixel = [&](int x, int y) -> uint32_t& {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(back) +
                                       static_cast<size_t>(y) *
                                           cairo_image_surface_get_stride(back))[x];
  };
  // cairo needs a flush before its image data is touched directly and mark_dirty after it is
  // written.
  cairo_surface_flush(back);
  // Both points are painted green. Only the small control's 20,30 10 x 8 rectangle is repainted
  // and presented, so 22,32 turns red again and 100,100 stays green in the back buffer.
  pixel(100, 100) = 0xff00ff00u;
  pixel(22, 32) = 0xff00ff00u;
  cairo_surface_mark_dirty(back);
  const int presents = hw->PresentCount();
  small->Invalidate(nullptr);
  sys_.RunUntilIdle();
  EXPECT_EQ(hw->PresentCount(), presents + 1);
  EXPECT_EQ(hw->LastPresented(), WinRect::FromXYWH(20, 30, 10, 8));
  cairo_surface_flush(back);
  EXPECT_EQ(pixel(22, 32), 0xffff0000u);    // repainted
  EXPECT_EQ(pixel(100, 100), 0xff00ff00u);  // untouched
  // The screen still shows blue at 100,100 because only the small rectangle was presented.
  EXPECT_EQ(sys_.ScreenPixel(hw->Id(), 100, 100), 0xff336699u);
}

TEST_F(HostWindowTest, ManyInvalidations_OnePass_OnePresentOfTheUnion) {
  auto w = MakeWindow(WinRect::FromXYWH(0, 0, 200, 150));
  auto* a = Add(w.get(), new UIControl(), "10,10,10,10");
  auto* b = Add(w.get(), new UIControl(), "50,60,10,10");
  ShowAndSettle(w.get());
  HeadlessWindow* hw = Headless(w.get());
  const int presents = hw->PresentCount();
  // Three invalidations, one of them repeated, before the loop runs. They merge into one present
  // of the union: x 10..60 and y 10..70.
  a->Invalidate(nullptr);
  b->Invalidate(nullptr);
  a->Invalidate(nullptr);
  sys_.RunUntilIdle();
  EXPECT_EQ(hw->PresentCount(), presents + 1);
  EXPECT_EQ(hw->LastPresented(), (WinRect{10, 10, 60, 70}));
}

}  // namespace
}  // namespace vr
