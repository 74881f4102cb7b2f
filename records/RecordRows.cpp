/*
 * Turns one SELECT row of column texts into a note, flag, password entry, birthday or lock code.
 * Each function checks the column count against its table first and gives nullopt on a mismatch;
 * NULL columns read as empty text, integers via ReadLeadingInt, times and attributes via ParseTime
 * and ParseAttr.
 */
#include "records/RecordRows.h"

#include "records/AttrText.h"
#include "records/TextSplit.h"
#include "records/TimeText.h"

namespace vr {
namespace {

// A NULL column arrives as nullptr and becomes an empty view, so no caller reads through a null
// pointer.
std::string_view Text(RowTexts row, size_t i) { return row[i] ? std::string_view(row[i]) : ""; }
int Int(RowTexts row, size_t i) { return ReadLeadingInt(Text(row, i)); }

}  // namespace

std::optional<NoteData> NoteFromRow(RowTexts row, const TimeRecord& now) {
  if (row.size() != 8) return std::nullopt;
  NoteData n(ParseTime(Text(row, 3), now));
  n.uid = Text(row, 0);
  n.guid = Text(row, 1);
  n.type = Text(row, 2);
  n.inf = Text(row, 4);
  n.param = Text(row, 5);
  n.remind = Int(row, 6);
  n.attr = ParseAttr(Text(row, 7));
  return n;
}

std::optional<FlagData> FlagFromRow(RowTexts row) {
  if (row.size() != 3) return std::nullopt;
  return FlagData{Int(row, 0), Int(row, 1), Int(row, 2)};
}

std::optional<PassData> PassFromRow(RowTexts row) {
  if (row.size() != 6) return std::nullopt;
  PassData p;
  p.guid = Text(row, 0);
  p.name = Text(row, 1);
  p.sealedUser = Text(row, 2);
  p.sealedPass = Text(row, 3);
  p.url = Text(row, 4);
  p.category = Int(row, 5);
  return p;
}

std::optional<BirthdayData> BirthdayFromRow(RowTexts row, const TimeRecord& now) {
  if (row.size() != 7) return std::nullopt;
  BirthdayData b;
  b.guid = Text(row, 0);
  b.name = Text(row, 1);
  b.time = ParseTime(Text(row, 2), now);
  b.category = Int(row, 3);
  b.remind = Int(row, 4);
  // Any value above 0 counts as solar: 1 or 2 reads true, 0 or -1 false.
  b.solar = Int(row, 5) > 0;
  b.attr = ParseAttr(Text(row, 6));
  return b;
}

std::optional<std::string> LockCodeFromRow(RowTexts row) {
  // Only a two-column row whose user is exactly kLockUser yields its lockpass; any other row reads
  // as absent.
  if (row.size() != 2 || Text(row, 1) != kLockUser) return std::nullopt;
  return std::string(Text(row, 0));
}

}  // namespace vr
