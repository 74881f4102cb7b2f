#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestServer.h"
#include "browser/CalendarBridge.h"
#include "browser/CefControlClientLess.h"
#include "browser/JsonField.h"
#include "browser/ScriptBridge.h"
#include "platform/DispatchLoop.h"
#include "platform/OpenUrl.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace vr {
namespace {

using testing::TestResponse;
using testing::TestServer;

// Pages the local server serves, by path.
const std::map<std::string, std::string> kPages = {
    {"/colour", "<html><body style='margin:0;background:#3366cc'></body></html>"},
    {"/ratio",
     "<html><body style='margin:0;background:#3366cc'><script>vesko_call('report','ratio '+"
     "devicePixelRatio+' '+innerWidth+'x'+innerHeight)</script></body></html>"},
    // Black and white columns one device pixel wide each, drawn for the
    // density the page sees: only a page drawn at the frame's density shows
    // two neighbouring pixels of a frame in different colours.
    {"/stripes",
     "<html><body style='margin:0'><canvas id=c></canvas><script>"
     "var r=devicePixelRatio,c=document.getElementById('c');"
     "c.width=innerWidth*r;c.height=innerHeight*r;"
     "c.style.width=innerWidth+'px';c.style.height=innerHeight+'px';"
     "var g=c.getContext('2d');g.fillStyle='#fff';g.fillRect(0,0,c.width,c.height);"
     "g.fillStyle='#000';for(var x=0;x<c.width;x+=2)g.fillRect(x,0,1,c.height);"
     "vesko_call('report','stripes '+r+' '+location.pathname)</script></body></html>"},
    {"/input",
     "<html><body style='margin:0'><input id=t style='position:absolute;left:0;top:0;"
     "width:100%;height:100%;font-size:30px'><script>"
     "var t=document.getElementById('t');"
     "t.addEventListener('mousedown',function(e){vesko_call('report','down "
     "'+e.clientX+','+e.clientY)});"
     "t.addEventListener('input',function(){vesko_call('report','value '+t.value)});"
     "</script></body></html>"},
    {"/alert",
     "<html><body><script>alert('x');confirm('y');vesko_call('report','after "
     "dialogs')</script></body></html>"},
    {"/bridge",
     "<html><body><script>"
     "vesko_register('fromHost',function(a,b){vesko_call('report','host '+a+' '+b)});"
     "var one=vesko_register('fromHost');var num=vesko_register('fromHost',5);"
     "vesko_call('report','register '+typeof one+' '+typeof num);"
     "vesko_call('add',2,3,function(r){vesko_call('report','sum '+r)});"
     "vesko_call('add',10,20,function(r){vesko_call('report','sum '+r)});"
     "vesko_call('ready');"
     "</script></body></html>"},
    {"/select",
     "<html><body style='margin:0;background:#3366cc'>"
     "<select id=s style='position:absolute;left:0;top:0;width:200px;height:40px'>"
     "<option style='height:40px;background:#20a060'>A</option>"
     "<option style='height:40px;background:#20a060'>B</option></select><script>"
     "s.addEventListener('change',function(){vesko_call('report','chose '+s.value)});"
     "vesko_call('report','ready')</script></body></html>"},
    {"/storage",
     "<html><body><script>"
     "async function put(key,mib){try{const c=await caches.open('t');"
     "await c.put(key,new Response(new Uint8Array(mib*1048576).fill(7)));return 'stored';}"
     "catch(e){return e.name}}"
     "(async function(){vesko_call('report','1 MiB '+await put('/a',1));"
     "vesko_call('report','25 MiB '+await put('/b',25))})();"
     "</script></body></html>"},
    // Calls a page may make to end the program, then a thousand good ones;
    // each callback counts its answer as an error or a result.
    {"/hostile",
     "<html><body><script>"
     "var errors=0,oks=0,expected=0;"
     "function cb(r){if(r&&r.error)errors++;else if(r&&r.lunar==='正月初一')oks++;"
     "if(errors+oks===expected)vesko_call('report','errors '+errors+' oks '+oks)}"
     "function call(){expected++;vesko_call.apply(null,Array.prototype.slice.call(arguments)"
     ".concat([cb]))}"
     "var deep=[];for(var i=0;i<1000;i++)deep=[deep];"
     "var cyclic={};cyclic.self=cyclic;"
     "call('GetDayInfo',3000000000,1,1);call('GetDayInfo',-1e308,1e308,NaN);"
     "call('GetDayInfo','2025',{},[]);call('GetDayInfo',2025.5,1,1);"
     "call('GetSolarTerms','x'.repeat(3<<20));call('GetSolarTerms',deep);"
     "call('GetSolarTerms',cyclic);call('NoSuchFunction',1);"
     // Straight to the binding, past the page's bridge: nobody is answered.
     "var b=window.__vesko_bridge;"
     "b('{\"msg\":\"vesko_call_cb\",\"list\":[\"GetDayInfo\",3e9,1,1,null,1e300]}');"
     "b('{\"msg\":\"vesko_call_cb\",\"list\":[\"GetDayInfo\",3e9,1,1,null,0]}');"
     "b('['.repeat(100000));b('x'.repeat(5<<20));b('{\"msg\":[],\"list\":7}');"
     "for(var n=0;n<1000;n++)call('GetDayInfo',2025,1,29);"
     "</script></body></html>"},
    // No background of its own, black text, and what it is told of itself.
    {"/plain",
     "<html><body style='margin:0'><p style='margin:0;font:40px sans-serif'>字</p><script>"
     "vesko_call('report',navigator.userAgent);"
     "vesko_call('report',JSON.stringify((navigator.userAgentData||{brands:[]}).brands))"
     "</script></body></html>"},
    {"/blank",
     "<html><body style='margin:0'><a id=a href='http://127.0.0.1:9/elsewhere' target=_blank "
     "style='display:block;width:100%;height:100%'>link</a><script>"
     "vesko_call('report','page '+location.pathname)</script></body></html>"},
};

// The host side of one page, recording what the client reports.
class RecordingHost : public CefControlClientLessDel {
 public:
  explicit RecordingHost(DispatchLoop& loop)
      : client(loop, this, [](const std::string& url) { return OpenUrl(url); }) {
    bridge.SetCallFunction("report", [this](const Json::Value& args) {
      reports.push_back(args[0].asString());
      return std::nullopt;
    });
    bridge.SetCallFunction("add", [this](const Json::Value& args) -> std::optional<Json::Value> {
      return args[0].asInt() + args[1].asInt();
    });
    bridge.SetCallbackFunction("later", [](int, const Json::Value&) {});
  }

