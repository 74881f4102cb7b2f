// A combo box's drop-down list opened from a dialog, on a real X server under
// a real window manager (Xvfb and openbox, started here): the list must be
// stacked above the dialog it belongs to, which sits on a desktop widget kept
// below other windows, as the settings dialog does. A pop-up menu opened from
// the dialog takes its mnemonic letters. Input goes through XTest.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/ScaledWindowSystem.h"
#include "platform/linux/X11WindowSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIComboListWidget.h"
#include "ui/host/UIHostWnd.h"
#include "ui/menu/MenuLoader.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kWatchdog{10000};

// The child of the root window that holds `window` (its frame when a window
// manager reparented it), or None.
Window TopLevelOf(Display* display, Window window) {
  for (;;) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
    if (children) XFree(children);
    if (parent == root || parent == None) return window;
    window = parent;
  }
}

// Position of `top` among the root's children, bottom first; -1 when absent.
int StackIndex(Display* display, Window top) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return -1;
  int index = -1;
  for (unsigned i = 0; i < count; ++i)
    if (children[i] == top) index = static_cast<int>(i);
  if (children) XFree(children);
  return index;
}

class ComboDropX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    if (!test::OnPath("openbox")) GTEST_SKIP() << "openbox is not installed";
    std::string error;
    server_ = test::XvfbServer::Start(&error);
    ASSERT_NE(server_, nullptr) << error;
    {
      test::EnvGuard display("DISPLAY", server_->DisplayName().c_str());
      ASSERT_TRUE(test::Spawn({"openbox", "--sm-disable"}, &wm_));
    }
    std::unique_ptr<X11WindowSystem> x11 = X11WindowSystem::Open(server_->DisplayName().c_str());
    ASSERT_NE(x11, nullptr);
    x11_ = x11.get();
    // As the program runs: through the scaling layer, here at 100 %.
    sys_ = std::make_unique<ScaledWindowSystem>(std::move(x11), DisplayScale(100));
    probe_ = XOpenDisplay(server_->DisplayName().c_str());
    ASSERT_NE(probe_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return x11_->WindowManagerRunning(); })) << "openbox did not start";
    SetResLoader(&loader_);

    widget_.reset(new UIHostWnd(*sys_, ""));
    WindowParams widget;
    widget.bounds = WinRect::FromXYWH(100, 100, 600, 500);
    widget.title = "widget";
    ASSERT_TRUE(widget_->CreateNative(widget));
    widget_->Native()->SetDesktopWidget(true);
    ShowAndWait(widget_.get());

    dialog_.reset(new UIHostWnd(*sys_, ""));
    WindowParams dialog;
    dialog.bounds = WinRect::FromXYWH(300, 200, 400, 300);
    dialog.title = "dialog";
    dialog.kind = WindowKind::kDialog;
    dialog.owner = widget_->Native()->Id();
    ASSERT_TRUE(dialog_->CreateNative(dialog));
    auto* fill = new UIControl();  // a colour the list cannot have
    dialog_->AddChild(fill);
    fill->SetPos(0, 0, 400, 300);
    fill->SetAttribute("back", "clr:clr=#ffff0000");
    combo_ = new UIComboBox();
    dialog_->AddChild(combo_);
    combo_->SetPos(40, 40, 160, 30);
    for (const char* item : {"one", "two", "three", "four"}) combo_->AddItem(item);
    combo_->SetCurSel(0);
    ShowAndWait(dialog_.get());
  }
  void TearDown() override {
    if (dialog_) dialog_->CloseHost();
    dialog_.reset();
    if (widget_) widget_->CloseHost();
    widget_.reset();
    SetResLoader(nullptr);
    if (probe_) XCloseDisplay(probe_);
  }

  // Openbox drops map requests until it manages windows: map again until the
  // window is on the screen and has the keyboard.
  void ShowAndWait(UIHostWnd* host) {
    host->ShowHost(true);
    ASSERT_TRUE(WaitFor([&] {
      if (host->Native()->IsVisible() && host->Native()->HasKeyboardFocus()) return true;
      host->ShowHost(true);
      host->Native()->TakeKeyboardFocus();
      return false;
    })) << "a window never showed";
  }
  bool WaitFor(const std::function<bool()>& done, milliseconds limit = kWatchdog) {
    return test::RunLoopUntil(sys_->Loop(), done, limit);
  }
  void ClickControl(UIControl* control) {
    UIPoint at;
    control->ScreenOrigin(&at);
    XTestFakeMotionEvent(probe_, -1, at.x + control->Width() / 2, at.y + control->Height() / 2,
                         CurrentTime);
    XTestFakeButtonEvent(probe_, 1, True, CurrentTime);
    XTestFakeButtonEvent(probe_, 1, False, CurrentTime);
    XFlush(probe_);
  }
  bool ListShown() {
    UIComboListWidget* list = combo_->Popup();
    return list && list->Native() && list->Native()->IsVisible();
  }
  // True when the list's window is stacked above the dialog's frame.
  bool ListAboveDialog() {
    XSync(probe_, False);
    const int list = StackIndex(probe_, TopLevelOf(probe_, combo_->Popup()->Native()->Id()));
    const int dialog = StackIndex(probe_, TopLevelOf(probe_, dialog_->Native()->Id()));
    return list >= 0 && dialog >= 0 && list > dialog;
  }

  // The screen, as the root window shows it, at the list's centre, and the
  // list's own pixel there: equal when the list can be seen.
  bool ListOnScreen() {
    XSync(probe_, False);
    const WinRect r = combo_->Popup()->Native()->Bounds();
    XImage* screen = XGetImage(probe_, DefaultRootWindow(probe_), (r.left + r.right) / 2,
                               r.top + 10, 1, 1, AllPlanes, ZPixmap);
    XImage* own = XGetImage(probe_, combo_->Popup()->Native()->Id(), r.Width() / 2, 10, 1, 1,
                            AllPlanes, ZPixmap);
    const unsigned long shown = screen ? XGetPixel(screen, 0, 0) & 0xFFFFFF : 0;
    const bool same = own && shown != 0xFF0000 && shown == (XGetPixel(own, 0, 0) & 0xFFFFFF);
    if (screen) XDestroyImage(screen);
    if (own) XDestroyImage(own);
    return same;
  }

  std::unique_ptr<test::XvfbServer> server_;
  test::ProcessGroup wm_;
  X11WindowSystem* x11_ = nullptr;  // inside sys_
  std::unique_ptr<ScaledWindowSystem> sys_;
  Display* probe_ = nullptr;
  ResLoaderMgr loader_{EmbeddedPack()};
  UIRefPtr<UIHostWnd> widget_;
  UIRefPtr<UIHostWnd> dialog_;
  UIComboBox* combo_ = nullptr;  // owned by the dialog's tree
};

