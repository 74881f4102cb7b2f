/*
 * Tests WaylandKeyboard, which turns evdev key codes into key-down, key-up and character events
 * through an xkb keymap given as text, the form a compositor sends. UsKeymapText builds a US
 * layout with libxkbcommon and serialises it. When the system has no xkb data it returns an empty
 * string and the tests skip. Modifier state comes from SetModifiers and applies to the KeyEvents
 * calls that follow. A SetKeymap that fails leaves the previous keymap in use.
 */
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

#include "platform/VirtualKeys.h"
#include "platform/wayland/WaylandKeyboard.h"

namespace vr {
namespace {

// A US keymap as a compositor would send it (text form).
std::string UsKeymapText() {
  // Every context and keymap created here is unreffed before returning. A null keymap, for example
  // when no layout data is installed, leaves the text empty.
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_rule_names names{};
  names.layout = "us";
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  std::string text;
  if (keymap) {
    // libxkbcommon returns a malloc'd string that the caller owns, hence std::free; a null result
    // gives an empty text.
    char* raw = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    text = raw ? raw : "";
    std::free(raw);
    xkb_keymap_unref(keymap);
  }
  xkb_context_unref(context);
  return text;
}

TEST(WaylandKeyboard, KeysThroughTheKeymap_GiveOurKeysAndCharacters) {
  const std::string map = UsKeymapText();
  if (map.empty()) GTEST_SKIP() << "no xkb data (xkb-data)";
  WaylandKeyboard keys;
  ASSERT_TRUE(keys.SetKeymap(map.c_str()));
  // Shift is modifier index 0 of the keymap's first modifiers.
  const uint32_t kShiftMask = 1;
  struct Row {
    uint32_t evdev;
    bool shift;
    int vk;
    char32_t typed;  // 0: no character
  };
  const Row rows[] = {
      {KEY_A, false, 'A', U'a'},
      {KEY_A, true, 'A', U'A'},
      {KEY_1, true, '1', U'!'},
      {KEY_ENTER, false, vk::kReturn, U'\r'},
      {KEY_BACKSPACE, false, vk::kBack, U'\b'},
      {KEY_DELETE, false, vk::kDelete, 0},
      {KEY_LEFT, false, vk::kLeft, 0},
      {KEY_F5, false, vk::kF1 + 4, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "evdev " << row.evdev << (row.shift ? " +shift" : ""));
    // Only the first modifier value is set, to Shift's bit or to none, so each row starts from a
    // known state.
    keys.SetModifiers(row.shift ? kShiftMask : 0, 0, 0, 0);
    const auto events = keys.KeyEvents(row.evdev, true, false);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].type, WindowEventType::kKeyDown);
    EXPECT_EQ(events[0].virtualKey, row.vk);
    EXPECT_EQ((events[0].mods & winmod::kShift) != 0, row.shift);
    // A key that types something gives a kChar after its kKeyDown: Enter gives '\r' and Backspace
    // '\b'. Delete, Left and F5 give the key-down alone.
    if (row.typed) {
      ASSERT_EQ(events.size(), 2u);
      EXPECT_EQ(events[1].type, WindowEventType::kChar);
      EXPECT_EQ(events[1].codePoint, row.typed);
    } else {
      EXPECT_EQ(events.size(), 1u);
    }
    // A release gives a single kKeyUp and never a character.
    const auto up = keys.KeyEvents(row.evdev, false, false);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, WindowEventType::kKeyUp);
  }
}

TEST(WaylandKeyboard, BrokenKeymap_IsRefusedAndTheOldOneStays) {
  const std::string map = UsKeymapText();
  if (map.empty()) GTEST_SKIP() << "no xkb data (xkb-data)";
  WaylandKeyboard keys;
  EXPECT_TRUE(keys.KeyEvents(KEY_A, true, false).empty());  // no keymap yet: nothing
  ASSERT_TRUE(keys.SetKeymap(map.c_str()));
  EXPECT_FALSE(keys.SetKeymap("xkb_keymap { this is not a keymap"));
  EXPECT_EQ(keys.KeyEvents(KEY_A, true, false).at(0).virtualKey, 'A');
  // Repeat follows the keymap: a letter key repeats, Shift does not.
  EXPECT_TRUE(keys.KeyRepeats(KEY_A));
  EXPECT_FALSE(keys.KeyRepeats(KEY_LEFTSHIFT));
}

}  // namespace
}  // namespace vr
