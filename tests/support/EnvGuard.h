#pragma once
#include <stdlib.h>

#include <optional>
#include <string>

namespace vr::test {

// Sets (or unsets, with nullptr) an environment variable for one scope and
// restores what was there before.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  EnvGuard(const std::string& name, const std::string& value)
      : EnvGuard(name.c_str(), value.c_str()) {}
  ~EnvGuard() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace vr::test
