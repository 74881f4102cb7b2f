#include "browser/DevToolsPipe.h"

#include <fcntl.h>
#include <json/writer.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

extern char** environ;

#include "browser/JsonField.h"
#include "net/JsonRead.h"

namespace vr {

namespace {

bool Executable(const std::string& path) {
  return !path.empty() && access(path.c_str(), X_OK) == 0;
}

std::string JsonText(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, value);
}

// Writes all of `data`, waiting for room when the pipe is full. Commands are
// small and Chromium reads its pipe continuously, so this returns at once.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0) return false;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadDevToolsMessage(const std::string& text, DevToolsMessage* out) {
  Json::Value message;
  // Chromium's own messages: deep only as far as the page they describe.
  if (!ReadJson(text, &message, 1000) || !message.isObject()) return false;
  *out = DevToolsMessage();
  out->sessionId = TextField(message, "sessionId");
  if (message.isMember("id")) {
    out->id = IntField(message, "id");
    const Json::Value& error = Field(message, "error");
    if (!error.isNull()) {
      out->failed = true;
      out->error = TextField(error, "message");
      if (out->error.empty()) out->error = "error";
    } else {
      out->result = Field(message, "result");
    }
    return true;
  }
  out->method = TextField(message, "method");
  const Json::Value& params = Field(message, "params");
  if (params.isObject()) out->params = params;
  return true;
}

std::string FindChromium() {
  if (const char* env = std::getenv("VR_CHROMIUM")) return Executable(env) ? env : std::string();
  const std::string packaged = "/usr/lib/chromium/chromium";
  return Executable(packaged) ? packaged : std::string();
}

std::vector<std::string> ChromiumArguments(const ChromiumOptions& options, bool runningAsRoot) {
  std::vector<std::string> args = {
      "--headless",
      "--remote-debugging-pipe",
      "--user-data-dir=" + options.userDataDir,
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-extensions",
      "--disable-gpu",
      "--disable-gpu-compositing",
      "--renderer-process-limit=1",
      // One renderer for the one page: no page kept alive for going back,
      // and none of the hidden browser window's own pages (its address bar
      // lists) preloaded, each of which costs a renderer of about 80 MB.
      "--disable-features=BackForwardCache,WebUIOmniboxPopup,WebUIOmniboxAimPopup",
      // Passwords and cookies' keys stay in the profile: the desktop's
      // keyring is never asked (it would pop up a dialog to create one).
      "--password-store=basic",
      // Warnings and errors only, to its standard error: the log file.
      "--enable-logging=stderr",
      "--log-level=1",
      "--mute-audio",
      // A small /dev/shm (containers) crashes renderers; temporary files do not.
      "--disable-dev-shm-usage",
  };
  // Chromium refuses to start as root with its sandbox; everyone else keeps it.
  if (runningAsRoot) args.push_back("--no-sandbox");
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  // Without an address the first tab opens the new-tab page, which reaches
  // out to a search engine.
  args.push_back("about:blank");
  return args;
}

ChromiumPipe::ChromiumPipe(EventLoop& loop) : loop_(loop) {}

ChromiumPipe::~ChromiumPipe() { Stop(500); }

