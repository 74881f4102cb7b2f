/*
 * Tests the X11 clipboard against the xclip tool on a private Xvfb display. xclip run with -o
 * reads what our side owns; xclip run with -i takes ownership, and our side must then read from
 * it. One Xvfb server is shared by the whole suite, while each test opens its own window system
 * and clipboard on it. Our side answers selection requests from its own event loop, so every wait
 * on the peer runs that loop, bounded by the watchdog. Cases cover the password-manager hint
 * target, a small and a multi-megabyte payload, losing ownership, an unowned selection, and an
 * edit's copy and paste.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SystemClipboard.h"
#include "platform/VirtualKeys.h"
#include "platform/linux/X11Clipboard.h"
#include "platform/linux/X11WindowSystem.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/UIHeadlessHost.h"

// Passed to posix_spawnp so each child inherits this process's environment, including any display
// settings.
extern char** environ;

namespace vr {
namespace {

// Upper bound for anything the peer does; a healthy run needs milliseconds.
constexpr std::chrono::seconds kWatchdog{20};

// std::system returns 0 only when the shell's command -v found xclip on PATH.
bool HaveXclip() { return std::system("command -v xclip >/dev/null 2>&1") == 0; }

// A child process with its stdout in a pipe (or sent to /dev/null).
struct Child {
  // -1 marks that no process and no pipe exist, so the destructor skips whatever was never set.
  pid_t pid = -1;
  int out = -1;
  // The read end is closed first; then SIGTERM and waitpid end and reap the child. This matters
  // most for xclip instances still serving a selection when the test finishes.
  ~Child() {
    if (out >= 0) close(out);
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Starts args[0], searched on PATH, with stderr discarded and stdout either piped back through
// child->out or discarded; returns whether posix_spawnp succeeded.
bool Spawn(const std::vector<std::string>& args, bool capture, Child* child) {
  int fds[2] = {-1, -1};
  // O_CLOEXEC keeps both pipe ends out of any other child; the dup2 action still gives this child
  // the write end as its fd 1.
  if (capture && pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (capture) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  // The c_str pointers stay valid while args lives, which covers the spawn; argv must end with
  // nullptr.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int rc = posix_spawnp(&child->pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its copy of the write end, so a read returns end of file once the child
  // closes stdout. Without this, RunPeerReading could only end through the watchdog.
  if (capture) {
    close(fds[1]);
    child->out = fds[0];
  }
  // On a failed spawn the read end is still stored, and the Child destructor closes it.
  return rc == 0;
}

// Text of `bytes` bytes or more, mixing Chinese and ASCII, lines included.
std::string SampleText(size_t bytes) {
  std::string s;
  int i = 0;
  // Whole lines are appended until the size reaches bytes, so the result can overshoot by up to
  // one line.
  while (s.size() < bytes)
    s += "第" + std::to_string(i++) + "行：剪贴板往返 clipboard round trip\n";
  return s;
}

class X11ClipboardTest : public ::testing::Test {
 protected:
  // Starts one Xvfb for the whole suite. When Xvfb is unavailable or fails to start, server_ stays
  // null; SetUp then skips or fails before using it.
  static void SetUpTestSuite() {
    if (!test::XvfbServer::Available()) return;
    std::string error;
    // release hands ownership to the static raw pointer, which TearDownTestSuite deletes.
    server_ = test::XvfbServer::Start(&error).release();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (!test::XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    // The skip checks come before the ASSERT on server_, so a missing tool gives a skip rather
    // than a failure.
    if (!HaveXclip()) GTEST_SKIP() << "xclip is not installed (scripts/packages.txt lists it)";
    ASSERT_NE(server_, nullptr);
    sys_ = X11WindowSystem::Open(server_->DisplayName().c_str());
    ASSERT_NE(sys_, nullptr);
    clipboard_ = X11Clipboard::Create(*sys_);
    ASSERT_NE(clipboard_, nullptr);
  }
  // clipboard_ was created from *sys_, so it is released first.
  void TearDown() override {
    clipboard_.reset();
    sys_.reset();
  }

  // Runs our loop (which answers the peer's requests) while reading the
  // peer's stdout to its end.
  std::string RunPeerReading(Child& child) {
    std::string got;
    bool running = true;
    WindowLoop& loop = sys_->Loop();
    // A read of zero (end of file) or an error stops the loop; end of file means xclip closed its
    // stdout.
    loop.WatchReadable(child.out, [&] {
      char buf[65536];
      const ssize_t n = read(child.out, buf, sizeof buf);
      if (n > 0) {
        got.append(buf, static_cast<size_t>(n));
      } else {
        running = false;
      }
    });
    // The watchdog only stops the loop; the caller then compares whatever partial text arrived.
    const EventLoop::TimerId watchdog = loop.AddTimer(kWatchdog, [&] { running = false; });
    loop.RunWhile(running);
    // The timer and the watch are removed before returning because their lambdas capture this
    // frame's locals by reference.
    loop.KillTimer(watchdog);
    loop.UnwatchReadable(child.out);
    return got;
  }

  // Runs our loop (so that the selection-clear reaches us) until another
  // client owns the selection; false when the watchdog ran out.
  bool WaitForForeignOwner() {
    Display* d = sys_->GetDisplay();
    const Atom clip = XInternAtom(d, "CLIPBOARD", False);
    // Both conditions must hold: the server names some owner, and our clipboard has stopped
    // claiming ownership, which it learns through the loop this runs.
    return test::RunLoopUntil(
        sys_->Loop(), [&] { return XGetSelectionOwner(d, clip) != None && !clipboard_->Owns(); },
        kWatchdog);
  }

  std::string WriteTemp(const std::string& text) {
    char path[] = "/tmp/vr-clip-XXXXXX";
    // mkstemp fills in the XXXXXX and creates the file; only the path is kept, and the file is
    // rewritten through it.
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    // The temporary stream writes the bytes unchanged and closes at the end of this statement,
    // before xclip is started on the file.
    std::ofstream(path, std::ios::binary) << text;
    temps_.push_back(path);
    return path;
  }
  ~X11ClipboardTest() override {
    // Files are removed in the destructor, which runs after TearDown, so every xclip has been
    // killed by then.
    for (const std::string& p : temps_) unlink(p.c_str());
  }

  static test::XvfbServer* server_;
  std::unique_ptr<X11WindowSystem> sys_;
  std::unique_ptr<X11Clipboard> clipboard_;
  std::vector<std::string> temps_;
};

test::XvfbServer* X11ClipboardTest::server_ = nullptr;

// What a peer reading `target` of the CLIPBOARD selection gets.
struct HintCase {
  const char* name;
  bool secret;
  // An empty value means the peer's read of that target is expected to return no bytes.
  const char* hint;  // the x-kde-passwordManagerHint target's value
};

class X11ClipboardHint : public X11ClipboardTest, public ::testing::WithParamInterface<HintCase> {
 protected:
  std::string Read(const char* target) {
    Child peer;
    // stdout is captured, so the target's bytes come back through RunPeerReading.
    EXPECT_TRUE(Spawn({"xclip", "-display", server_->DisplayName(), "-selection", "clipboard", "-o",
                       "-t", target},
                      true, &peer));
    return RunPeerReading(peer);
  }
};

TEST_P(X11ClipboardHint, OwnedText_PeerAsksTargets_PasswordHintOnlyForSecrets) {
  const HintCase& c = GetParam();
  ASSERT_TRUE(c.secret ? clipboard_->SetSecretText("pw-1") : clipboard_->SetText("pw-1"));
  const std::string targets = Read("TARGETS");
  EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
  // The hint target must appear in TARGETS exactly when the text was set as secret.
  EXPECT_EQ(targets.find("x-kde-passwordManagerHint") != std::string::npos, c.secret) << targets;
  EXPECT_EQ(Read("x-kde-passwordManagerHint"), c.hint);
  // The text itself must be readable whether or not it was marked secret.
  EXPECT_EQ(Read("UTF8_STRING"), "pw-1");
}

INSTANTIATE_TEST_SUITE_P(Hint, X11ClipboardHint,
                         ::testing::Values(HintCase{"Password", true, "secret"},
                                           HintCase{"PlainText", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
  const char* name;
  size_t bytes;
};

class X11ClipboardSizes : public X11ClipboardTest,
                          public ::testing::WithParamInterface<SizeCase> {};

TEST_P(X11ClipboardSizes, OwnedText_PeerReads_SameBytes) {
  const std::string text = SampleText(GetParam().bytes);
  ASSERT_TRUE(clipboard_->SetText(text));
  EXPECT_TRUE(clipboard_->Owns());
  Child peer;
  ASSERT_TRUE(Spawn({"xclip", "-display", server_->DisplayName(), "-selection", "clipboard", "-o"},
                    true, &peer));
  const std::string got = RunPeerReading(peer);
  EXPECT_EQ(got.size(), text.size());
  // Comparing with == avoids printing both multi-megabyte strings when the check fails.
  EXPECT_TRUE(got == text);
  // No transfer may stay pending once the peer has read to its end, the chunked transfer included.
  EXPECT_EQ(clipboard_->PendingTransfers(), 0u);
}

TEST_P(X11ClipboardSizes, PeerOwnsText_GetText_SameBytes) {
  const std::string text = SampleText(GetParam().bytes);
  Child peer;
  ASSERT_TRUE(Spawn({"xclip", "-display", server_->DisplayName(), "-selection", "clipboard", "-i",
                     "-quiet", WriteTemp(text)},
                    false, &peer));
  // The peer takes the selection asynchronously, so GetText waits for a foreign owner first.
  ASSERT_TRUE(WaitForForeignOwner());
  const std::optional<std::string> got = clipboard_->GetText();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->size(), text.size());
  EXPECT_TRUE(*got == text);
}

// 64 KB and less go in one property; the larger ones in INCR chunks.
INSTANTIATE_TEST_SUITE_P(Clipboard, X11ClipboardSizes,
                         ::testing::Values(SizeCase{"Small", 100}, SizeCase{"Incr", 3u << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11ClipboardTest, PeerTakesSelection_SelectionClear_NoLongerOwned) {
  ASSERT_TRUE(clipboard_->SetText("ours"));
  Child peer;
  ASSERT_TRUE(Spawn({"xclip", "-display", server_->DisplayName(), "-selection", "clipboard", "-i",
                     "-quiet", WriteTemp("theirs")},
                    false, &peer));
  ASSERT_TRUE(WaitForForeignOwner());
  // The peer's text arriving shows that our side gave up ownership and now reads from the peer.
  EXPECT_EQ(clipboard_->GetText(), "theirs");
}

TEST_F(X11ClipboardTest, NobodyOwns_GetText_Nothing) {
  Display* d = sys_->GetDisplay();
  // Clearing the owner from our own connection leaves CLIPBOARD unowned; XSync makes sure the
  // server has applied this before GetText asks.
  XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), None, CurrentTime);
  XSync(d, False);
  EXPECT_FALSE(clipboard_->GetText().has_value());
}

TEST_F(X11ClipboardTest, EditCopyThenPaste_ThroughX11_RoundTrip) {
  // Copy and Paste go through the process clipboard, so it points at the X11 clipboard for this
  // test and is unset at the end.
  SetProcessClipboard(clipboard_.get());
  auto host = UIHeadlessHost::Create(300, 60);
  auto* from = new UIEditCtrl();
  auto* to = new UIEditCtrl();
  host->AddChild(from);
  host->AddChild(to);
  from->SetAttribute("txt", "复制粘贴 copy");
  from->SelectAll();
  EXPECT_TRUE(from->Copy());
  // A peer reads what the edit copied...
  Child reader;
  ASSERT_TRUE(Spawn({"xclip", "-display", server_->DisplayName(), "-selection", "clipboard", "-o"},
                    true, &reader));
  // Our loop must run while xclip reads, since the copied text is served from it.
  EXPECT_EQ(RunPeerReading(reader), "复制粘贴 copy");
  // ...and the edit pastes what a peer offers.
  Child writer;
  ASSERT_TRUE(Spawn({"xclip", "-display", server_->DisplayName(), "-selection", "clipboard", "-i",
                     "-quiet", WriteTemp("来自别的程序")},
                    false, &writer));
  // Paste must see the peer's ownership, so the test waits for it before pasting.
  ASSERT_TRUE(WaitForForeignOwner());
  EXPECT_TRUE(to->Paste());
  EXPECT_EQ(to->EditText(), "来自别的程序");
  SetProcessClipboard(nullptr);
}

}  // namespace
}  // namespace vr
