/*
 * Validation and search predicates for the vault that hold no UI state. The refusal functions
 * return the first failing message in a fixed order, and an empty string means the input is
 * accepted.
 */
#include "pages/PassRules.h"

#include "records/NoteMgr.h"

namespace vr::pass_rules {

std::string EditRefusal(const PassData& entry, const std::string& confirmation) {
  if (entry.user.empty()) return "用户名不能为空";
  if (entry.pass.empty()) return "密码不能为空";
  if (entry.pass != confirmation) return "二次输入密码不相同";
  return {};
}

bool IsLockCode(std::string_view code) {
  if (code.size() != 6) return false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string CodeChangeRefusal(const NoteMgr& records, std::string_view oldCode,
                              std::string_view newCode, std::string_view confirmation) {
  // The old code is checked first, so a wrong old code is reported even when the new code and its
  // confirmation also disagree.
  if (!records.CheckLockCode(oldCode)) return "原始密码不正确";
  if (newCode != confirmation) return "二次输入密码不相同";
  if (!IsLockCode(newCode)) return "管理密码只能是6位数字";
  return {};
}

bool Matches(const PassData& entry, std::string_view text) {
  if (text.empty()) return false;
  // Byte-wise, case-sensitive substring search; the first field that holds the text ends the scan.
  for (const std::string* field : {&entry.pass, &entry.url, &entry.name, &entry.user}) {
    if (field->find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace vr::pass_rules
