#pragma once
#include <string>
#include <string_view>

// The script the program's texts are shown in. Every text is written in
// Simplified Chinese; for Traditional Chinese readers it is converted with
// OpenCC once, when a control's text is set (never while painting), by the
// profile of the reader's region: s2twp (Taiwan, with its phrases) or s2hk
// (Hong Kong). The user's own texts (notes, names, accounts) are never
// converted: the controls that show them are marked literal.
namespace vr {

enum class TextScript { kSimplified, kTraditionalTaiwan, kTraditionalHongKong };

// "hans", "hant-tw", "hant-hk"; anything else (the empty default) means the
// locale's choice.
TextScript ParseTextScript(std::string_view code, std::string_view locale);
const char* TextScriptCode(TextScript script);
// The locale's choice: zh_TW → Taiwan, zh_HK and zh_MO → Hong Kong, any
// other → Simplified. `locale` is a POSIX locale name ("zh_TW.UTF-8").
TextScript TextScriptOfLocale(std::string_view locale);
// LC_ALL, else LC_MESSAGES, else LANG, as the C library picks a locale.
std::string EnvironmentLocale();

// The process-wide script (UI thread). Setting it loads the OpenCC profile;
// false (and Simplified kept) when the profile cannot be loaded.
bool SetTextScript(TextScript script);
TextScript CurrentTextScript();

// `text` in the current script; Simplified text is returned as it is.
std::string ToDisplayScript(const std::string& text);
// `text` in a given script, without touching the process-wide one.
std::string ConvertTextScript(const std::string& text, TextScript script);

// The CJK font face whose glyph shapes are the script's own.
const char* ScriptFontFace(TextScript script);

}  // namespace vr
