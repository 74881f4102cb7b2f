/*
 * Tests the online page: how its address is built from the address setting, the theme and the
 * program folder; which of page6's children it shows for a missing Chromium, a failed load or a
 * reload; stopping its browser after time hidden on a fake clock; and the line shown for each load
 * error code. The fixture builds page6 by hand, and Open hands PageOnline a context whose theme
 * and address are read through the fixture's fields. RunUntil pumps the loop while the browser
 * works, and Advance moves the fake clock. Tests that need Chromium skip when none is found.
 */
#include "browser/PageOnline.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "TestServer.h"
#include "platform/CairoPtr.h"
#include "platform/DispatchLoop.h"
#include "platform/headless/FakeLoopTime.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "ui/core/UIControl.h"
#include "ui/core/UIMessages.h"
#include "ui/render/UIGraphics.h"

namespace vr {
namespace {

using testing::TestResponse;
using testing::TestServer;

TEST(OnlineUrlTest, Addresses_ByThemeAndSetting) {
  // With the second argument true, "&type=white" is added; a trailing slash on the address gives
  // the same result as none.
  EXPECT_EQ(OnlineUrl("https://tools.example", false, "/p"), "https://tools.example/?ct=fanyi");
  EXPECT_EQ(OnlineUrl("https://tools.example/", true, "/p"),
            "https://tools.example/?ct=fanyi&type=white");
  // An empty address falls back to the local page under the program folder, taking the same theme
  // parameter.
  EXPECT_EQ(OnlineUrl("", false, "/p"), "file:///p/online/index.html");
  EXPECT_EQ(OnlineUrl("", true, "/p"), "file:///p/online/index.html?type=white");
}

// page6's tree as the layout builds it, with a page on the loop of a fake clock.
class PageOnlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = new UIControl();
    page_->SetAttribute("id", "page6");
    for (const char* id :
         {"pagehead", "cef_ctrl", "idweb_reload", "idweb_missing", "idweb_error"}) {
      UIControl* child = new UIControl();
      child->SetAttribute("id", id);
      // Only the head and the browser control start visible; the reload button, missing notice and
      // error line stay hidden until PageOnline shows them.
      if (std::string(id) != "pagehead" && std::string(id) != "cef_ctrl")
        child->SetVisible(false, false);
      page_->AddChild(child);
    }
    page_->SetPos(0, 0, 320, 280);
  }
  void TearDown() override {
    // The PageOnline, built on page_, goes before the tree it was given is released.
    online_.reset();
    page_->Release();
  }

  void Open(const std::string& chromium) {
    PageOnline::Context context;
    // Both lambdas read the fields when called, so a test that changes dark_ or address_ after
    // Open changes later loads, as at the reload click and the theme change.
    context.darkTheme = [this] { return dark_; };
    context.onlineAddress = [this] { return address_; };
    context.programFolder = folder_.Path();
    context.dataFolder = folder_.Path();
    // Tests that run Chromium pass an empty path after FindChromium has found one; the first test
    // passes a path where nothing exists.
    context.chromium = chromium;
    context.chromiumArgs = {"--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"};
    online_ = std::make_unique<PageOnline>(page_, loop_, std::move(context));
    online_->Layout(320, 280);
  }

  // Dispatches what the browser sends until `done` holds or 20 s pass.
  bool RunUntil(const std::function<bool()>& done) {
    return test::WaitUntil(
        done,
        [this] {
          // When nothing was pending, sleep 5 ms rather than spin while the browser process works.
          if (!loop_.RunUntilIdle()) usleep(5000);
        },
        std::chrono::seconds(20));
  }

  void Advance(std::chrono::minutes by) {
    // The clock jumps, and RunUntilIdle then fires every timer due by the new time.
    time_.Set(time_.Now() + by);
    loop_.RunUntilIdle();
  }

  bool Visible(const char* id) { return page_->FindById(id)->IsVisibleSelf(); }

  test::TempFolder folder_;
  FakeLoopTime time_;
  // Declared after time_, so the clock the loop is given is built first.
  DispatchLoop loop_{nullptr, time_};
  UIControl* page_ = nullptr;
  std::unique_ptr<PageOnline> online_;
  bool dark_ = false;
  std::string address_;
};

