#pragma once
#include <string>
#include <vector>

namespace vr {

// One run of highlight markup: its text, and its own colour and font spec
// (empty when the run uses the defaults of the `text` element).
struct HighlightRun {
  std::string text;
  std::string clr;
  std::string font;
  bool operator==(const HighlightRun&) const = default;
};

struct HighlightDoc {
  std::string font;  // default font spec of the runs
  std::string clr;   // default colour of the runs
  std::vector<HighlightRun> runs;
};

// Turns "距离 %s 还有 {%d天}" into <text font=".." clr=".."><p>距离 %s 还有 </p>
// <p clr="#ffff0000">%d天</p></text> (no white space between elements).
// The parts in braces take the look's highlight colour; empty runs are dropped. Text and
// attribute values are escaped, so "&" or "<" in a message survive. A backslash
// makes the character after it plain text ("\{" is a brace, "\\" a backslash).
std::string BuildHighlightMarkup(const std::string& text, const std::string& fontSpec,
                                 const std::string& colour);

// Text of the user's own (a name, a note) made ready to go into a highlight
// format: its braces and backslashes escaped, so that it shows as typed and
// never opens or closes a highlighted part.
std::string EscapeHighlight(const std::string& text);

// Reads highlight markup; false when it is not a `text` document.
bool ParseHighlightMarkup(const std::string& markup, HighlightDoc* doc);

}  // namespace vr
