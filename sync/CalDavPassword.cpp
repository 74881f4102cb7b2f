/*
 * Gets the CalDAV password from a shell command or the desktop Secret Service through libsecret,
 * and stores it in the latter. RunPasswordCommand spawns /bin/sh in its own process group and
 * reads its output through a pipe until end-of-file, a deadline or a size cap, then signals the
 * group and reaps it. The keyring functions each open a private connection with Open and match
 * items on kSchema's server and user attributes. The connection closes when the ServicePtr goes
 * out of scope. FindCalDavPassword uses the command when one is configured and the keyring
 * otherwise.
 */
#include "sync/CalDavPassword.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "records/SecretCalls.h"

extern char** environ;

namespace vr {
namespace {

// Items match on two string attributes, server and user; the entry with a null name ends the list.
const SecretSchema kSchema = {"org.veskorili.CalDav",
                              SECRET_SCHEMA_NONE,
                              {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                              0,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr};

struct GObjectFree {
  // The null check lets a ServicePtr hold the null that Open returns on failure.
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
using ServicePtr = std::unique_ptr<SecretService, GObjectFree>;

struct HashFree {
  void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
using Attributes = std::unique_ptr<GHashTable, HashFree>;

Attributes AttributesOf(const std::string& url, const std::string& user) {
  // The table has no free functions and only borrows pointers. Its keys are literals and its
  // values point into url and user, so attrs must not outlive those strings.
  Attributes attrs(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(attrs.get(), const_cast<char*>("server"), const_cast<char*>(url.c_str()));
  g_hash_table_insert(attrs.get(), const_cast<char*>("user"), const_cast<char*>(user.c_str()));
  return attrs;
}

// A connection of our own, closed after use (libsecret's shared one would
// stay for the process's life).
ServicePtr Open() {
  GError* error = nullptr;
  ServicePtr service(
      secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
                               static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION |
                                                               SECRET_SERVICE_LOAD_COLLECTIONS),
                               nullptr, &error));
  // The error is freed and an empty pointer returned; callers read that as no keyring.
  if (error) {
    g_error_free(error);
    return nullptr;
  }
  return service;
}

}  // namespace

std::optional<std::string> RunPasswordCommand(const std::string& command, int seconds,
                                              std::string* why) {
  // The reason is written only when why is non-null.
  auto fail = [&](const char* text) -> std::optional<std::string> {
    if (why) *why = text;
    return std::nullopt;
  };
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of the child, except that dup2 puts the write end on fd 1
  // without the flag.
  if (pipe2(fds, O_CLOEXEC) != 0) return fail("无法运行密码命令");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  // Standard input comes from /dev/null, so the command cannot wait on the program's own input;
  // stderr is inherited.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // pgroup 0 makes the child lead a new group whose id is its pid. That is what lets kill(-pid)
  // reach processes the shell started.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or read would never see end-of-file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return fail("无法运行密码命令");
  }
  // Only the first line matters; a command that writes on and on is cut off.
  constexpr size_t kMaxOutput = 64 * 1024;
  std::string out;
  bool timedOut = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // Each pass waits for the time left before the deadline. EINTR in poll or read retries, while
  // any other poll error ends the loop without counting as a timeout. End-of-file, or more than
  // kMaxOutput bytes, also ends it.
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timedOut = ready == 0;
      break;
    }
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > kMaxOutput) break;
  }
  close(fds[0]);
  // After a normal end, SIGTERM reaches whatever the shell left running. A command cut off at the
  // size cap is ended too, and its exit by signal then fails the status check below.
  kill(-pid, timedOut ? SIGKILL : SIGTERM);  // the group: a shell's children too
  int status = 0;
  if (!timedOut) {
    // A command that closed its output has ended or is about to.
    waitpid(pid, &status, 0);
  } else {
    waitpid(pid, &status, 0);
    return fail("密码命令超时");
  }
  // Example: "s3cret\nextra" gives "s3cret", and output with no line break is taken whole.
  const size_t end = out.find_first_of("\r\n");
  std::string line = out.substr(0, end);
  // Zeros overwrite the whole output before the string is destroyed; only the extracted line
  // remains.
  std::fill(out.begin(), out.end(), '\0');
  // The password counts only when the shell exited normally with status 0.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail("密码命令失败");
  if (line.empty()) return fail("密码命令没有输出密码");
  return line;
}

std::optional<std::string> LookupCalDavPassword(const std::string& url, const std::string& user) {
  ServicePtr service = Open();
  if (!service) return std::nullopt;
  GError* error = nullptr;
  Attributes attrs = AttributesOf(url, user);
  // No SECRET_SEARCH_UNLOCK: a locked item answers nothing rather than prompting.
  GList* items = secret_service_search_sync(service.get(), &kSchema, attrs.get(),
                                            SECRET_SEARCH_LOAD_SECRETS, nullptr, &error);
  // A search error is treated like an empty result: no password.
  if (error) {
    g_error_free(error);
    return std::nullopt;
  }
  std::optional<std::string> password;
  // The first unlocked item with text wins. Locked items are skipped because the search never
  // unlocks them.
  for (GList* it = items; it && !password; it = it->next) {
    auto* item = static_cast<SecretItem*>(it->data);
    if (secret_item_get_locked(item)) continue;
    if (SecretValue* value = secret_item_get_secret(item)) {
      if (const gchar* text = secret_value_get_text(value)) password = text;
      secret_value_unref(value);
    }
  }
  // The list and its items are released only after the text has been copied into password.
  g_list_free_full(items, g_object_unref);
  return password;
}

bool StoreCalDavPassword(const std::string& url, const std::string& user,
                         const std::string& password) {
  ServicePtr service = Open();
  if (!service) return false;
  GError* error = nullptr;
  Attributes attrs = AttributesOf(url, user);
  // A length of -1 reads the password up to its first NUL.
  SecretValue* value = secret_value_new(password.c_str(), -1, "text/plain");
  const std::string label = "VeskoRiLi 日历同步 (" + user + ")";
  const gboolean ok =
      secret_service_store_sync(service.get(), &kSchema, attrs.get(), SECRET_COLLECTION_DEFAULT,
                                label.c_str(), value, nullptr, &error);
  secret_value_unref(value);
  // Any error gives false; otherwise the store call's own result is returned.
  if (error) {
    g_error_free(error);
    return false;
  }
  return ok;
}

std::optional<std::string> FindCalDavPassword(const CalDavSettings& settings, std::string& why) {
  // A configured command is final: its failure is returned as is, without trying the keyring.
  if (!settings.passCommand.empty())
    return RunPasswordCommand(settings.passCommand, kPasswordCommandSeconds, &why);
  if (std::optional<std::string> stored = LookupCalDavPassword(settings.url, settings.user))
    return stored;
  // The reason comes from probing the service, which opens a second connection.
  why = SecretServiceAvailable() ? "密钥环中没有保存密码" : "没有可用的密钥环，也没有设置密码命令";
  return std::nullopt;
}

// Opens a connection and closes it again at once.
bool SecretServiceAvailable() { return static_cast<bool>(Open()); }

}  // namespace vr
