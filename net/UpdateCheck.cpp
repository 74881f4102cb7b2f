/*
 * Builds the update-check and feedback URLs, hands the identity values to the update library, and
 * reads the check server's JSON answer into an UpdateResult. CheckForUpdate fetches the answer
 * with size, time and origin limits and passes the body to InterpretUpdateAnswer, which checks it
 * and compares versions through ParseVersion and CompareVersions. MessageForUpdate turns any
 * result into the text and buttons of a message box. ConfigureUpdateCheck must call every setter
 * before Start, because Start begins the check with the values it has at that moment.
 */
#include "net/UpdateCheck.h"

#include <json/json.h>

#include <array>
#include <cstdio>
#include <memory>

#include "base/Utf8.h"
#include "net/AppIdentity.h"
#include "net/DeviceId.h"
#include "net/Http.h"
#include "net/JsonRead.h"
#include "net/NetSettings.h"
#include "net/UrlText.h"

namespace vr {
namespace {

constexpr int32_t kUpdateOption = 64;
constexpr size_t kMaxAnswerBytes = 64 * 1024;
constexpr long kUpdateCheckSeconds = 30;
constexpr size_t kMaxNotesChars = 400;
constexpr size_t kMaxPageBytes = 2048;
constexpr const char* kFeedbackProductName = "Vesko日历";

constexpr const char* kNoAnswer = "无法连接更新服务器，请检查网络后再试。";
constexpr const char* kBadAnswer = "更新服务器的回答无法识别，请稍后再试。";

// One to four dot-separated numbers of up to nine digits each.
bool ParseVersion(const std::string& text, std::array<uint32_t, 4>* parts) {
  // Parts that are not given stay 0, so "1.2" reads as 1.2.0.0.
  parts->fill(0);
  size_t part = 0, digits = 0;
  for (char c : text) {
    if (c == '.') {
      // An empty part (leading, doubled or trailing dot) is refused, and so is a fifth part:
      // "1.2.3.4.5" reaches part 4 and fails.
      if (digits == 0 || ++part == parts->size()) return false;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 9) {
      (*parts)[part] = (*parts)[part] * 10 + static_cast<uint32_t>(c - '0');
      ++digits;
    } else {
      // A tenth digit in a part lands here too, which keeps every part below 10^9 and inside
      // uint32_t.
      return false;
    }
  }
  // Rejects the empty string and a text that ends in a dot.
  return digits > 0;
}

bool IsWebPage(const std::string& url) {
  if (url.size() > kMaxPageBytes) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;  // no blanks or control characters
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

UpdateResult Failed(const char* why) {
  UpdateResult r;
  r.outcome = UpdateOutcome::kFailed;
  r.failure = why;
  return r;
}

// At most `limit` characters of valid UTF-8, control characters other than
// line breaks dropped.
std::string PlainText(const std::string& text, size_t limit) {
  // The limit counts code points, not bytes. Tab and carriage return are dropped along with the
  // other characters below U+0020, while U+007F and above are kept.
  std::u32string chars = DecodeUtf8Lossy(text);
  std::u32string kept;
  for (char32_t c : chars) {
    if (kept.size() == limit) break;
    if (c == U'\n' || c >= 0x20) kept += c;
  }
  return EncodeUtf8(kept);
}

}  // namespace

std::string BuildUpdateCheckUrl(const std::string& apiBase, const std::string& version,
                                int32_t unionId) {
  // An empty URL tells CheckForUpdate and MessageForUpdate that no server is configured.
  if (apiBase.empty()) return {};
  char tail[256];
  std::snprintf(tail, sizeof tail, "&version=%s&appid=%d&unionid=%d", UrlEncode(version).c_str(),
                kAppId, unionId);
  // JoinUrl leaves exactly one slash before the query, so "<api>" and "<api>/" both give
  // "<api>/?ct=api&ac=updatecheck&version=...".
  return JoinUrl(apiBase, "/") + "?ct=api&ac=updatecheck" + tail;
}

std::string BuildFeedbackUrlFrom(const std::string& feedbackBase, const std::string& version,
                                 int32_t unionId, const std::string& osDescription) {
  if (feedbackBase.empty()) return {};
  char query[1024];
  std::snprintf(query, sizeof query, "?appname=%s&version=%s&appid=%d&unionid=%d&osinfo=%s",
                UrlEncode(kFeedbackProductName).c_str(), UrlEncode(version).c_str(), kAppId,
                unionId, UrlEncode(osDescription).c_str());
  std::string root = feedbackBase;
  // The site's root address, with the one slash before the query.
  if (root.find('?') == std::string::npos && root.back() != '/') root += '/';
  return root + query;
}

std::string BuildFeedbackUrl() {
  return BuildFeedbackUrlFrom(CurrentNetSettings().feedback, VersionString(), UnionId(),
                              OsDescription());
}

void ConfigureUpdateCheck(IVeskoUpdate& update, WindowHandle mainWnd, const std::string& apiBase) {
  update.SetCheckUrl(BuildUpdateCheckUrl(apiBase, VersionString(), UnionId()));
  update.SetAppId(kAppId);
  update.SetUnionId(UnionId());
  update.SetVersion(VersionString());
  update.SetOption(kUpdateOption);
  update.SetDeviceId(CachedDeviceId());
  update.SetOwnerWindow(mainWnd);
  update.SetProductName(kProductName);
  // Start comes last: the check thread copies the check URL and version when it starts.
  update.Start(mainWnd);
}

void StartUpdateCheck(WindowHandle mainWnd) {
  ConfigureUpdateCheck(*GetIVeskoUpdate(), mainWnd, CurrentNetSettings().api);
}

int CompareVersions(const std::string& a, const std::string& b, bool* ok) {
  std::array<uint32_t, 4> pa{}, pb{};
  const bool valid = ParseVersion(a, &pa) && ParseVersion(b, &pb);
  if (ok) *ok = valid;
  if (!valid) return 0;
  // std::array compares element by element, so 1.10 is newer than 1.9 and 2.0 is newer than
  // 1.99.99.99.
  return pa < pb ? -1 : pa > pb ? 1 : 0;
}

UpdateResult InterpretUpdateAnswer(const std::string& body, const std::string& currentVersion) {
  // The size check runs before any parsing, so an oversized body is never handed to the JSON
  // reader.
  if (body.size() > kMaxAnswerBytes) return Failed(kBadAnswer);
  Json::Value root;
  if (!ReadJson(body, &root, 20) || !root.isObject() || !root["version"].isString())
    return Failed(kBadAnswer);
  const std::string newest = root["version"].asString();
  bool ok = false;
  const int order = CompareVersions(newest, currentVersion, &ok);
  if (!ok) return Failed(kBadAnswer);
  UpdateResult r;
  // An equal or older server version needs no page, so "page" is checked only after this.
  if (order <= 0) {
    r.outcome = UpdateOutcome::kCurrent;
    return r;
  }
  if (!root["page"].isString() || !IsWebPage(root["page"].asString())) return Failed(kBadAnswer);
  r.outcome = UpdateOutcome::kNewer;
  r.newest = newest;
  r.page = root["page"].asString();
  // A missing or non-string "notes" leaves the notes empty, which is not a failure.
  if (root["notes"].isString()) r.notes = PlainText(root["notes"].asString(), kMaxNotesChars);
  return r;
}

UpdateResult CheckForUpdate(const std::string& checkUrl, const std::string& currentVersion,
                            const std::atomic<bool>* stop) {
  if (checkUrl.empty()) {
    UpdateResult r;
    r.outcome = UpdateOutcome::kNotConfigured;
    return r;
  }
  std::string body;
  // The answer is small; a server that sends more, or takes longer, is
  // given up on, and the identity in the URL never goes to another host.
  HttpGetLimits limits;
  limits.stop = stop;
  // The limit is one byte past the largest answer that is accepted.
  limits.maxBytes = kMaxAnswerBytes + 1;
  limits.timeoutSeconds = kUpdateCheckSeconds;
  limits.sameOriginOnly = true;
  if (!HttpGet(checkUrl, body, limits)) return Failed(kNoAnswer);
  return InterpretUpdateAnswer(body, currentVersion);
}

UpdateMessage MessageForUpdate(const UpdateResult& result, const std::string& currentVersion) {
  UpdateMessage m;
  m.captions = "确定";
  switch (result.outcome) {
    case UpdateOutcome::kNewer:
      m.text = "发现新版本 " + result.newest + "（当前版本 " + currentVersion + "）。";
      if (!result.notes.empty()) m.text += "\n\n" + result.notes;
      m.captions = "取消|下载";
      // Button 2 is the second caption, the download button.
      m.openButton = 2;
      break;
    case UpdateOutcome::kCurrent:
      m.text = "已是最新版本";
      break;
    case UpdateOutcome::kNotConfigured:
      m.text = "没有设置更新服务器（net.ini 中的 api），无法检查更新。";
      break;
    case UpdateOutcome::kFailed:
      // The failure text comes from Failed, either kNoAnswer or kBadAnswer.
      m.text = "检查更新失败：" + result.failure;
      break;
  }
  return m;
}

}  // namespace vr
