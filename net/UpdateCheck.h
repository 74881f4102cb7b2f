#pragma once
#include <atomic>
#include <string>

#include "net/VeskoUpdate.h"

namespace vr {

// The update check and the feedback page: what the program hands to the
// update library, and the answers it understands.

// Hands the identity values and the main window to the update library, in
// the library's order, and starts its background check. Without an `api`
// host the check URL is empty and the library stays idle.
void StartUpdateCheck(WindowHandle mainWnd);
// The same on a given library with a given API server (tests).
void ConfigureUpdateCheck(IVeskoUpdate& update, WindowHandle mainWnd, const std::string& apiBase);

// "<api>/?ct=api&ac=updatecheck&version=<v>&appid=104&unionid=<u>"; empty
// without an API server.
std::string BuildUpdateCheckUrl(const std::string& apiBase, const std::string& version,
                                int32_t unionId);

// The feedback page with the program's identity in its query; empty when no
// feedback site is configured.
std::string BuildFeedbackUrl();
std::string BuildFeedbackUrlFrom(const std::string& feedbackBase, const std::string& version,
                                 int32_t unionId, const std::string& osDescription);

// ---- The check itself ----
// The server answers a GET of the check URL with a JSON object:
//   {"version": "1.2.0.0", "page": "https://.../download", "notes": "..."}
// `version` is the newest version (one to four numbers), `page` where to get
// it (http or https), `notes` what changed (optional).

enum class UpdateOutcome {
  kNotConfigured,  // no check URL
  kFailed,         // no answer, or one that is not understood
  kCurrent,        // this version is the newest (or newer)
  kNewer,          // a newer version exists
};

struct UpdateResult {
  UpdateOutcome outcome = UpdateOutcome::kFailed;
  std::string newest;   // kNewer: its version
  std::string page;     // kNewer: its download page
  std::string notes;    // kNewer: what changed (may be empty)
  std::string failure;  // kFailed: what went wrong, in plain words
};

// Reads a server's answer against the running version.
UpdateResult InterpretUpdateAnswer(const std::string& body, const std::string& currentVersion);
// Asks the server (blocking; a set `*stop` aborts) and reads its answer.
UpdateResult CheckForUpdate(const std::string& checkUrl, const std::string& currentVersion,
                            const std::atomic<bool>* stop);

// -1, 0 or 1 as version `a` is older than, equal to or newer than `b`
// (missing parts count as 0). False in `ok` when either is not a version.
int CompareVersions(const std::string& a, const std::string& b, bool* ok);

// The message the user reads for a result, and the buttons of its box.
struct UpdateMessage {
  std::string text;
  std::string captions;  // "|"-separated
  int openButton = 0;    // 1-based button that opens the download page; 0 none
};
UpdateMessage MessageForUpdate(const UpdateResult& result, const std::string& currentVersion);

}  // namespace vr
