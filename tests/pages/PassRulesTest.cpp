// The vault's checks in their order, on the records manager's lock code
// (fresh and changed), and the search's match over the four fields.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "pages/CodeThrottle.h"
#include "pages/PassRules.h"
#include "platform/Clock.h"
#include "records/NoteMgr.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

namespace vr::pass_rules {
namespace {

struct EditCase {
  std::string name;
  PassData entry;
  std::string confirmation;
  std::string refusal;
};

class EditRefusalTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditRefusalTest, TypedEntry_EditRefusal_FirstFailingCheckWins) {
  EXPECT_EQ(EditRefusal(GetParam().entry, GetParam().confirmation), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditRefusalTest,
    ::testing::Values(
        // Every check fails: the account is named first.
        EditCase{"AllEmpty", {"", "", "", "", "", 0, {}, {}}, "x", "用户名不能为空"},
        EditCase{"NoPasswordAndNoMatch", {"", "t", "me", "", "", 0, {}, {}}, "x", "密码不能为空"},
        EditCase{"ConfirmationDiffers",
                 {"", "t", "me", "a1", "", 0, {}, {}},
                 "a2",
                 "二次输入密码不相同"},
        EditCase{"EmptyTitleAndAddress", {"", "", "me", "a1", "", 0, {}, {}}, "a1", ""}),
    test::ByName{});

class CodeChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(records_.LoadFile(dir_.File("NoteMgr.db")).status, OpenStatus::Opened);
    records_.SetKdfCost(CheapestKdfCost());
    ASSERT_EQ(records_.OpenVault(NoteMgr::kDefaultLockCode), NoteMgr::VaultResult::kOpened);
  }
  test::TempFolder dir_;
  ManualClock clock_{TimeRecord{}};
  NoteMgr records_{clock_};
};

TEST_F(CodeChangeTest, FreshVault_CodeChangeRefusal_ChecksInOrder) {
  // A wrong old code is named before codes that differ and are too short.
  EXPECT_EQ(CodeChangeRefusal(records_, "123456", "12345", "54321"), "原始密码不正确");
  // Codes that differ are named even when one has five digits.
  EXPECT_EQ(CodeChangeRefusal(records_, "480915", "12345", "123456"), "二次输入密码不相同");
  EXPECT_EQ(CodeChangeRefusal(records_, "480915", "12345", "12345"), "管理密码只能是6位数字");
  EXPECT_EQ(CodeChangeRefusal(records_, "480915", "12a456", "12a456"), "管理密码只能是6位数字");
  // With no code set, an empty old code passes as the default does.
  EXPECT_EQ(CodeChangeRefusal(records_, "", "654321", "654321"), "");
  EXPECT_EQ(CodeChangeRefusal(records_, "480915", "654321", "654321"), "");
}

TEST_F(CodeChangeTest, ChangedCode_CodeChangeRefusal_OnlyNewCodeOpens) {
  ASSERT_TRUE(records_.SetLockCode("654321"));
  EXPECT_EQ(CodeChangeRefusal(records_, "480915", "111111", "111111"), "原始密码不正确");
  EXPECT_EQ(CodeChangeRefusal(records_, "", "111111", "111111"), "原始密码不正确");
  EXPECT_EQ(CodeChangeRefusal(records_, "654321", "111111", "111111"), "");
}

TEST(PassRulesTest, Fields_Matches_FindsTextInAnyOfFour) {
  const PassData inPass{"", "mail", "me", "qq123", "", 1, {}, {}};
  const PassData inUrl{"", "mail", "me", "x", "https://qq.com", 1, {}, {}};
  const PassData inTitle{"", "QQ邮箱qq", "me", "x", "", 1, {}, {}};
  const PassData inUser{"", "mail", "qqme", "x", "", 1, {}, {}};
  const PassData none{"", "QQ", "Qq", "x", "mail.com", 1, {}, {}};
  for (const PassData* hit : {&inPass, &inUrl, &inTitle, &inUser}) EXPECT_TRUE(Matches(*hit, "qq"));
  // Exact substrings: no case folding.
  EXPECT_FALSE(Matches(none, "qq"));
  EXPECT_FALSE(Matches(inPass, ""));
}

}  // namespace
}  // namespace vr::pass_rules

namespace vr {
namespace {

TEST(CodeThrottle, WrongCodesInARow_WaitSeconds_FreeThenDoublingToTheCap) {
  const std::pair<int, int> table[] = {{0, 0},    {5, 0},    {6, 5},    {7, 10},    {8, 20},
                                       {12, 320}, {13, 640}, {14, 900}, {1000, 900}};
  for (const auto& [failures, wait] : table)
    EXPECT_EQ(CodeThrottle::WaitSeconds(failures), wait) << failures;
  CodeThrottle throttle;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(throttle.Failed(), 0);
  EXPECT_EQ(throttle.Failed(), 5);
  throttle.Succeeded();
  EXPECT_EQ(throttle.Failed(), 0);
}

}  // namespace
}  // namespace vr
