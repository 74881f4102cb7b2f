// The display script: every text of the layout and menu documents that are
// packed into the program, converted by each Traditional profile, leaves no
// character that OpenCC's own character table (STCharacters) knows only as a
// Simplified form; controls convert once when their text is set, and the
// user's own texts stay as they are.
#include "ui/core/TextScript.h"

#include <gtest/gtest.h>
#include <opencc/MarisaDict.hpp>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/controls/UIComboBox.h"
#include "ui/core/UIControl.h"

namespace vr {
namespace {

// The Simplified-to-Traditional character table OpenCC converts with.
opencc::MarisaDictPtr LoadCharacterTable() {
  std::FILE* file = std::fopen("/usr/share/opencc/STCharacters.ocd2", "rb");
  if (!file) return nullptr;
  opencc::MarisaDictPtr dict = opencc::MarisaDict::NewFromFile(file);
  std::fclose(file);
  return dict;
}

// The UTF-8 characters of a text.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

// A character the table maps only to other characters: Simplified-only.
bool SimplifiedOnly(const opencc::MarisaDict& table, const std::string& character) {
  const opencc::Optional<const opencc::DictEntry*> entry =
      table.Match(character.data(), character.size());
  if (entry.IsNull()) return false;
  for (const std::string& value : entry.Get()->Values())
    if (value == character) return false;
  return true;
}

// Hong Kong's own standard writes some characters as the mainland does (户,
// not 戶): the profile turns the Traditional form back into it on purpose, so
// such a character is the region's form, not one left unconverted.
bool RegionalForm(const opencc::MarisaDict& table, const std::string& character,
                  TextScript script) {
  const opencc::Optional<const opencc::DictEntry*> entry =
      table.Match(character.data(), character.size());
  if (entry.IsNull()) return false;
  for (const std::string& traditional : entry.Get()->Values())
    if (ConvertTextScript(traditional, script) == character) return true;
  return false;
}

// Every txt and tips text of the documents under resources/.
std::vector<std::string> PackTexts() {
  std::vector<std::string> texts;
  for (const auto& file :
       std::filesystem::recursive_directory_iterator(std::string(VR_SOURCE_DIR) + "/resources")) {
    if (file.path().extension() != ".xml") continue;
    pugi::xml_document doc;
    if (!doc.load_file(file.path().c_str())) continue;
    for (pugi::xpath_node node : doc.select_nodes("//*[@txt or @tips]")) {
      for (const char* name : {"txt", "tips"}) {
        const std::string text = node.node().attribute(name).value();
        if (!text.empty()) texts.push_back(text);
      }
    }
  }
  return texts;
}

TEST(TextScript, PackTexts_Traditional_LeaveNoSimplifiedOnlyCharacter) {
  const opencc::MarisaDictPtr table = LoadCharacterTable();
  ASSERT_TRUE(table) << "OpenCC's STCharacters.ocd2 (libopencc-data)";
  const std::vector<std::string> texts = PackTexts();
  ASSERT_GT(texts.size(), 100u);
  // The table does find the Simplified characters of the texts as written.
  size_t simplified = 0;
  for (const std::string& text : texts)
    for (const std::string& c : Characters(text)) simplified += SimplifiedOnly(*table, c);
  ASSERT_GT(simplified, 100u);
  for (TextScript script : {TextScript::kTraditionalTaiwan, TextScript::kTraditionalHongKong}) {
    size_t changed = 0;
    for (const std::string& text : texts) {
      const std::string converted = ConvertTextScript(text, script);
      changed += converted != text;
      for (const std::string& c : Characters(converted))
        EXPECT_TRUE(!SimplifiedOnly(*table, c) || RegionalForm(*table, c, script))
            << TextScriptCode(script) << ": " << converted;
    }
    // The texts are Simplified Chinese: most of them change.
    EXPECT_GT(changed, texts.size() / 2) << TextScriptCode(script);
  }
}

TEST(TextScript, Locale_DecidesWhenNotStored) {
  EXPECT_EQ(ParseTextScript("", "zh_TW.UTF-8"), TextScript::kTraditionalTaiwan);
  EXPECT_EQ(ParseTextScript("", "zh_HK.UTF-8"), TextScript::kTraditionalHongKong);
  EXPECT_EQ(ParseTextScript("", "zh_MO"), TextScript::kTraditionalHongKong);
  EXPECT_EQ(ParseTextScript("", "zh_CN.UTF-8"), TextScript::kSimplified);
  EXPECT_EQ(ParseTextScript("", ""), TextScript::kSimplified);
  EXPECT_EQ(ParseTextScript("hans", "zh_TW.UTF-8"), TextScript::kSimplified);
  EXPECT_EQ(ParseTextScript("hant-hk", "zh_CN.UTF-8"), TextScript::kTraditionalHongKong);
}

TEST(TextScript, SetText_ConvertsOnce_LiteralTextStays) {
  ASSERT_TRUE(SetTextScript(TextScript::kTraditionalTaiwan));
  UIControl* label = new UIControl();
  label->SetText("农历日期");
  EXPECT_EQ(label->Text(), "農曆日期");
  UIControl* note = new UIControl();
  note->SetLiteralText(true);
  note->SetText("买菜");  // the user's own words
  EXPECT_EQ(note->Text(), "买菜");
  ASSERT_TRUE(SetTextScript(TextScript::kSimplified));
  label->SetText("农历日期");
  EXPECT_EQ(label->Text(), "农历日期");
  label->Release();
  note->Release();
}

// A server's calendar names are its own words: the combo shows them as
// written in every script, in its box and in its drop-down rows, while its
// program items follow the script.
TEST(TextScript, ComboItems_ServerNamesStay_ProgramItemsConverted) {
  ASSERT_TRUE(SetTextScript(TextScript::kTraditionalTaiwan));
  UIComboBox* combo = new UIComboBox();
  combo->AddLiteralItem("家庭日历");  // as the server names it
  combo->AddItem("新建日历");
  EXPECT_EQ(combo->Items(), (std::vector<std::string>{"家庭日历", "新建日曆"}));
  combo->SetCurSel(0);
  EXPECT_EQ(combo->Text(), "家庭日历");
  UIControl* row = combo->CreateItem(0);
  EXPECT_EQ(row->Text(), "家庭日历");
  row->Release();
  combo->SetCurSel(1);
  EXPECT_EQ(combo->Text(), "新建日曆");
  // A script change converts the program's items again, never the server's.
  ASSERT_TRUE(SetTextScript(TextScript::kSimplified));
  combo->ReapplyTextScript();
  EXPECT_EQ(combo->Items(), (std::vector<std::string>{"家庭日历", "新建日历"}));
  EXPECT_EQ(combo->Text(), "新建日历");
  combo->Release();
}

// A change of script reaches texts set before it, from the program's own
// words: Simplified → Taiwan → Hong Kong → Simplified, the user's text as
// written throughout, tips included.
TEST(TextScript, ScriptChanged_Reapply_TextsFollowFromTheirSource) {
  ASSERT_TRUE(SetTextScript(TextScript::kSimplified));
  UIControl* root = new UIControl();
  UIControl* label = new UIControl();
  UIControl* note = new UIControl();
  root->AddChild(label);
  root->AddChild(note);
  label->SetText("软件");
  (void)label->SetAttribute("tips", "下一个月");
  note->SetLiteralText(true);
  note->SetText("买软件");
  const struct {
    TextScript script;
    const char* text;
    const char* tips;
  } steps[] = {{TextScript::kTraditionalTaiwan, "軟體", "下一個月"},
               {TextScript::kTraditionalHongKong, "軟件", "下一個月"},
               {TextScript::kSimplified, "软件", "下一个月"}};
  for (const auto& step : steps) {
    ASSERT_TRUE(SetTextScript(step.script));
    root->ReapplyTextScript();
    EXPECT_EQ(label->Text(), step.text) << TextScriptCode(step.script);
    EXPECT_EQ(label->Tips(), step.tips) << TextScriptCode(step.script);
    EXPECT_EQ(note->Text(), "买软件") << TextScriptCode(step.script);
  }
  root->Release();
}

}  // namespace
}  // namespace vr
