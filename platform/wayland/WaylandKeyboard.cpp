/*
 * Wraps an xkb context, keymap and state so that the compositor's keymap text and modifier events
 * turn key codes into key and character events. SetKeymap must succeed before KeyEvents yields
 * anything; until then state_ is null and every query returns empty, zero or false. SetModifiers
 * keeps state_ in step with the compositor, and both Mods and the typed character read from it.
 */
#include "platform/wayland/WaylandKeyboard.h"

#include "base/Utf8.h"
#include "platform/linux/X11KeyMap.h"

namespace vr {
namespace {

// wl_keyboard sends Linux evdev codes; xkb numbers keys 8 higher, as X does.
constexpr uint32_t kEvdevToXkb = 8;

}  // namespace

// The context may be null, and then SetKeymap fails on every call.
WaylandKeyboard::WaylandKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

WaylandKeyboard::~WaylandKeyboard() {
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (context_) xkb_context_unref(context_);
}

bool WaylandKeyboard::SetKeymap(const char* text) {
  if (!context_) return false;
  xkb_keymap* keymap = xkb_keymap_new_from_string(context_, text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return false;
  xkb_state* state = xkb_state_new(keymap);
  if (!state) {
    xkb_keymap_unref(keymap);
    return false;
  }
  // keymap_ and state_ are always replaced together, so a non-null state_ implies a non-null
  // keymap_, which KeyEvents relies on when it reads keymap_.
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  return true;
}

void WaylandKeyboard::SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                                   uint32_t group) {
  // The latched and depressed layout arguments are zero; group is passed as the locked layout.
  if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

uint32_t WaylandKeyboard::Mods() const {
  if (!state_) return 0;
  auto active = [&](const char* name) {
    return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  uint32_t mods = 0;
  if (active(XKB_MOD_NAME_SHIFT)) mods |= winmod::kShift;
  if (active(XKB_MOD_NAME_CTRL)) mods |= winmod::kControl;
  if (active(XKB_MOD_NAME_ALT)) mods |= winmod::kAlt;
  if (active(XKB_MOD_NAME_LOGO)) mods |= winmod::kSuper;
  return mods;
}

std::vector<WindowEvent> WaylandKeyboard::KeyEvents(uint32_t evdevKey, bool down,
                                                    bool repeat) const {
  std::vector<WindowEvent> events;
  if (!state_) return events;
  // For example, evdev KEY_A (30) becomes xkb keycode 38.
  const xkb_keycode_t code = evdevKey + kEvdevToXkb;
  // The key is named by its unshifted symbol, as under X11: Shift+1 is the
  // key '1' typing '!'.
  const xkb_keysym_t* syms = nullptr;
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, code);
  // Level 0 of the key's current layout gives the symbol with no modifiers applied, whatever
  // Shift's state.
  const int count = xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &syms);
  const xkb_keysym_t sym = count > 0 ? syms[0] : XKB_KEY_NoSymbol;
  WindowEvent key;
  key.type = down ? WindowEventType::kKeyDown : WindowEventType::kKeyUp;
  key.virtualKey = KeysymToVirtualKey(sym);
  key.repeat = repeat;
  key.mods = Mods();
  // A key with no virtual key sends no key event but can still type a character below.
  if (key.virtualKey) events.push_back(key);
  // A release never types a character.
  if (!down) return events;
  // As under X11: control characters (Return, Tab, Ctrl+letter) are typed
  // too, Delete types nothing.
  const char32_t c = xkb_state_key_get_utf32(state_, code);
  if (c != 0 && c != 0x7F) {
    WindowEvent ch;
    ch.type = WindowEventType::kChar;
    ch.codePoint = c;
    AppendUtf8(c, &ch.text);
    ch.mods = key.mods;
    ch.repeat = repeat;
    events.push_back(ch);
  }
  return events;
}

bool WaylandKeyboard::KeyRepeats(uint32_t evdevKey) const {
  // Uses the same +8 offset as KeyEvents and returns false while no keymap is set.
  return keymap_ && xkb_keymap_key_repeats(keymap_, evdevKey + kEvdevToXkb);
}

}  // namespace vr
