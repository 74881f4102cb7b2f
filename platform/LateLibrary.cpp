#include "platform/LateLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace vr {

bool LateLibrary::Open() {
  // RTLD_LOCAL: its symbols stay out of the global scope, so nothing loaded
  // later binds to them by accident. Never closed: libraries such as OpenSSL
  // register exit handlers and cannot be unloaded safely.
  handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = std::string("cannot load ") + soname_ + ": " + (why ? why : "unknown reason");
    return false;
  }
  return true;
}

void* LateLibrary::Symbol(const char* name) {
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address) {
    error_ = std::string(soname_) + " has no " + name;
  }
  return address;
}

void LateLibraryMissing(const LateLibrary& library) {
  std::fprintf(stderr, "veskorili: %s\n", library.Error().c_str());
  std::exit(EXIT_FAILURE);
}

}  // namespace vr
