#pragma once
#include <string>

namespace vr {

// What the host learns of the page by a script of its own: the pointer shape
// under the mouse, where the text caret is (the input method's candidates go
// there) and text the page copied. The script runs in an isolated world, so
// the page's scripts can neither see nor call its binding.
inline constexpr const char* kWatchWorld = "vesko_host";
inline constexpr const char* kWatchBinding = "__vesko_host";

// The script added to every document of the page, in the world kWatchWorld.
const std::string& PageWatchScript();

// One notice of the watch script.
struct PageNotice {
  enum class Kind { kCursor, kCaret, kCopy } kind = Kind::kCursor;
  std::string cursor;  // a CSS cursor keyword ("pointer", "text", "default")
  // The caret in view coordinates; none (all 0) when no text field has focus.
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;  // copied or cut text
};

// Longest notice read (copied text included).
inline constexpr size_t kMaxNoticeBytes = 8 * 1024 * 1024;

// Reads one notice; false for anything the script would not send.
[[nodiscard]] bool ParsePageNotice(const std::string& payload, PageNotice* out);

// The UI framework's cursor id for a CSS cursor keyword; arrow for keywords
// it has no shape for.
int CursorIdForCss(const std::string& keyword);

// An expression for the watch world that pastes `text` into the page's
// focused element as a browser does: a paste event first, and unless the
// page takes it, the text inserted at the caret (undoable).
std::string PasteExpression(const std::string& text);

}  // namespace vr
