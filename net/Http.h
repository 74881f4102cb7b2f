#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vr {

// Blocking HTTP(S) requests for worker threads (never the UI thread). Every
// call uses its own libcurl handle, so calls from several threads may run at
// once. Certificates and host names are always verified against the system's
// CA store plus the optional extra CA file of NetSettings. Only http and https
// URLs are followed, with at most kHttpMaxRedirects redirects, and a request
// that starts with https never follows a redirect to plain http.

inline constexpr long kHttpConnectTimeoutSeconds = 10;
inline constexpr long kHttpMaxRedirects = 20;
// A transfer that moves no byte for this long is given up, so a stalled server
// cannot hold a worker thread for ever.
inline constexpr long kHttpStallSeconds = 60;
inline constexpr int kHttpGetAttempts = 3;
// The whole of a download with a size limit (EnsureFileChecks::maxBytes).
inline constexpr long kHttpBoundedDownloadSeconds = 300;

// Progress of a download: the caller's value, then bytes to download in all
// (0 while unknown), downloaded so far, to upload, uploaded. Non-zero aborts.
using DownloadProgressFn = int32_t (*)(int32_t user, double dlTotal, double dlNow, double ulTotal,
                                       double ulNow);

// Once per process, before any thread that makes requests starts:
// LoadNetSettings. Later calls do nothing. libcurl itself is opened and set
// up at the first request (InitHttpLibrary, under a once flag).
void InitHttpClient();
// libcurl's global set-up alone (also once), for programs without net.ini.
void InitHttpLibrary();

// Fetches `url` into `body`. Up to kHttpGetAttempts attempts 10 ms apart when
// the transfer itself fails (then `body` ends empty); an answer outside
// 200-299 is not retried, returns false and leaves what the server sent in `body`.
[[nodiscard]] bool HttpGet(const std::string& url, std::string& body);

// What a caller that must let go of a request bounds it with.
struct HttpGetLimits {
  size_t maxBytes = 0;                      // a longer body is given up (0: no limit)
  long timeoutSeconds = 0;                  // the whole transfer, connecting included (0: none)
  const std::atomic<bool>* stop = nullptr;  // set: the transfer is aborted
  // The URL carries something private (identity, version): a redirect to
  // another scheme, host or port is not followed and the call fails.
  bool sameOriginOnly = false;
};
// As HttpGet, within `limits`. A body over the limit, a timeout or a stop ends
// the call at once with false and an empty body, without further attempts.
[[nodiscard]] bool HttpGet(const std::string& url, std::string& body, const HttpGetLimits& limits);

// Downloads `url` into the new file `path`. False at once, with no request
// made, when `path` already exists. The data goes to a temporary "<path>.*.tmp"
// file that becomes `path` only after a complete 200-299 answer, so a failed,
// refused or aborted transfer leaves neither `path` nor a temporary file.
[[nodiscard]] bool HttpDownload(const std::string& url, DownloadProgressFn progress, int32_t user,
                                const std::string& path);

// What a file fetched by HttpEnsureFile must be before it takes a file's place.
struct EnsureFileChecks {
  size_t maxBytes = 0;  // a longer answer is given up (0: no limit)
  // Judges a complete file (the download, or the present file); null: any
  // non-empty file will do.
  std::function<bool(const std::string& path)> valid;
};

// Makes sure `path` holds the file at `url`. A present file is kept when a
// header-only request to the server succeeds, whatever length it reports or
// none (the file in place is always a complete one); true then. A present
// file known to be broken (it fails `checks.valid`, or is empty) is fetched
// again, and a missing file is downloaded; the download takes its place only
// when it is complete, within `checks.maxBytes` and passes `checks.valid`. A
// set `*stop` aborts a running download.
[[nodiscard]] bool HttpEnsureFile(const std::string& path, const std::string& url,
                                  const std::atomic<bool>* stop = nullptr,
                                  const EnsureFileChecks& checks = {});

}  // namespace vr

namespace vr {

// Keeps the connection of one exchange open for the next ones to the same
// server (HTTP keep-alive; over TLS, no new handshake for each request), for
// a caller that sends many requests in a row, such as a calendar sync. Used
// by one thread at a time.
class HttpSession {
 public:
  HttpSession();
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;
  // The transfer handle that keeps the connection (a CURL*); null when none could be made.
  void* Handle() const { return handle_; }

 private:
  void* handle_;
};

// One request of any method with a body and headers of the caller's (WebDAV
// and CalDAV: PROPFIND, REPORT, PUT with If-Match, DELETE, MKCALENDAR). No
// retry: the caller decides what a failure means for its protocol. Redirects
// are followed with the same method; credentials never go to another host.
struct HttpExchangeRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  std::string user;             // with `password`: HTTP Basic authentication
  std::string password;         // empty user: no authentication
  size_t maxBytes = 16u << 20;  // a longer answer is given up
  long timeoutSeconds = 120;    // the whole exchange
  const std::atomic<bool>* stop = nullptr;
  HttpSession* session = nullptr;  // null: a connection of its own, closed after
};

// Why no answer came, in the terms a user can act on.
enum class HttpFailure {
  kNone,         // an answer came (any status)
  kUnreachable,  // name not found, connection refused, network down
  kCertificate,  // the server's certificate was not accepted
  kTimeout,      // no answer in time, or the server stalled
  kTooLarge,     // the answer passed maxBytes
  kStopped,      // the caller's stop flag
  kOther,
};

struct HttpExchangeResult {
  HttpFailure failure = HttpFailure::kOther;
  long status = 0;
  std::string body;
  std::string etag;          // the answer's ETag header, as sent (quotes kept)
  std::string effectiveUrl;  // after redirects
  uint64_t bytesSent = 0;    // request headers and body, for measuring
  bool Answered() const { return failure == HttpFailure::kNone; }
};

HttpExchangeResult HttpExchange(const HttpExchangeRequest& request);

}  // namespace vr