bool ChromiumPipe::Start(const ChromiumOptions& options) {
  if (Running()) return true;
  const std::string exe = options.executable.empty() ? FindChromium() : options.executable;
  if (!Executable(exe)) return false;

  int commands[2], events[2], output[2] = {-1, -1};  // [0] read end, [1] write end
  if (pipe2(commands, O_CLOEXEC) != 0) return false;
  if (pipe2(events, O_CLOEXEC) != 0) {
    close(commands[0]);
    close(commands[1]);
    return false;
  }
  if (!options.logFile.empty() && pipe2(output, O_CLOEXEC) == 0)
    log_ = std::make_unique<CappedLog>(options.logFile, kChromiumLogCap);
  std::vector<std::string> args = ChromiumArguments(options, geteuid() == 0);
  args.insert(args.begin(), exe);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (output[1] >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
  posix_spawn_file_actions_adddup2(&actions, events[1], 4);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group, so Stop() reaches the helpers it starts.
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t deflt;
  sigemptyset(&deflt);
  sigaddset(&deflt, SIGPIPE);
  sigaddset(&deflt, SIGTERM);
  posix_spawnattr_setsigdefault(&attr, &deflt);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(commands[0]);
  close(events[1]);
  if (output[1] >= 0) close(output[1]);
  if (rc != 0) {
    close(commands[1]);
    close(events[0]);
    if (output[0] >= 0) close(output[0]);
    log_.reset();
    return false;
  }
  logFd_ = output[0];
  if (logFd_ >= 0) {
    fcntl(logFd_, F_SETFL, fcntl(logFd_, F_GETFL) | O_NONBLOCK);
    loop_.WatchReadable(logFd_, [this] { OnLogReadable(); });
  }
  pid_ = pid;
  toChild_ = commands[1];
  fromChild_ = events[0];
  fcntl(fromChild_, F_SETFL, fcntl(fromChild_, F_GETFL) | O_NONBLOCK);
  // A browser that dies early may never close the pipe (its helpers hold it),
  // so the child itself is watched through a pidfd.
  pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  loop_.WatchReadable(fromChild_, [this] { OnReadable(); });
  if (pidFd_ >= 0) loop_.WatchReadable(pidFd_, [this] { OnChildExit(); });
  return true;
}

void ChromiumPipe::CloseFds() {
  if (fromChild_ >= 0) {
    loop_.UnwatchReadable(fromChild_);
    close(fromChild_);
  }
  if (pidFd_ >= 0) {
    loop_.UnwatchReadable(pidFd_);
    close(pidFd_);
  }
  if (toChild_ >= 0) close(toChild_);
  if (logFd_ >= 0) {
    OnLogReadable();  // its last words
    loop_.UnwatchReadable(logFd_);
    close(logFd_);
  }
  fromChild_ = pidFd_ = toChild_ = logFd_ = -1;
  log_.reset();
  inbox_.clear();
  pending_.clear();
}

void ChromiumPipe::Stop(int graceMs) {
  if (!Running()) return;
  const pid_t pid = pid_;
  Send("Browser.close");
  CloseFds();
  pid_ = -1;
  for (int waited = 0; waited < graceMs; waited += 20) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) break;
    usleep(20000);
  }
  kill(-pid, SIGKILL);  // helpers that outlived the browser, or the browser itself
  waitpid(pid, nullptr, WNOHANG);
}

int ChromiumPipe::Send(const std::string& method, const Json::Value& params,
                       const std::string& sessionId, Reply reply) {
  if (toChild_ < 0) return -1;
  const int id = nextId_++;
  Json::Value message(Json::objectValue);
  message["id"] = id;
  message["method"] = method;
  if (!params.isNull()) message["params"] = params;
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  std::string text = JsonText(message);
  text.push_back('\0');
  if (!WriteAll(toChild_, text)) return -1;
  if (reply) pending_[id] = std::move(reply);
  return id;
}

void ChromiumPipe::OnReadable() {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fromChild_, buffer, sizeof buffer);
    if (n > 0) {
      inbox_.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) loop_.UnwatchReadable(fromChild_);  // end of file: the pidfd tells the rest
    break;
  }
  size_t start = 0;
  for (size_t end; (end = inbox_.find('\0', start)) != std::string::npos; start = end + 1) {
    // A handler may Stop() the pipe, which empties the inbox.
    std::string text = inbox_.substr(start, end - start);
    Dispatch(text);
    if (inbox_.empty()) return;
  }
  inbox_.erase(0, start);
}

void ChromiumPipe::OnLogReadable() {
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(logFd_, buffer, sizeof buffer);
    if (n > 0) {
      if (log_) log_->Append(std::string_view(buffer, static_cast<size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // End of file: every process of the browser closed it; the pidfd tells the rest.
    if (n == 0) loop_.UnwatchReadable(logFd_);
    break;
  }
}

void ChromiumPipe::Dispatch(const std::string& text) {
  DevToolsMessage message;
  if (!ReadDevToolsMessage(text, &message)) return;
  if (message.id) {
    auto it = pending_.find(*message.id);
    if (it == pending_.end()) return;
    Reply reply = std::move(it->second);
    pending_.erase(it);
    reply(message.failed ? Json::Value() : message.result, message.error);
    return;
  }
  if (onEvent_ && !message.method.empty())
    onEvent_(message.method, message.params, message.sessionId);
}

void ChromiumPipe::OnChildExit() {
  const pid_t pid = pid_;
  CloseFds();
  pid_ = -1;
  waitpid(pid, nullptr, WNOHANG);
  kill(-pid, SIGKILL);  // its helpers have nothing left to serve
  if (onExit_) onExit_();
}

}  // namespace vr
