#pragma once
#include <mutex>
#include <string>

namespace vr {

// A shared library the program only needs for a feature used later (TLS and
// HTTP, iCalendar, the keyring, script conversion, the accessibility bridge):
// it is not linked, so the process does not map it, relocate it and run its
// initialisers at start; it is opened on the first call that needs it.
//
// A library that cannot be opened, or lacks a function, leaves the feature
// unavailable with a readable reason (Error()) instead of a crash.
class LateLibrary {
 public:
  // `soname`: the name the dynamic linker finds it by ("libcurl.so.4").
  explicit LateLibrary(const char* soname) : soname_(soname) {}
  LateLibrary(const LateLibrary&) = delete;
  LateLibrary& operator=(const LateLibrary&) = delete;

  // Opens the library once (later calls answer the first one's result), then
  // resolves every function with `bind`, which calls Bind() for each; false
  // if the library or one function is missing. Safe from several threads.
  template <class BindAll>
  bool Load(BindAll bind) {
    std::call_once(once_, [&] {
      if (Open()) loaded_ = bind(*this);
    });
    return loaded_;
  }

  // Sets `fn` to the library's function `name`; false (and Error()) if absent.
  template <class Fn>
  bool Bind(Fn*& fn, const char* name) {
    fn = reinterpret_cast<Fn*>(Symbol(name));
    return fn != nullptr;
  }

  const std::string& Error() const { return error_; }
  const char* Soname() const { return soname_; }

 private:
  bool Open();
  void* Symbol(const char* name);

  const char* soname_;
  void* handle_ = nullptr;
  bool loaded_ = false;
  std::string error_;
  std::once_flag once_;
};

// Says on stderr, once per library, why a late library's feature is missing,
// then ends the process: for the few calls that have no failure to report.
[[noreturn]] void LateLibraryMissing(const LateLibrary& library);

}  // namespace vr

// Declares a late library's table of functions (`Calls`, one member per
// function the X-macro `LIST` names, bound on the first call) and the two
// ways into it:
//   const Calls* TryName(std::string* error = nullptr);  // null if it cannot
//                                                        // be opened (`error` says why)
//   const Calls& Name();  // calls with no failure to report: a missing
//                         // library ends the process with its reason
#define VR_LATE_DECLARE_MEMBER(name) decltype(&::name) name = nullptr;
#define VR_DECLARE_LATE_LIBRARY(Name, Calls, LIST)      \
  namespace vr {                                        \
  struct Calls {                                        \
    LIST(VR_LATE_DECLARE_MEMBER)                        \
  };                                                    \
  const Calls* Try##Name(std::string* error = nullptr); \
  const Calls& Name();                                  \
  }

// Defines what VR_DECLARE_LATE_LIBRARY declares, in the one source file
// that includes the library's header with the table's name defined;
// `soname` is the name the dynamic linker finds the library by.
#define VR_LATE_BIND_INTO_TABLE(name) all = library.Bind(table.name, #name) && all;
#define VR_DEFINE_LATE_LIBRARY(Name, Calls, LIST, soname)          \
  namespace vr {                                                   \
  namespace {                                                      \
  LateLibrary g##Name##Library(soname);                            \
  Calls g##Name##Table;                                            \
  bool Bind##Name(LateLibrary& library) {                          \
    Calls& table = g##Name##Table;                                 \
    bool all = true;                                               \
    LIST(VR_LATE_BIND_INTO_TABLE)                                  \
    return all;                                                    \
  }                                                                \
  }                                                                \
  const Calls* Try##Name(std::string* error) {                     \
    if (g##Name##Library.Load(Bind##Name)) return &g##Name##Table; \
    if (error) *error = g##Name##Library.Error();                  \
    return nullptr;                                                \
  }                                                                \
  const Calls& Name() {                                            \
    if (const Calls* calls = Try##Name()) return *calls;           \
    LateLibraryMissing(g##Name##Library);                          \
  }                                                                \
  }
