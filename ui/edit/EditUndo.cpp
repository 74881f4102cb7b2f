/*
 * Keeps the edit history as two deques of EditChange: Record pushes each change onto the undo
 * list, or joins it to the newest step while a group is open, then drops the oldest steps past
 * kMaxSteps or kMaxChars. TakeUndo and TakeRedo move one step between the lists and close the
 * group, so the next edit starts a step of its own. Both need a non-empty list, which callers
 * check with CanUndo or CanRedo.
 */
#include "ui/edit/EditUndo.h"

namespace vr {

void EditUndo::Clear() {
  undo_.clear();
  redo_.clear();
  chars_ = 0;
  groupOpen_ = false;
}

bool EditUndo::TryMerge(const EditChange& c) {
  if (!groupOpen_ || undo_.empty() || c.kind == EditChange::Kind::kOther) return false;
  EditChange& last = undo_.back();
  if (last.kind != c.kind) return false;
  switch (c.kind) {
    // Example: the last step typed "ab" at 4, so the next typing must be at 4+2=6 to join.
    case EditChange::Kind::kTyping:
      // Typing on at the end of the step, nothing replaced in between.
      if (!c.removed.empty() || c.pos != last.pos + last.inserted.size()) return false;
      // A typed line break never joins earlier typing, and Record closes the group after it, so it
      // stays a step of its own.
      if (c.inserted == U"\n") return false;
      last.inserted += c.inserted;
      return true;
    case EditChange::Kind::kBackspace:
      // Example: the last step removed "c" at 10; Backspace removing "b" at 9 gives 9+1==10, so
      // the step becomes "bc" at 9.
      if (!c.inserted.empty() || c.pos + c.removed.size() != last.pos) return false;
      last.removed.insert(0, c.removed);
      last.pos = c.pos;
      return true;
    case EditChange::Kind::kDelete:
      // Delete keeps the caret in place, so each press removes text at the same pos and appends
      // it.
      if (!c.inserted.empty() || c.pos != last.pos) return false;
      last.removed += c.removed;
      return true;
    case EditChange::Kind::kOther:
      return false;
  }
  return false;
}

void EditUndo::Record(EditChange change) {
  // The redo steps are dropped, so their weight leaves chars_, which keeps counting both lists.
  for (const EditChange& r : redo_) chars_ -= Weight(r);
  redo_.clear();
  chars_ += Weight(change);
  const bool lineBreak = change.kind == EditChange::Kind::kTyping && change.inserted == U"\n";
  if (!TryMerge(change)) undo_.push_back(std::move(change));
  groupOpen_ = !lineBreak;
  Trim();
}

void EditUndo::Trim() {
  // The newest step always stays, however large, so that a big paste can
  // still be undone.
  while (undo_.size() > 1 && (undo_.size() > kMaxSteps || chars_ > kMaxChars)) {
    chars_ -= Weight(undo_.front());
    undo_.pop_front();
  }
}

EditChange EditUndo::TakeUndo() {
  EditChange c = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(c);
  groupOpen_ = false;
  return c;
}

EditChange EditUndo::TakeRedo() {
  EditChange c = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(c);
  groupOpen_ = false;
  return c;
}

}  // namespace vr
