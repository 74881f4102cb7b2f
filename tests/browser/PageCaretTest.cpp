// The page's caret reaches the window as the input method's spot: a page in
// a window of the headless window system, real Chromium, a field typed into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "TestServer.h"
#include "browser/CefNativeCtrl.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/TempFolder.h"
#include "ui/host/UIHostWnd.h"

namespace vr {
namespace {

class NoOwner : public CefNativeCtrlDel {
 public:
  void OnPageLoadError(CefNativeCtrl*, int, const std::string&) override {}
  void OnPageLoadEnd(int) override { ++loads; }
  void OnBrowserGone(CefNativeCtrl*) override {}
  int loads = 0;
};

TEST(PageCaretTest, FieldTypedInto_WindowsInputSpotIsThePagesCaret) {
  if (FindChromium().empty()) GTEST_SKIP() << "chromium is not installed";
  testing::TestServer web([](const testing::TestRequest&) {
    testing::TestResponse r;
    r.body =
        "<html><body style='margin:0'><input style='position:absolute;left:40px;top:60px;"
        "width:280px;height:50px;font:30px sans-serif;border:0;padding:0'></body></html>";
    r.headers.push_back("Content-Type: text/html");
    return r;
  });
  test::TempFolder folder;
  HeadlessWindowSystem sys;
  UIRefPtr<UIHostWnd> host(new UIHostWnd(sys, ""));
  WindowParams params;
  params.bounds = WinRect::FromXYWH(100, 100, 400, 300);
  ASSERT_TRUE(host->CreateNative(params));
  host->ShowHost(true);
  NoOwner owner;
  auto* ctrl = new CefNativeCtrl(sys.Loop(), &owner);
  host->AddChild(ctrl);
  ctrl->SetPos(20, 30, 360, 240);
  ChromiumOptions options;
  options.userDataDir = folder.Path() + "/web";
  options.extraArgs.push_back("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1");
  ASSERT_TRUE(ctrl->CreateBrowser(360, 240, web.Url("/"), options));
  const auto runUntil = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      if (!sys.RunUntilIdle()) usleep(5000);
    return done();
  };
  ASSERT_TRUE(runUntil([&] { return owner.loads > 0 && !ctrl->ViewBitmap().Empty(); }));
  HeadlessWindow* window = sys.Find(host->Native()->Id());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->TextInputRect().IsEmpty());

  sys.Click({100 + 20 + 100, 100 + 30 + 85});  // into the field
  ASSERT_TRUE(runUntil([&] { return !window->TextInputRect().IsEmpty(); }));
  const WinRect empty = window->TextInputRect();
  // The caret of the empty field: at its left edge (window 20 + 40), its
  // line within the field's 50 px (window 30 + 60).
  EXPECT_NEAR(empty.left, 60, 3);
  EXPECT_GE(empty.top, 90);
  EXPECT_LE(empty.bottom, 140);
  sys.TypeText("中文");
  EXPECT_TRUE(runUntil([&] { return window->TextInputRect().left >= empty.left + 50; }))
      << window->TextInputRect().left;
  // Away from the field the spot is gone.
  sys.Click({100 + 20 + 100, 100 + 30 + 200});
  EXPECT_TRUE(runUntil([&] { return window->TextInputRect().IsEmpty(); }));
  ctrl->CloseBrowser();
  host->CloseHost();
}

}  // namespace
}  // namespace vr