TEST_F(PageOnlineTest, NoChromium_FirstVisit_PageSaysSoAndHasNoBrowser) {
  Open(folder_.Path() + "/no-chromium");
  online_->OnShown();
  EXPECT_TRUE(Visible("idweb_missing"));
  EXPECT_EQ(online_->Browser(), nullptr);
}

TEST_F(PageOnlineTest, LeftForTenMinutes_BrowserStops_NextVisitStartsItAgain) {
  if (FindChromium().empty()) GTEST_SKIP() << "chromium is not installed";
  Open("");
  online_->OnShown();
  ASSERT_NE(online_->Browser(), nullptr);
  EXPECT_TRUE(online_->Browser()->HasBrowser());
  online_->OnHidden();
  // Nine minutes hidden keeps the browser; the next minute makes ten and stops it.
  Advance(std::chrono::minutes(9));
  EXPECT_TRUE(online_->Browser()->HasBrowser());
  Advance(std::chrono::minutes(1));
  EXPECT_FALSE(online_->Browser()->HasBrowser());
  online_->OnShown();
  EXPECT_TRUE(online_->Browser()->HasBrowser());
}

TEST_F(PageOnlineTest, UnknownHost_ReloadShown_ClickWithServerBackLoadsAndThemeReloads) {
  if (FindChromium().empty()) GTEST_SKIP() << "chromium is not installed";
  TestServer server([](const testing::TestRequest&) {
    TestResponse response;
    response.body = "<html><body style='margin:0;background:#20a060'></body></html>";
    response.headers.push_back("Content-Type: text/html");
    return response;
  });
  address_ = "http://vendor.example";
  Open("");
  online_->OnShown();
  ASSERT_TRUE(RunUntil([&] { return Visible("idweb_reload"); }));
  EXPECT_FALSE(online_->Browser()->IsVisibleSelf());
  EXPECT_TRUE(Visible("idweb_error"));
  EXPECT_EQ(page_->FindById("idweb_error")->Text(), "网络不通，页面没有打开");

  address_ = server.Url("");
  // The click reads address_ anew, now the live server, and must report the button as handled.
  ASSERT_TRUE(online_->OnClick("idweb_reload"));
  EXPECT_FALSE(Visible("idweb_reload"));
  EXPECT_FALSE(Visible("idweb_error"));
  EXPECT_TRUE(online_->Browser()->IsVisibleSelf());
  const auto green = [&] {
    const BrowserFrame frame = online_->Browser()->ViewBitmap();
    // 0xff20a060 is the body's #20a060, fully opaque, as the frame stores it.
    return !frame.Empty() && frame.At(10, 10) == 0xff20a060u;
  };
  ASSERT_TRUE(RunUntil(green));
  // The control draws its picture into its rectangle.
  {
    CairoSurfacePtr surface = MakeArgbSurface(318, 242);
    UIGraphics g(surface.get());
    online_->Browser()->Paint(g);
    cairo_surface_flush(surface.get());
    const auto* row =
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface.get()) +
                                          cairo_image_surface_get_stride(surface.get()) * 120);
    // Row 120, column 150 lies well inside the control, so the page's green must reach the surface
    // there.
    EXPECT_EQ(row[150], 0xff20a060u);
  }
  const auto asked = [&](const std::string& path) {
    for (const auto& r : server.Requests())
      if (r.path == path) return true;
    return false;
  };
  // The first load, in the light theme, asked only for ct=fanyi.
  EXPECT_TRUE(asked("/?ct=fanyi"));
  dark_ = true;
  online_->OnThemeChanged();
  EXPECT_TRUE(RunUntil([&] { return asked("/?ct=fanyi&type=white"); }));
}

TEST_F(PageOnlineTest, OtherLoadErrors_OwnMessageWithReloadNotChromiumsPage) {
  if (FindChromium().empty()) GTEST_SKIP() << "chromium is not installed";
  // A port nobody listens on: the connection is refused.
  int closedPort = 0;
  {
    // The server lives only inside this block; once it is gone its port refuses connections.
    TestServer gone([](const testing::TestRequest&) { return TestResponse(); });
    // stoi reads the digits after the last colon and stops at anything after them.
    closedPort = std::stoi(gone.Url("").substr(gone.Url("").rfind(':') + 1));
  }
  address_ = "http://127.0.0.1:" + std::to_string(closedPort);
  Open("");
  online_->OnShown();
  ASSERT_TRUE(RunUntil([&] { return Visible("idweb_reload"); }));
  EXPECT_FALSE(online_->Browser()->IsVisibleSelf());
  EXPECT_EQ(page_->FindById("idweb_error")->Text(), "网站拒绝了连接，页面没有打开");
  // The log of this run went into the data folder.
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() + "/web/Cef.log"));
}

