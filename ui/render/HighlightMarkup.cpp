/*
 * Turns highlight text, where braces mark highlighted parts and a backslash escapes the next
 * character, into a text element holding p runs, and parses such markup back. BuildHighlightMarkup
 * gives highlighted runs the look's highlight colour; text passed through EscapeHighlight comes
 * out with no highlighted run.
 */
#include "ui/render/HighlightMarkup.h"

#include <pugixml.hpp>

#include "ui/render/FrameworkLook.h"
#include "ui/render/UIColor.h"

namespace vr {

namespace {

// Covers the characters that are special in XML text and in double-quoted attribute values.
void AppendEscaped(std::string* out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&':
        *out += "&amp;";
        break;
      case '<':
        *out += "&lt;";
        break;
      case '>':
        *out += "&gt;";
        break;
      case '"':
        *out += "&quot;";
        break;
      default:
        *out += c;
        break;
    }
  }
}

void AppendRun(std::string* out, const std::string& run, bool highlighted) {
  // An empty run adds no element, so "{}" or adjacent braces produce nothing.
  if (run.empty()) return;
  *out +=
      highlighted ? "<p clr=\"" + FormatColor(Look().text.highlight) + "\">" : std::string("<p>");
  AppendEscaped(out, run);
  *out += "</p>";
}

}  // namespace

std::string BuildHighlightMarkup(const std::string& text, const std::string& fontSpec,
                                 const std::string& colour) {
  std::string out = "<text font=\"";
  AppendEscaped(&out, fontSpec);
  out += "\" clr=\"";
  AppendEscaped(&out, colour);
  out += "\">";
  std::string run;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Example: "a\{b" becomes the single plain run "a{b".
    if (c == '\\') {
      if (i + 1 < text.size()) ++i;  // a trailing backslash stands for itself
      run += text[i];
    } else if (c == '{') {
      AppendRun(&out, run, false);
      run.clear();
    } else if (c == '}') {
      AppendRun(&out, run, true);
      run.clear();
    } else {
      run += c;
    }
  }
  AppendRun(&out, run, false);
  out += "</text>";
  return out;
}

std::string EscapeHighlight(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '{' || c == '}' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Fails on malformed XML or when the root is not "text"; missing attributes or text read as empty
// strings, and on success the old runs are replaced.
bool ParseHighlightMarkup(const std::string& markup, HighlightDoc* doc) {
  pugi::xml_document xml;
  if (!xml.load_buffer(markup.data(), markup.size(), pugi::parse_default, pugi::encoding_utf8)) {
    return false;
  }
  pugi::xml_node root = xml.document_element();
  if (std::string(root.name()) != "text") return false;
  doc->font = root.attribute("font").value();
  doc->clr = root.attribute("clr").value();
  doc->runs.clear();
  for (pugi::xml_node p = root.child("p"); p; p = p.next_sibling("p")) {
    doc->runs.push_back(
        HighlightRun{p.text().get(), p.attribute("clr").value(), p.attribute("font").value()});
  }
  return true;
}

}  // namespace vr
