#pragma once
#include <memory>

#include "tests/support/ChildProcess.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempFolder.h"

namespace vr::test {

// gnome-keyring's Secret Service on a private session bus, its login
// collection made and unlocked with a test password, in a home of its own.
class TestKeyring {
 public:
  bool Start() {
    if (!OnPath("gnome-keyring-daemon") || !bus_.Start(PrivateBus::Services::kNoServiceFiles))
      return false;
    runtime_ = std::make_unique<EnvGuard>("XDG_RUNTIME_DIR", home_.Path().c_str());
    homeEnv_ = std::make_unique<EnvGuard>("HOME", home_.Path().c_str());
    dataEnv_ = std::make_unique<EnvGuard>("XDG_DATA_HOME", home_.File("data").c_str());
    return Spawn({"sh", "-c",
                  "printf %s keyring-test-password | exec gnome-keyring-daemon --foreground "
                  "--components=secrets --unlock"},
                 &daemon_);
  }
  void Stop() { daemon_.Stop(); }

 private:
  TempFolder home_;
  PrivateBus bus_;
  std::unique_ptr<EnvGuard> runtime_, homeEnv_, dataEnv_;
  ProcessGroup daemon_;
};

}  // namespace vr::test
