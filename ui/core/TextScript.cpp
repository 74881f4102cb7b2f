/*
 * Maps locale names and script codes to a TextScript, keeps the process-wide script in a
 * function-local static, and converts text through OpenCC converters opened lazily, one per
 * Traditional script, and cached for the life of the process. Whenever a converter cannot be
 * opened or a conversion fails, the text is returned as it was given. Setting the script only
 * records it; texts already stored in controls keep their script until
 * UIControl::ReapplyTextScript runs over them.
 */
#include "ui/core/TextScript.h"

#include "ui/core/OpenccCalls.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vr {
namespace {

// An opened OpenCC profile; opencc_open returns (opencc_t)-1 on failure.
struct Converter {
  // Starts in the failed state, so a converter whose Open never ran or failed has nothing for the
  // destructor to close.
  opencc_t handle = reinterpret_cast<opencc_t>(-1);
  bool Open(const char* profile) {
    // Without the library the text stays as written: a script, not a crash.
    if (!TryOpencc()) return false;
    handle = opencc_open(profile);
    return Ok();
  }
  bool Ok() const { return handle != reinterpret_cast<opencc_t>(-1); }
  ~Converter() {
    if (Ok()) opencc_close(handle);
  }
  std::string Convert(const std::string& text) const {
    // Empty text skips the library call altogether.
    if (!Ok() || text.empty()) return text;
    char* out = opencc_convert_utf8(handle, text.data(), text.size());
    if (!out) return text;
    // Copied up to the terminating NUL before the library's buffer is freed with the library's own
    // free function.
    std::string result(out);
    opencc_convert_utf8_free(out);
    return result;
  }
};

// Simplified gives null because it needs no converter; callers treat null as "leave the text
// alone".
const char* ProfileOf(TextScript script) {
  switch (script) {
    case TextScript::kTraditionalTaiwan:
      return "s2twp.json";
    case TextScript::kTraditionalHongKong:
      return "s2hk.json";
    case TextScript::kSimplified:
      break;
  }
  return nullptr;
}

// One converter per Traditional script, opened on first use and kept.
const Converter* ConverterFor(TextScript script) {
  // Indexed by the enum value; the Simplified slot is never filled because ProfileOf returns null
  // for it first.
  static std::unique_ptr<Converter> converters[3];
  const char* profile = ProfileOf(script);
  if (!profile) return nullptr;
  std::unique_ptr<Converter>& slot = converters[static_cast<int>(script)];
  // A failed open still fills the slot, so later calls return null at once without retrying and
  // the message is printed only once per script.
  if (!slot) {
    slot = std::make_unique<Converter>();
    if (!slot->Open(profile))
      std::fprintf(stderr, "text script: the OpenCC profile %s could not be loaded\n", profile);
  }
  return slot->Ok() ? slot.get() : nullptr;
}

TextScript& Current() {
  // Function-local static, initialised on first use.
  static TextScript script = TextScript::kSimplified;
  return script;
}

}  // namespace

TextScript TextScriptOfLocale(std::string_view locale) {
  // rfind at position 0 is a prefix test: "zh_TW.UTF-8" gives Taiwan, while a bare "zh" or the
  // lower-case "zh_tw" gives Simplified.
  if (locale.rfind("zh_TW", 0) == 0) return TextScript::kTraditionalTaiwan;
  if (locale.rfind("zh_HK", 0) == 0 || locale.rfind("zh_MO", 0) == 0)
    return TextScript::kTraditionalHongKong;
  return TextScript::kSimplified;
}

std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, as the C library treats it; when none is set the result
    // is empty, which TextScriptOfLocale maps to Simplified.
    if (value && *value) return value;
  }
  return {};
}

TextScript ParseTextScript(std::string_view code, std::string_view locale) {
  // The codes are matched exactly and case-sensitively; any other code defers to the locale.
  if (code == "hans") return TextScript::kSimplified;
  if (code == "hant-tw") return TextScript::kTraditionalTaiwan;
  if (code == "hant-hk") return TextScript::kTraditionalHongKong;
  return TextScriptOfLocale(locale);
}

// Inverse of ParseTextScript for its three codes.
const char* TextScriptCode(TextScript script) {
  switch (script) {
    case TextScript::kTraditionalTaiwan:
      return "hant-tw";
    case TextScript::kTraditionalHongKong:
      return "hant-hk";
    case TextScript::kSimplified:
      break;
  }
  return "hans";
}

bool SetTextScript(TextScript script) {
  // A failed load also resets a Traditional script chosen earlier back to Simplified, so the
  // current script always has a working converter or needs none.
  if (script != TextScript::kSimplified && !ConverterFor(script)) {
    Current() = TextScript::kSimplified;
    return false;
  }
  Current() = script;
  return true;
}

TextScript CurrentTextScript() { return Current(); }

std::string ConvertTextScript(const std::string& text, TextScript script) {
  const Converter* converter = ConverterFor(script);
  return converter ? converter->Convert(text) : text;
}

std::string ToDisplayScript(const std::string& text) {
  // Shortcut that skips the converter lookup for the common case.
  if (Current() == TextScript::kSimplified) return text;
  return ConvertTextScript(text, Current());
}

// Simplified and any other value fall through to the SC face.
const char* ScriptFontFace(TextScript script) {
  switch (script) {
    case TextScript::kTraditionalTaiwan:
      return "Noto Sans CJK TC";
    case TextScript::kTraditionalHongKong:
      return "Noto Sans CJK HK";
    case TextScript::kSimplified:
      break;
  }
  return "Noto Sans CJK SC";
}

}  // namespace vr
