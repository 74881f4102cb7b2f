// Menu mnemonics: the "&" marker, the tray's "_" form, which item a letter
// key goes to, and every packed menu giving each item a letter of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "ui/menu/MenuLoader.h"
#include "ui/menu/MenuMnemonic.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

// One row of the label table: the marked label, the shown text with the marker removed, the byte
// offset of the underlined letter (-1 when none), the mnemonic letter in lower case (0 when none),
// and the tray's "_" form of the same label.
struct LabelCase {
  const char* name;
  const char* marked;
  const char* text;
  int underlineAt;
  char32_t letter;
  const char* underscored;
};

class MenuLabelTable : public ::testing::TestWithParam<LabelCase> {};

// Both functions get the same marked string, so one row checks that the parsed label and the tray
// form agree on where the marker was.
TEST_P(MenuLabelTable, Marked_Parse_TextUnderlineLetterAndTrayForm) {
  const LabelCase& c = GetParam();
  const MenuLabel label = ParseMenuLabel(c.marked);
  EXPECT_EQ(label.text, c.text);
  EXPECT_EQ(label.underlineAt, c.underlineAt);
  EXPECT_EQ(label.letter, c.letter);
  EXPECT_EQ(ToUnderscoreMnemonic(c.marked), c.underscored);
}

// "第" is 3 bytes, so the 2 is underlined at 3. A doubled "&" becomes a literal "&", and a trailing
// "&" is kept with no letter. A marker before a non-ASCII character gives no letter but still
// becomes "_" in the tray form. Only the first marker sets the letter, though every marker is
// removed or converted. A literal "_" is doubled in the tray form, and "a_b(" puts the C at 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuLabelTable,
    ::testing::Values(
        // "设置(" is 7 bytes: the S follows them.
        LabelCase{"ChineseWithLetter", "设置(&S)", "设置(S)", 7, U's', "设置(_S)"},
        LabelCase{"LowerCaseMarked", "全选(&a)", "全选(a)", 7, U'a', "全选(_a)"},
        LabelCase{"Digit", "第&2页", "第2页", 3, U'2', "第_2页"},
        LabelCase{"NoMarker", "浅色", "浅色", -1, 0, "浅色"},
        LabelCase{"DoubledAmpersand", "A&&B", "A&B", -1, 0, "A&B"},
        LabelCase{"TrailingAmpersand", "关于&", "关于&", -1, 0, "关于&"},
        LabelCase{"NonAsciiMarked", "&设置", "设置", -1, 0, "_设置"},
        LabelCase{"OnlyTheFirstCounts", "&Open &Save", "Open Save", 0, U'o', "_Open _Save"},
        LabelCase{"UnderscoreKept", "a_b(&C)", "a_b(C)", 4, U'c', "a__b(_C)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The letters are one per item, with 0 for an item without one. The key is the pressed character.
// Current is the highlighted index, or -1 for none. The expected result is an index (-1 for none)
// and whether that item is chosen at once.
struct ChoiceCase {
  const char* name;
  std::vector<char32_t> letters;
  char32_t key;
  int current;
  int index;
  bool activate;
};

class MnemonicChoiceTable : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MnemonicChoiceTable, Letters_Choose_IndexAndWhetherChosen) {
  const ChoiceCase& c = GetParam();
  const MnemonicChoice choice = ChooseByMnemonic(c.letters, c.key, c.current);
  EXPECT_EQ(choice.index, c.index);
  EXPECT_EQ(choice.activate, c.activate);
}

// A letter held by one item chooses it, and an upper-case key matches a lower-case letter. A
// letter shared by several items only moves the highlight to the next holder after the current
// one, wrapping round: with {a, 0, a} and current 2, the next is 0. A zero key matches nothing,
// not even the item whose letter is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MnemonicChoiceTable,
    ::testing::Values(ChoiceCase{"OnlyOne_Chosen", {U'a', U'b', 0}, U'b', -1, 1, true},
                      ChoiceCase{"UpperCaseKey", {U'a', U'b'}, U'B', 0, 1, true},
                      ChoiceCase{"None_Nothing", {U'a', U'b'}, U'c', 0, -1, false},
                      ChoiceCase{"ZeroKey_Nothing", {0, U'a'}, 0, -1, -1, false},
                      ChoiceCase{"Shared_FirstFromNothing", {U'a', 0, U'a'}, U'a', -1, 0, false},
                      ChoiceCase{"Shared_NextAfterCurrent", {U'a', 0, U'a'}, U'a', 0, 2, false},
                      ChoiceCase{"Shared_WrapsRound", {U'a', 0, U'a'}, U'a', 2, 0, false},
                      ChoiceCase{"Shared_FromOtherItem", {U'a', U'b', U'a'}, U'a', 1, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every command of every menu the program shows can be reached by its
// letter: each selectable item has one, and no two items of one menu share it.
void ExpectOwnLetters(const SkinMenu& menu, const std::string& where) {
  // Each call starts its own set, so a sub-menu may reuse a letter of its parent menu.
  std::set<char32_t> seen;
  for (const SkinMenuItem& item : menu.Items()) {
    if (item.type == SkinMenuItem::Type::kSeparator) continue;
    const MenuLabel label = ParseMenuLabel(item.text);
    // A letter of 0 means the parse found no usable marker.
    EXPECT_NE(label.letter, 0u) << where << ": \"" << item.text << "\" has no mnemonic";
    // insert() returns false in .second when the letter is already in the set.
    EXPECT_TRUE(seen.insert(label.letter).second)
        << where << ": \"" << item.text << "\" repeats a letter of its menu";
    // The path grows with each level's shown text, so a failure names the whole route to the item.
    if (item.sub) ExpectOwnLetters(*item.sub, where + " > " + label.text);
  }
}

class PackedMenus : public ::testing::TestWithParam<const char*> {};

TEST_P(PackedMenus, EveryItem_Mnemonic_PresentAndUniqueInItsMenu) {
  ResLoaderMgr loader(EmbeddedPack());
  // BuildFromPack reads through the global resource loader, so the loader is set only for the
  // build.
  SetResLoader(&loader);
  UIRefPtr<SkinMenu> menu = MenuLoader::BuildFromPack(GetParam());
  SetResLoader(nullptr);
  ASSERT_TRUE(menu) << GetParam();
  ExpectOwnLetters(*menu, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Documents, PackedMenus,
                         ::testing::Values("xml\\mainmenu.xml", "xml\\notemenu.xml",
                                           "xml\\editmenu.xml", "xml\\gallerymenu.xml"),
                         [](const auto& info) {
                           std::string name = info.param + 4;  // past "xml\"
                           // For example, "xml\\gallerymenu.xml" becomes "gallerymenu", and the
                           // test is named after it.
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace vr
