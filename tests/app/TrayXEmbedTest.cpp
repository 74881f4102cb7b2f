// The tray icon in a real system tray: trayer (a GTK tray speaking the
// freedesktop system-tray protocol) on a private X server, the real program
// without a session bus, and the icon seen as `xwininfo -tree` lists it.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"

namespace vr {
namespace {

using test::EnvGuard;
using test::ProcessGroup;
using test::Spawn;
using test::TempFolder;
using test::XvfbServer;

// Runs a short command to its end and returns what it printed.
std::string Output(const std::vector<std::string>& args) {
  return test::RunForOutput(args, std::chrono::seconds(10)).value_or("");
}

struct Placed {
  std::string id;
  int x = 0, y = 0, width = 0, height = 0;
};

// A window of `xwininfo -root -tree`: its id and absolute rectangle.
std::optional<Placed> Parse(const std::string& line) {
  static const std::regex shape(
      R"((0x[0-9a-f]+) .* (\d+)x(\d+)[+-]-?\d+[+-]-?\d+ +\+(-?\d+)\+(-?\d+))");
  std::smatch m;
  if (!std::regex_search(line, m, shape)) return std::nullopt;
  return Placed{m[1], std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[2]), std::stoi(m[3])};
}

size_t Indent(const std::string& line) { return line.find_first_not_of(' '); }

// The icon window: a window named "veskorili-tray" somewhere below the tray's
// "panel" window in the tree.
std::optional<Placed> DockedIcon() {
  std::istringstream tree(Output({"xwininfo", "-root", "-tree"}));
  std::optional<size_t> panelIndent;
  for (std::string line; std::getline(tree, line);) {
    if (line.find("(\"panel\" \"trayer\")") != std::string::npos) {
      panelIndent = Indent(line);
      continue;
    }
    if (!panelIndent) continue;
    if (Indent(line) <= *panelIndent) {
      panelIndent.reset();
      continue;
    }
    if (line.find("(\"veskorili-tray\" \"VeskoRiLi\")") != std::string::npos) return Parse(line);
  }
  return std::nullopt;
}

// Top-level windows of the program whose line contains `what`.
bool TopLevelShown(const std::string& what) {
  std::istringstream tree(Output({"xwininfo", "-root", "-tree"}));
  for (std::string line; std::getline(tree, line);) {
    if (line.find(what) == std::string::npos) continue;
    std::optional<Placed> w = Parse(line);
    if (w && Output({"xwininfo", "-id", w->id}).find("IsViewable") != std::string::npos)
      return true;
  }
  return false;
}

template <class Pred>
bool WaitFor(Pred done) {
  return test::SleepUntil(done, std::chrono::seconds(15), std::chrono::milliseconds(50));
}

class TrayXEmbed : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "trayer", "xwininfo", "xdotool"})
      if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed";
    std::string error;
    server_ = XvfbServer::Start(&error);
    ASSERT_NE(server_, nullptr) << error;
    env_.emplace_back("DISPLAY", server_->DisplayName());
    env_.emplace_back("HOME", home_.Path());
    env_.emplace_back("XDG_RUNTIME_DIR", home_.Path());
    env_.emplace_back("XDG_DATA_HOME", home_.Path() + "/data");
    env_.emplace_back("XDG_CONFIG_HOME", home_.Path() + "/config");
    env_.emplace_back("NO_AT_BRIDGE", "1");
    noBus_ = std::make_unique<EnvGuard>("DBUS_SESSION_BUS_ADDRESS", nullptr);
    // No weather or holiday requests leave the machine.
    std::filesystem::create_directories(home_.Path() + "/data/VeskoRiLi");
    std::ofstream(home_.Path() + "/data/VeskoRiLi/net.ini")
        << "[VeskoSoft]\nweather=http://127.0.0.1:9/\nholidaysource=\n";
    StartTray();
    ASSERT_TRUE(Spawn({std::string(VR_BIN_DIR) + "/veskorili"}, &widget_));
    ASSERT_TRUE(WaitFor([] { return TopLevelShown("\"VeskoRiLi\")  647x552"); }));
  }
  void StartTray() {
    ASSERT_TRUE(Spawn({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                       "--width", "120", "--height", "32", "--transparent", "false"},
                      &tray_));
  }
  // Clicks `button` (`count` times) at the middle of the docked icon.
  void ClickIcon(const Placed& icon, int button, int count) {
    (void)Output({"xdotool", "mousemove", std::to_string(icon.x + icon.width / 2),
                  std::to_string(icon.y + icon.height / 2), "click", "--repeat",
                  std::to_string(count), "--delay", "80", std::to_string(button)});
  }

  TempFolder home_;
  std::unique_ptr<XvfbServer> server_;
  struct Env {
    std::unique_ptr<EnvGuard> guard;
    Env(const char* name, const std::string& value)
        : guard(std::make_unique<EnvGuard>(name, value.c_str())) {}
  };
  std::vector<Env> env_;
  std::unique_ptr<EnvGuard> noBus_;
  ProcessGroup tray_;
  ProcessGroup widget_;
};

TEST_F(TrayXEmbed, TrayRunning_Start_IconDockedRightClickOpensMenuHideAndDoubleClickShows) {
  std::optional<Placed> icon;
  ASSERT_TRUE(WaitFor([&] { return (icon = DockedIcon()).has_value(); }));
  EXPECT_GE(icon->width, 16);
  EXPECT_GE(icon->height, 16);

  ClickIcon(*icon, 3, 1);
  ASSERT_TRUE(WaitFor([] { return TopLevelShown("\"VeskoSkinMenuWnd\""); }));
  // The menu opened at the pointer; "隐藏窗口" is its first item, wherever the
  // menu had to go to stay on screen: the keyboard picks it.
  (void)Output({"xdotool", "key", "Down", "Return"});
  ASSERT_TRUE(WaitFor([] { return !TopLevelShown("\"VeskoRiLi\")  647x552"); }));

  ClickIcon(*icon, 1, 2);
  EXPECT_TRUE(WaitFor([] { return TopLevelShown("\"VeskoRiLi\")  647x552"); }));
}

TEST_F(TrayXEmbed, TrayRestarts_Manager_IconDockedAgain) {
  ASSERT_TRUE(WaitFor([] { return DockedIcon().has_value(); }));
  tray_.Stop();
  ASSERT_TRUE(WaitFor([] { return !DockedIcon().has_value(); }));
  StartTray();
  EXPECT_TRUE(WaitFor([] { return DockedIcon().has_value(); }));
}

}  // namespace
}  // namespace vr
