/*
 * Tests a library that is opened only when first needed: each table case loads one shared library,
 * binds one function through the callback given to Load, and checks either that the bound pointer
 * works or that Error() names what was missing. The first Load's result is kept, so a second Load
 * with a different callback returns the same answer.
 */
#include "platform/LateLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"

namespace vr {
namespace {

struct LateCase {
  const char* name;
  const char* soname;
  const char* function;
  bool loads;
  const char* errorNames;  // what Error() must mention when it does not load
};

class LateLibraryTable : public ::testing::TestWithParam<LateCase> {};

TEST_P(LateLibraryTable, Load_BindsOrSaysWhatIsMissing) {
  const LateCase& c = GetParam();
  LateLibrary library(c.soname);
  double (*fn)(double) = nullptr;
  // Bind writes through the captured `fn`, so a successful load leaves `fn` pointing into the
  // library.
  auto bind = [&](LateLibrary& l) { return l.Bind(fn, c.function); };
  EXPECT_EQ(library.Load(bind), c.loads);
  // A second call answers the first one's result without trying again.
  EXPECT_EQ(library.Load([](LateLibrary&) { return true; }), c.loads);
  if (c.loads) {
    ASSERT_NE(fn, nullptr);
    // cos(0.0) is exactly 1.0, so this shows `fn` really is the library's cosine.
    EXPECT_DOUBLE_EQ(fn(0.0), 1.0);
    EXPECT_TRUE(library.Error().empty());
  } else {
    // The missing library's or function's name must appear; the Present case's empty name is never
    // searched for.
    EXPECT_NE(library.Error().find(c.errorNames), std::string::npos) << library.Error();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LateLibraryTable,
    ::testing::Values(LateCase{"Present", "libm.so.6", "cos", true, ""},
                      LateCase{"MissingLibrary", "libvr-not-installed.so.9", "cos", false,
                               "libvr-not-installed.so.9"},
                      LateCase{"MissingFunction", "libm.so.6", "vr_no_such_function", false,
                               "vr_no_such_function"}),
    [](const ::testing::TestParamInfo<LateCase>& info) { return test::NamePart(info.param.name); });

}  // namespace
}  // namespace vr
