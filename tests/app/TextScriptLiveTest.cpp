// 简体 / 繁體 chosen in the settings applies at once: the open widget sets its
// texts again (layout texts, the grid's lunar names and festivals, the date
// line) in the new script, without a restart, and back.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/WidgetWindowTest.h"
#include "ui/core/TextScript.h"

namespace vr {
namespace {

// Every text of the tree, one a line.
void CollectTexts(UIControl* control, std::string* out) {
  *out += control->Text() + "\n";
  for (UIControl* child : control->Children()) CollectTexts(child, out);
}

class TextScriptLiveTest : public test::WidgetWindowTest {
 protected:
  void TearDown() override {
    (void)SetTextScript(TextScript::kSimplified);
    WidgetWindowTest::TearDown();
  }
  std::string Texts() {
    std::string texts;
    CollectTexts(window_.get(), &texts);
    return texts;
  }
};

TEST_F(TextScriptLiveTest, ScriptChosen_OpenWidget_TextsFollowAtOnce) {
  Open("textscript=hans\n");  // the clock stands on 正月初一
  const std::string simplified = Texts();
  ASSERT_NE(simplified.find("春节"), std::string::npos);

  GetGlobalSetting().SetTextScript("hant-tw");
  sys_.RunUntilIdle();
  const std::string taiwan = Texts();
  EXPECT_NE(taiwan.find("春節"), std::string::npos);
  EXPECT_EQ(taiwan.find("春节"), std::string::npos);
  // Every text is now as the Taiwan profile writes it.
  EXPECT_EQ(ConvertTextScript(simplified, TextScript::kTraditionalTaiwan), taiwan);

  GetGlobalSetting().SetTextScript("hans");
  sys_.RunUntilIdle();
  EXPECT_EQ(Texts(), simplified);
}

}  // namespace
}  // namespace vr