TEST_F(ComboDropX11Test, ListFromDialog_StaysAboveTheDialog) {
  for (int round = 0; round < 2;
       ++round) {  // the first drop creates the window, later ones reuse it
    ClickControl(combo_);
    ASSERT_TRUE(WaitFor([&] { return ListShown(); })) << "the list did not open, round " << round;
    // The window manager restacks a moment after the click; it must not bury the list.
    WaitFor([] { return false; }, milliseconds(400));
    EXPECT_TRUE(ListShown()) << "round " << round;
    EXPECT_TRUE(ListAboveDialog()) << "the list is under its dialog, round " << round;
    EXPECT_TRUE(ListOnScreen()) << "the list cannot be seen, round " << round;
    combo_->CloseUp();
    ASSERT_TRUE(WaitFor([&] { return !ListShown(); }));
  }
}

// The letter key of an item chooses it: S for 设置(&S), sent once the menu
// holds the keyboard; Escape a few seconds later ends a menu that ignored it.
TEST_F(ComboDropX11Test, MenuFromDialog_LetterKey_ChoosesItsItem) {
  const Window dialog = static_cast<Window>(dialog_->Native()->Id());
  bool pressed = false;
  int ticks = 0;
  const auto timer = sys_->Loop().AddTimer(milliseconds(100), [&] {
    ++ticks;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(probe_, &focus, &revert);
    const bool menuFocused = focus != None && focus != PointerRoot && focus != dialog &&
                             TopLevelOf(probe_, focus) != TopLevelOf(probe_, dialog);
    KeySym key = NoSymbol;
    if (!pressed && menuFocused) {
      key = XK_s;
      pressed = true;
      ticks = 0;
    } else if (pressed && ticks > 30) {
      key = XK_Escape;
    }
    if (key == NoSymbol) return;
    const KeyCode code = XKeysymToKeycode(probe_, key);
    XTestFakeKeyEvent(probe_, code, True, CurrentTime);
    XTestFakeKeyEvent(probe_, code, False, CurrentTime);
    XFlush(probe_);
  });
  MenuLoader loader;
  const int chosen = loader.TrackSkinMenu(dialog_.get(), 350, 250, "xml\\gallerymenu.xml");
  sys_->Loop().KillTimer(timer);
  EXPECT_TRUE(pressed) << "the menu never took the keyboard";
  EXPECT_EQ(chosen, 103);
}

}  // namespace
}  // namespace vr
