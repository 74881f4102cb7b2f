// The rows a records file hands back, as a crafted file can make them: the
// input is split into columns at each 0x1F byte (a column "\x1E" stands for
// NULL), and every table's reader gets the row.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/RecordRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> texts;
  size_t start = 0;
  for (;;) {
    const size_t at = input.find('\x1F', start);
    texts.push_back(input.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos || texts.size() >= 16) break;
    start = at + 1;
  }
  std::vector<const char*> row;
  for (const std::string& t : texts) row.push_back(t == "\x1E" ? nullptr : t.c_str());
  const vr::TimeRecord now = vr::MakeTimeRecord(2024, 5, 12, 10, 0, 0);
  if (auto note = vr::NoteFromRow(row, now)) {
    vr::TimeRecord at;
    (void)note->GetRemindTime(at, vr::MakeRemindDay(now));
  }
  (void)vr::FlagFromRow(row);
  (void)vr::PassFromRow(row);
  if (auto birthday = vr::BirthdayFromRow(row, now)) {
    vr::TimeRecord at;
    (void)birthday->GetRemindTime(at, vr::MakeRemindDay(now));
  }
  (void)vr::LockCodeFromRow(row);
  return 0;
}