  void OnProcessMessage(const std::string& name, const Json::Value& list, int contextId) override {
    const std::optional<int> id = list.empty() ? std::nullopt : IntValue(list[list.size() - 1]);
    if (name == "vesko_call_cb" && id) callbackIds.push_back(*id);
    if (name == "vesko_call" && list[0] == "ready") readyContext = contextId;
    bridge.OnMessage(name, list, [this, contextId](const std::string& msg, const Json::Value& l) {
      client.SendProcessMessage(msg, l, contextId);
    });
  }
  void OnLoadError(int code, const std::string&, const std::string&) override {
    errors.push_back(code);
  }
  void OnLoadEnd(int) override { ++loads; }
  void OnPaint(BrowserFrame&& f) override {
    frame = std::move(f);
    ++frames;
  }
  void OnBrowserGone() override { gone = true; }
  void OnPageNotice(const PageNotice& notice) override { notices.push_back(notice); }

  // A pixel of the last frame; 0 outside it (a frame may come at another size
  // than the view's, as the first one after a resize does).
  uint32_t Pixel(int x, int y) const {
    return x >= 0 && y >= 0 && x < frame.width && y < frame.height ? frame.At(x, y) : 0u;
  }

  bool Reported(const std::string& text) const {
    return std::find(reports.begin(), reports.end(), text) != reports.end();
  }

