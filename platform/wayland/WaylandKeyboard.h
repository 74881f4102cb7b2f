#pragma once
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <vector>

#include "platform/WindowEvent.h"

namespace vr {

// The keyboard as the compositor describes it: its xkb keymap and the state
// of the modifiers, turning key codes into the key and character events of
// our windows.
class WaylandKeyboard {
 public:
  WaylandKeyboard();
  ~WaylandKeyboard();
  WaylandKeyboard(const WaylandKeyboard&) = delete;
  WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

  // A keymap in xkb's text form (what wl_keyboard.keymap maps in); false
  // when it cannot be compiled, and the old one stays.
  bool SetKeymap(const char* text);
  void SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  // winmod bits of the modifiers held now.
  uint32_t Mods() const;
  // The events of one key (an evdev code, as wl_keyboard sends it) going
  // down or up: a key event, and for a press the character it types if any.
  std::vector<WindowEvent> KeyEvents(uint32_t evdevKey, bool down, bool repeat) const;
  bool KeyRepeats(uint32_t evdevKey) const;

 private:
  xkb_context* context_;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

}  // namespace vr
