#pragma once
#include <string>

#include "records/RemindData.h"

namespace vr {

// A note: its content `inf` (first line is the title), date and time, reminder
// code and attributes `nc` (class), `np` (priority), `nf` (finished), `show`.
class NoteData final : public RemindData {
 public:
  explicit NoteData(const TimeRecord& t = {}) : RemindData(t) {}
  NoteData(const NoteData&) = default;
  NoteData& operator=(const NoteData&) = default;

  bool IsFinished() const;
  // Writes `nf` as "1" or "0". Saving goes through NoteMgr::SetFinished.
  void SetFinished(bool finished);

  std::string type = "un";  // carried unchanged; "un" for notes made here
  std::string uid = "0";    // carried unchanged; "0" for notes made here
  std::string guid;
  std::string inf;
  std::string param;  // spare, carried unchanged
};

// What a view shows of a note without laying out all of it: the first
// `maxChars` code points of `text`, with "…" when there was more. A note may
// hold megabytes (a crafted or pasted file); a list line, a grid cell or a
// reminder never needs more than a screenful.
std::string NotePreview(const std::string& text, size_t maxChars);
inline constexpr size_t kNoteLineChars = 200;       // one list or grid line
inline constexpr size_t kNoteReminderChars = 2000;  // a reminder or detail body

}  // namespace vr