  ScriptBridge bridge;
  CefControlClientLess client;
  std::vector<std::string> reports;
  std::vector<int> callbackIds;
  std::vector<int> errors;
  std::vector<PageNotice> notices;
  BrowserFrame frame;
  int frames = 0;
  int loads = 0;
  int readyContext = -1;
  bool gone = false;
};

class ChromiumPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindChromium().empty())
      GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
    ASSERT_TRUE(host_.client.Start(Options(), 320, 240));
  }

  ChromiumOptions Options() const {
    ChromiumOptions options;
    options.userDataDir = folder_.Path() + "/web";
    // No name is looked up: every host but the test server's is unknown.
    options.extraArgs.push_back("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1");
    return options;
  }

  // Runs the loop until `done` holds, or 20 s pass (a hung browser).
  bool RunUntil(const std::function<bool()>& done) {
    return test::RunLoopUntil(loop_, done, std::chrono::seconds(20));
  }

  std::string Url(const std::string& path) const { return server_.Url(path); }

  test::TempFolder folder_;
  SteadyLoopTime time_;
  DispatchLoop loop_{nullptr, time_};
  TestServer server_{[](const testing::TestRequest& request) {
    TestResponse response;
    auto it = kPages.find(request.path);
    if (it == kPages.end()) {
      response.status = 404;
      return response;
    }
    response.body = it->second;
    response.headers.push_back("Content-Type: text/html; charset=utf-8");
    return response;
  }};
  RecordingHost host_{loop_};
};

TEST_F(ChromiumPageTest, PageWithKnownColour_FrameArrives_PixelsHaveThatColour) {
  host_.client.LoadUrl(Url("/colour"));
  const auto drawn = [&] { return host_.Pixel(160, 120) == 0xff3366ccu; };
  ASSERT_TRUE(RunUntil(drawn));
  EXPECT_EQ(host_.frame.width, 320);
  EXPECT_EQ(host_.frame.height, 240);
  EXPECT_EQ(host_.Pixel(0, 0), 0xff3366ccu);
  EXPECT_EQ(host_.Pixel(319, 239), 0xff3366ccu);
}

// On a 200 % screen the page keeps its layout size and its frames come in
// device pixels, so nothing has to be enlarged.
TEST_F(ChromiumPageTest, DeviceScaleTwo_FramesAtTwiceTheViewSize_PageKeepsItsLayoutSize) {
  host_.client.Stop();
  host_.client.SetDeviceScale(2);
  ASSERT_TRUE(host_.client.Start(Options(), 320, 240));
  host_.client.LoadUrl(Url("/ratio"));
  ASSERT_TRUE(RunUntil([&] {
    return host_.Pixel(639, 479) == 0xff3366ccu && host_.Reported("ratio 2 320x240");
  })) << "last frame "
      << host_.frame.width << " x " << host_.frame.height;
  EXPECT_EQ(host_.frame.width, 640);
  EXPECT_EQ(host_.frame.height, 480);
}

// The scale changes while the page is shown (another 界面缩放, Xft.dpi, or
// the window moved to a denser monitor): the page comes back on its own at
// the new density, without blur, at the address it showed.
TEST_F(ChromiumPageTest, ScaleChangesWhileShown_DeviceScaleTwo_SamePageAtTheNewDensity) {
  host_.client.LoadUrl(Url("/stripes"));
  ASSERT_TRUE(RunUntil([&] {
    return host_.Reported("stripes 1 /stripes") && host_.frame.width == 320 &&
           host_.Pixel(100, 50) != host_.Pixel(101, 50);
  }));
  const pid_t first = host_.client.Pipe().Pid();
  host_.client.SetDeviceScale(2);
  ASSERT_TRUE(RunUntil([&] {
    return host_.Reported("stripes 2 /stripes") && host_.frame.width == 640 &&
           host_.Pixel(100, 50) == 0xff000000u && host_.Pixel(101, 50) == 0xffffffffu;
  })) << "last frame "
      << host_.frame.width << " x " << host_.frame.height << ", pixels " << std::hex
      << host_.Pixel(100, 50) << " " << host_.Pixel(101, 50);
  EXPECT_EQ(host_.frame.height, 480);
  EXPECT_NE(host_.client.Pipe().Pid(), first);
  EXPECT_FALSE(host_.gone);
}

TEST_F(ChromiumPageTest, InputPage_ClickAndTyping_ReachThePage) {
  host_.client.LoadUrl(Url("/input"));
  ASSERT_TRUE(RunUntil([&] { return host_.loads > 0; }));
  host_.client.SendMouseMove(40, 50, 0, false);
  host_.client.SendMouseClick(40, 50, false, 0);
  host_.client.SendMouseClick(40, 50, true, 0);
  ASSERT_TRUE(RunUntil([&] { return host_.Reported("down 40,50"); }));
  for (const char* c : {"a", "b"}) {
    BrowserKey key;
    key.kind = BrowserKey::Kind::kChar;
    key.text = c;
    host_.client.SendKeyEvent(key);
  }
  host_.client.InsertText("中文");
  EXPECT_TRUE(RunUntil([&] { return host_.Reported("value ab中文"); }));
}

