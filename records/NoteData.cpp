#include "records/NoteData.h"

#include "base/Utf8.h"

namespace vr {

bool NoteData::IsFinished() const { return AttrInt(attr, "nf") != 0; }

void NoteData::SetFinished(bool finished) { SetAttrInt(attr, "nf", finished ? 1 : 0); }

std::string NotePreview(const std::string& text, size_t maxChars) {
  // Look at no more bytes than the longest code points could fill.
  const std::string_view head = std::string_view(text).substr(0, maxChars * 4 + 4);
  const size_t bytes = CodePointPrefixBytes(head, maxChars);
  if (bytes >= text.size()) return text;
  return std::string(text, 0, bytes) + "…";
}

}  // namespace vr