TEST(LoadErrorTextTest, Codes_ShortChineseLines) {
  // Chromium's net codes: -105 name not resolved, -106 internet disconnected, -7 timed out, -102
  // connection refused, -202 certificate authority invalid; -2 takes the plain line, and
  // kBrowserFailed has its own.
  const std::pair<int, const char*> kCases[] = {
      {-105, "网络不通，页面没有打开"},
      {-106, "网络不通，页面没有打开"},
      {-7, "连接超时，页面没有打开"},
      {-102, "网站拒绝了连接，页面没有打开"},
      {-202, "网站的安全证书无效，页面没有打开"},
      {-2, "页面没有打开"},
      {kBrowserFailed, "浏览器意外停止了"},
  };
  for (const auto& [code, text] : kCases) EXPECT_EQ(LoadErrorText(code), text) << code;
}

}  // namespace
}  // namespace vr

namespace vr {
namespace {

TEST_F(PageOnlineTest, RightClickThenCaptureLoss_InThePage_NothingShownAndThePressEnds) {
  if (FindChromium().empty()) GTEST_SKIP() << "chromium is not installed";
  TestServer server([](const testing::TestRequest&) {
    TestResponse response;
    response.body =
        "<html><body style='margin:0;background:#20a060;height:100%'><script>"
        "['mousedown','mouseup','contextmenu','auxclick'].forEach(function(n){"
        "addEventListener(n,function(e){vesko_call('report',n+' '+e.button)})});"
        "vesko_call('report','ready')</script></body></html>";
    response.headers.push_back("Content-Type: text/html");
    return response;
  });
  address_ = server.Url("");
  Open("");
  online_->OnShown();
  CefNativeCtrl* ctrl = online_->Browser();
  ASSERT_NE(ctrl, nullptr);
  std::vector<std::string> reports;
  // Replaces the bridge's report function so this test collects the page's events itself.
  ctrl->Bridge().SetCallFunction("report", [&](const Json::Value& args) {
    reports.push_back(args[0].asString());
    return std::nullopt;
  });
  const auto green = [&] {
    const BrowserFrame frame = ctrl->ViewBitmap();
    return !frame.Empty() && frame.At(50, 50) == 0xff20a060u;
  };
  // Both the page's script has run and its green has been drawn before input is sent.
  ASSERT_TRUE(RunUntil([&] { return !reports.empty() && green(); }));
  const BrowserFrame before = ctrl->ViewBitmap();

  // Window points: the control sits at (1, 37) in page6.
  const intptr_t at = MakeLParam(51, 87);
  // The right press and release must reach the page as no events at all.
  ctrl->SendMsg(uimsg::kRButtonDown, 0, at);
  ctrl->SendMsg(uimsg::kRButtonUp, 0, at);
  // A left click after it: the page takes input in order, so once this one
  // is seen, the right one would have been seen too.
  ctrl->SendMsg(uimsg::kLButtonDown, 0, at);
  ctrl->SendMsg(uimsg::kLButtonUp, 0, at);
  ASSERT_TRUE(RunUntil([&] { return reports.size() >= 3; }));
  // One more pass lets any late event arrive before the exact comparison.
  loop_.RunUntilIdle();
  EXPECT_EQ(reports, (std::vector<std::string>{"ready", "mousedown 0", "mouseup 0"}));
  // No menu was drawn over the page.
  const BrowserFrame after = ctrl->ViewBitmap();
  // An unchanged frame shows no context menu was drawn.
  EXPECT_EQ(after.pixels, before.pixels);

  // A press whose mouse is taken away ends as a release where it was.
  ctrl->SendMsg(uimsg::kLButtonDown, 0, MakeLParam(61, 97));
  // Taken after a press at page point (60, 60), the capture loss must produce a mouseup there.
  ctrl->SendMsg(uimsg::kCaptureChanged, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return reports.size() >= 5; }));
  EXPECT_EQ(reports[3], "mousedown 0");
  EXPECT_EQ(reports[4], "mouseup 0");
}

}  // namespace
}  // namespace vr
