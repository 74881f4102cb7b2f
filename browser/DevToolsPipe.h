#pragma once
#include <json/value.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/CappedLog.h"
#include "platform/EventLoop.h"

namespace vr {

// How to start the browser engine. The engine is Debian's Chromium, run
// headless and driven over its DevTools protocol pipe; nothing of ours is
// ever started as one of its sub-processes.
struct ChromiumOptions {
  std::string executable;   // FindChromium() when empty
  std::string userDataDir;  // cache, storage and logs (the data folder's "web")
  // Chromium's own log (its standard output and error); discarded when empty.
  std::string logFile;
  std::vector<std::string> extraArgs;
};

// Chromium's executable: $VR_CHROMIUM when set, else the packaged binary
// (the /usr/bin wrapper adds flags of its own). Empty when none is installed.
std::string FindChromium();

// One message from Chromium's pipe: an answer (with an id) or an event.
struct DevToolsMessage {
  std::optional<int> id;  // answers only
  Json::Value result;     // an answer's result; null when it failed
  std::string error;      // why it failed ("error" when Chromium gave no text)
  bool failed = false;
  std::string method;  // events only
  Json::Value params;  // an event's parameters (an object, or null)
  std::string sessionId;
};

// Reads one message without trusting its shape: members of the wrong type
// count as absent. False for text that is no JSON object.
[[nodiscard]] bool ReadDevToolsMessage(const std::string& text, DevToolsMessage* out);

// How large web/Cef.log may grow before it is started afresh (the one before
// is kept as Cef.log.1).
inline constexpr size_t kChromiumLogCap = 1024 * 1024;

// The command line ChromiumPipe starts, without the executable.
std::vector<std::string> ChromiumArguments(const ChromiumOptions& options, bool runningAsRoot);

// One Chromium process and its DevTools pipe: commands are written to the
// child's fd 3, answers and events are read from its fd 4, each message one
// NUL-terminated JSON text. Everything runs on the loop's thread: the pipe and
// the child's pidfd are watched through the loop, nothing blocks on the
// browser except Stop(), which gives it a moment to close.
class ChromiumPipe {
 public:
  // result is null when the command failed; error then holds its message.
  using Reply = std::function<void(const Json::Value& result, const std::string& error)>;
  using EventHandler = std::function<void(const std::string& method, const Json::Value& params,
                                          const std::string& sessionId)>;
  using ExitHandler = std::function<void()>;

  explicit ChromiumPipe(EventLoop& loop);
  ~ChromiumPipe();
  ChromiumPipe(const ChromiumPipe&) = delete;
  ChromiumPipe& operator=(const ChromiumPipe&) = delete;

  // Spawns the browser. False when it could not be started.
  [[nodiscard]] bool Start(const ChromiumOptions& options);
  // Asks the browser to close, waits up to `graceMs`, then kills its process
  // group. Pending replies are dropped without being called.
  void Stop(int graceMs = 2000);
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Sends one command; `reply` (may be empty) runs when its answer arrives.
  // Returns the command's id, or -1 when the browser is not running.
  int Send(const std::string& method, const Json::Value& params = Json::Value(),
           const std::string& sessionId = {}, Reply reply = {});

  void SetEventHandler(EventHandler handler) { onEvent_ = std::move(handler); }
  // Called once when the child ends by itself (crash, kill), never for Stop().
  void SetExitHandler(ExitHandler handler) { onExit_ = std::move(handler); }

 private:
  void OnReadable();
  void OnLogReadable();
  void OnChildExit();
  void Dispatch(const std::string& text);
  void CloseFds();

  EventLoop& loop_;
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  int pidFd_ = -1;
  int logFd_ = -1;  // Chromium's output, read into log_
  std::unique_ptr<CappedLog> log_;
  int nextId_ = 1;
  std::string inbox_;
  std::map<int, Reply> pending_;
  EventHandler onEvent_;
  ExitHandler onExit_;
};

}  // namespace vr
