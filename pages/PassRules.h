#pragma once
#include <string>
#include <string_view>

#include "records/PassData.h"

namespace vr {

class NoteMgr;

// What the password vault checks before it stores anything, and what its
// search finds. Each check gives the message to show, or "" when the input
// may be stored; the first failing check wins, in the order listed.
namespace pass_rules {

// The entry editor: "用户名不能为空", "密码不能为空", "二次输入密码不相同".
// The title and the web address may stay empty.
std::string EditRefusal(const PassData& entry, const std::string& confirmation);

// The lock-code change: the old code as typed must open the vault
// ("原始密码不正确"), the new code and its confirmation must agree
// ("二次输入密码不相同") and be six digits ("管理密码只能是6位数字").
std::string CodeChangeRefusal(const NoteMgr& records, std::string_view oldCode,
                              std::string_view newCode, std::string_view confirmation);

// True when six characters, each 0..9.
bool IsLockCode(std::string_view code);

// True when the password, web address, title or account holds `text`
// exactly (an empty text matches nothing: the search does not run for it).
bool Matches(const PassData& entry, std::string_view text);

}  // namespace pass_rules
}  // namespace vr