TEST_F(ChromiumPageTest, HostileBridgeCalls_EachAnsweredWithAnError_ProgramGoesOn) {
  RegisterCalendarFunctions(host_.bridge, [] { return false; });
  host_.client.LoadUrl(Url("/hostile"));
  // The direct call with id 0 is answered with an error too; whichever of
  // the two answers for id 0 comes first reaches the callback, once.
  ASSERT_TRUE(RunUntil([&] { return !host_.reports.empty(); }));
  EXPECT_EQ(host_.reports, std::vector<std::string>{"errors 8 oks 1000"});
  EXPECT_TRUE(host_.client.Running());
  EXPECT_FALSE(host_.gone);
}

TEST_F(ChromiumPageTest, PlainPage_OpaqueWhiteBackgroundDesktopAgentOneRenderer) {
  host_.client.LoadUrl(Url("/plain"));
  ASSERT_TRUE(RunUntil([&] { return host_.reports.size() >= 2 && !host_.frame.Empty(); }));
  // Opaque white where the page draws nothing, so its text keeps its edges.
  ASSERT_TRUE(RunUntil([&] { return host_.Pixel(300, 200) == 0xffffffffu; }));
  // Sites see a desktop browser.
  for (const std::string& told : host_.reports) {
    EXPECT_EQ(told.find("Headless"), std::string::npos) << told;
  }
  EXPECT_NE(host_.reports[0].find("Chrome/"), std::string::npos) << host_.reports[0];
  // One page, one renderer: none kept for going back, none for the hidden
  // browser window's own pages.
  const auto renderers = [&] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string text;
      if (!std::getline(stat, text)) continue;
      std::istringstream fields(text.substr(text.rfind(')') + 2));
      std::string state, ppid, pgrp;
      fields >> state >> ppid >> pgrp;
      if (pgrp != std::to_string(host_.client.Pipe().Pid())) continue;
      std::ifstream cmdline(entry.path() / "cmdline");
      std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
      if (args.find("--type=renderer") != std::string::npos) ++count;
    }
    return count;
  };
  host_.client.LoadUrl(Url("/colour"));
  ASSERT_TRUE(RunUntil([&] { return host_.Pixel(10, 10) == 0xff3366ccu; }));
  // A renderer that is about to go may take a moment.
  EXPECT_TRUE(RunUntil([&] { return renderers() == 1; })) << renderers() << " renderers";
}

TEST_F(ChromiumPageTest, FieldClickedAndTyped_PointerIsTextAndCaretFollowsTheText) {
  host_.client.LoadUrl(Url("/input"));
  ASSERT_TRUE(RunUntil([&] { return host_.loads > 0; }));
  const auto last = [&](PageNotice::Kind kind) -> const PageNotice* {
    for (auto it = host_.notices.rbegin(); it != host_.notices.rend(); ++it)
      if (it->kind == kind) return &*it;
    return nullptr;
  };
  host_.client.SendMouseMove(40, 50, 0, false);
  ASSERT_TRUE(RunUntil([&] { return last(PageNotice::Kind::kCursor) != nullptr; }));
  EXPECT_EQ(last(PageNotice::Kind::kCursor)->cursor, "text");
  host_.client.SendMouseClick(40, 50, false, 0);
  host_.client.SendMouseClick(40, 50, true, 0);
  ASSERT_TRUE(RunUntil([&] { return host_.Reported("down 40,50"); }));
  ASSERT_TRUE(RunUntil([&] { return last(PageNotice::Kind::kCaret) != nullptr; }));
  const int emptyX = last(PageNotice::Kind::kCaret)->x;
  host_.client.InsertText("中文中文");
  // The caret moved right by the width of four 30-px characters, and it is
  // as tall as a line of the field, inside the view.
  ASSERT_TRUE(RunUntil([&] {
    const PageNotice* c = last(PageNotice::Kind::kCaret);
    return c && c->x >= emptyX + 100;
  }));
  const PageNotice* caret = last(PageNotice::Kind::kCaret);
  EXPECT_LE(caret->x, emptyX + 140);
  EXPECT_GE(caret->height, 30);
  EXPECT_GE(caret->y, 0);
  EXPECT_LE(caret->y + caret->height, 240);
}

TEST_F(ChromiumPageTest, ScriptDialogs_Opened_AnsweredAndTheScriptGoesOn) {
  host_.client.LoadUrl(Url("/alert"));
  EXPECT_TRUE(RunUntil([&] { return host_.Reported("after dialogs"); }));
}

TEST_F(ChromiumPageTest, Bridge_CallsWithCallbacks_IdsFromZeroAndAnswersArrive) {
  host_.client.LoadUrl(Url("/bridge"));
  ASSERT_TRUE(RunUntil([&] { return host_.Reported("sum 5") && host_.Reported("sum 30"); }));
  EXPECT_EQ(host_.callbackIds, (std::vector<int>{0, 1}));
  // A registration without a function returns nothing and replaces nothing:
  // the function registered before still answers the host below.
  EXPECT_TRUE(host_.Reported("register undefined undefined"));
  ASSERT_TRUE(RunUntil([&] { return host_.readyContext >= 0; }));
  Json::Value call(Json::arrayValue);
  call.append("fromHost");
  call.append("甲");
  call.append(7);
  host_.client.SendProcessMessage("CallJsFunction", call, host_.readyContext);
  EXPECT_TRUE(RunUntil([&] { return host_.Reported("host 甲 7"); }));
}

TEST_F(ChromiumPageTest, LinkWithBlankTarget_Clicked_OpensInSystemBrowserAndPageStays) {
  // A recording xdg-open first in PATH.
  const std::string bin = folder_.Path() + "/bin";
  const std::string record = folder_.Path() + "/opened";
  std::filesystem::create_directories(bin);
  {
    std::ofstream script(bin + "/xdg-open");
    script << "#!/bin/sh\necho \"$1\" >> '" << record << "'\n";
  }
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  test::EnvGuard path("PATH", bin + ":" + std::string(getenv("PATH")));

  host_.client.LoadUrl(Url("/blank"));
  ASSERT_TRUE(RunUntil([&] { return host_.Reported("page /blank") && host_.loads > 0; }));
  host_.client.SendMouseClick(20, 20, false, 0);
  host_.client.SendMouseClick(20, 20, true, 0);
  const auto opened = [&] {
    std::ifstream in(record);
    std::string line;
    return std::getline(in, line) && line == "http://127.0.0.1:9/elsewhere";
  };
  ASSERT_TRUE(RunUntil(opened));
  // The page stays: it loaded once and nothing reported another page.
  host_.client.LoadUrl(Url("/colour"));
  ASSERT_TRUE(RunUntil([&] { return host_.loads >= 2; }));
  EXPECT_EQ(host_.reports, std::vector<std::string>{"page /blank"});
  EXPECT_TRUE(host_.errors.empty());
}

TEST_F(ChromiumPageTest, SelectClicked_ListDrawnOverThePageAtItsPlace_ClickPicksAnOption) {
  host_.client.LoadUrl(Url("/select"));
  ASSERT_TRUE(RunUntil([&] { return host_.Reported("ready") && host_.frames > 0; }));
  const auto colourAt = [&](int x, int y) { return host_.Pixel(x, y); };
  ASSERT_TRUE(RunUntil([&] { return colourAt(100, 100) == 0xff3366ccu; }));
  host_.client.SendMouseClick(100, 20, false, 0);
  host_.client.SendMouseClick(100, 20, true, 0);
  // The list opens below the field, its options over the page's background;
  // right of it the page is as it was.
  ASSERT_TRUE(RunUntil([&] { return colourAt(100, 100) == 0xff20a060u; }));
  EXPECT_EQ(colourAt(300, 100), 0xff3366ccu);
  host_.client.SendMouseClick(100, 100, false, 0);
  host_.client.SendMouseClick(100, 100, true, 0);
  ASSERT_TRUE(RunUntil([&] { return host_.Reported("chose B"); }));
  // The list closes again.
  EXPECT_TRUE(RunUntil([&] { return colourAt(100, 100) == 0xff3366ccu; }));
}

TEST_F(ChromiumPageTest, PageStoresMoreThanItsQuota_Refused_SmallAmountsStillStored) {
  // Chromium's own quota for a site is gigabytes; the page gets 20 MiB.
  host_.client.LoadUrl(Url("/storage"));
  ASSERT_TRUE(RunUntil([&] { return host_.reports.size() >= 2; }));
  EXPECT_EQ(host_.reports, (std::vector<std::string>{"1 MiB stored", "25 MiB QuotaExceededError"}));
}

TEST(WebOriginTest, Addresses_OriginAsChromiumWritesIt) {
  const std::pair<const char*, const char*> kCases[] = {
      {"http://127.0.0.1:8080/a/b?c=d#e", "http://127.0.0.1:8080"},
      {"https://Tools.Example/?ct=fanyi", "https://tools.example"},
      {"https://tools.example:443/", "https://tools.example"},
      {"http://user:pw@tools.example:81/", "http://tools.example:81"},
      {"file:///usr/share/online/index.html", ""},
      {"about:blank", ""},
      {"not a url", ""},
  };
  for (const auto& [url, origin] : kCases) EXPECT_EQ(WebOrigin(url), origin) << url;
}

TEST_F(ChromiumPageTest, UntrustedCertificate_Loaded_FailsLikeAnyOtherError) {
  // Certificate checks stay on: a page with a certificate from nobody never loads.
  const testing::Pem pem = testing::TestCa::SelfSigned("IP:127.0.0.1");
  TestServer tls([](const testing::TestRequest&) { return TestResponse(); }, &pem);
  host_.client.LoadUrl(tls.Url("/colour"));
  ASSERT_TRUE(RunUntil([&] { return !host_.errors.empty(); }));
  EXPECT_EQ(host_.errors, std::vector<int>{-202});  // net::ERR_CERT_AUTHORITY_INVALID
  EXPECT_TRUE(tls.Requests().empty());
}

TEST_F(ChromiumPageTest, ScriptReadsAnotherOrigin_WithoutItsConsent_Refused) {
  TestServer other([](const testing::TestRequest&) {
    TestResponse response;
    response.body = "secret";
    return response;
  });
  const std::string page =
      "<html><body><script>fetch('" + other.Url("/secret") +
      "').then(function(r){return r.text()}).then(function(t){vesko_call('report','read '+t)},"
      "function(e){vesko_call('report','refused '+e.name)})</script></body></html>";
  TestServer server([&](const testing::TestRequest&) {
    TestResponse response;
    response.body = page;
    response.headers.push_back("Content-Type: text/html");
    return response;
  });
  host_.client.LoadUrl(server.Url("/"));
  ASSERT_TRUE(RunUntil([&] { return !host_.reports.empty(); }));
  EXPECT_EQ(host_.reports, std::vector<std::string>{"refused TypeError"});
}

TEST(ChromiumArgumentsTest, SandboxAndChecks_KeptOnExceptSandboxForRoot) {
  ChromiumOptions options;
  options.userDataDir = "/data/web";
  const auto has = [](const std::vector<std::string>& args, const std::string& a) {
    return std::find(args.begin(), args.end(), a) != args.end();
  };
  for (const bool root : {false, true}) {
    const std::vector<std::string> args = ChromiumArguments(options, root);
    EXPECT_EQ(has(args, "--no-sandbox"), root);
    EXPECT_TRUE(has(args, "--user-data-dir=/data/web"));
    EXPECT_TRUE(has(args, "--renderer-process-limit=1"));
    // The desktop's keyring is never asked (it pops up a dialog to create one).
    EXPECT_TRUE(has(args, "--password-store=basic"));
    // The page's scroll bars show where it scrolls.
    EXPECT_FALSE(has(args, "--hide-scrollbars"));
    for (const char* off : {"--disable-web-security", "--ignore-certificate-errors",
                            "--allow-file-access-from-files", "--single-process"})
      EXPECT_FALSE(has(args, off)) << off;
  }
}

TEST_F(ChromiumPageTest, UnknownHost_Loaded_ReportsNameNotResolved) {
  host_.client.LoadUrl("http://vendor.example/?ct=fanyi");
  ASSERT_TRUE(RunUntil([&] { return !host_.errors.empty(); }));
  EXPECT_EQ(host_.errors, std::vector<int>{-105});
}

TEST_F(ChromiumPageTest, BrowserKilled_ChildEnds_HostIsTold) {
  ASSERT_TRUE(RunUntil([&] { return host_.client.Attached(); }));
  kill(host_.client.Pipe().Pid(), SIGKILL);
  ASSERT_TRUE(RunUntil([&] { return host_.gone; }));
  EXPECT_FALSE(host_.client.Running());
}

}  // namespace
}  // namespace vr
