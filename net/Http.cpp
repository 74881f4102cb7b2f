#include "net/Http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "net/CryptoCalls.h"
#include "net/CurlCalls.h"
#include "net/DnsResolve.h"
#include "net/NetSettings.h"
#include "net/SslCalls.h"
#include "platform/Paths.h"
#include "platform/UniqueFd.h"

namespace vr {
namespace {

constexpr std::chrono::milliseconds kGetRetryGap{10};
constexpr const char* kAllowedProtocols = "http,https";

struct CurlDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
struct CurlListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
// Options libcurl reads during the transfer: kept until the handle is done.
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

std::once_flag gLibraryOnce;
std::once_flag gClientOnce;

// A transfer's handle, libcurl opened and set up on the first one; null
// (said once on stderr) when libcurl cannot be loaded, which callers take
// as any failed request.
CURL* NewCurlHandle() {
  std::string why;
  if (!TryCurl(&why)) {
    static std::once_flag once;
    std::call_once(once, [&] { std::fprintf(stderr, "veskorili: %s\n", why.c_str()); });
    return nullptr;
  }
  InitHttpLibrary();
  return curl_easy_init();
}

// Adds the extra CA file to the store libcurl has already filled from the
// system's certificates, so a private server is trusted in addition to, not
// instead of, the public ones. A file that cannot be read adds nothing.
CURLcode AddExtraCa(CURL*, void* sslCtx, void* caFile) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
  if (store && X509_STORE_load_file(store, static_cast<const std::string*>(caFile)->c_str()) != 1) {
    // Leave no stale error on this thread's queue for the handshake to trip over.
    ERR_clear_error();
  }
  return CURLE_OK;
}

// Says once per process what became of net.ini's `dns`.
void ReportDnsOnce(const std::string& text) {
  static std::once_flag once;
  std::call_once(once, [&] { std::fprintf(stderr, "veskorili: net.ini dns: %s\n", text.c_str()); });
}

// While the named servers answer for a request, libcurl itself looks up no
// name (a redirect to another host would go to the system's resolver): such
// a lookup fails instead.
int RefuseOwnLookup(void*, void*, void*) { return 1; }

// Makes `h` find the URL's host through the DNS servers of `settings`:
// libcurl's own option where it has it (c-ares builds), else a lookup here
// whose answer libcurl gets as a CURLOPT_RESOLVE entry (kept in the result).
CurlList UseNamedDnsServers(CURL* h, const std::string& url, const NetSettings& settings) {
  if (settings.dnsServers.empty()) return {};
  if (curl_easy_setopt(h, CURLOPT_DNS_SERVERS, settings.dnsServers.c_str()) == CURLE_OK) return {};
  std::vector<std::string> refused;
  const std::vector<sockaddr_in> servers = ParseDnsServers(settings.dnsServers, &refused);
  if (servers.empty()) {
    ReportDnsOnce("\"" + settings.dnsServers +
                  "\" holds no IPv4 address; the system's resolver answers instead");
    return {};
  }
  if (!refused.empty()) ReportDnsOnce("entries that are no IPv4 address are skipped");
  CURLU* parsed = curl_url();
  char* host = nullptr;
  char* port = nullptr;
  CurlList entry;
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    in_addr literal{};
    // Addresses need no lookup ([v6] hosts keep their brackets and fail below).
    if (host[0] != '[' && inet_pton(AF_INET, host, &literal) != 1) {
      // (libcurl asks this even for addresses, so only names get it.)
      curl_easy_setopt(h, CURLOPT_RESOLVER_START_FUNCTION, &RefuseOwnLookup);
      std::string addresses;
      for (const std::string& a : ResolveWith(servers, host))
        addresses += (addresses.empty() ? "" : ",") + a;
      if (!addresses.empty())
        entry.reset(
            curl_slist_append(nullptr, (std::string(host) + ":" + port + ":" + addresses).c_str()));
      if (entry) curl_easy_setopt(h, CURLOPT_RESOLVE, entry.get());
    }
  }
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(parsed);
  return entry;
}

// Options shared by every request. `settings` must outlive the handle's use
// (the CA callback reads its caFile during the transfer), and so must the
// result.
[[nodiscard]] CurlList SetCommonOptions(CURL* h, const std::string& url,
                                        const NetSettings& settings) {
  CurlList resolve = UseNamedDnsServers(h, url, settings);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // resolver timeouts must not raise signals in workers
  curl_easy_setopt(h, CURLOPT_POST, 0L);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caFile.empty()) {
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &settings.caFile);
    if (curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &AddExtraCa) != CURLE_OK)
      curl_easy_setopt(h, CURLOPT_CAINFO,
                       settings.caFile.c_str());  // TLS back end without the hook
  }
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kHttpMaxRedirects);
  // A request that started encrypted never goes on in plain text.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR,
                   url.rfind("https://", 0) == 0 ? "https" : kAllowedProtocols);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kHttpConnectTimeoutSeconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kHttpStallSeconds);
  return resolve;
}

bool IsSuccess(CURLcode rc, CURL* h) {
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return rc == CURLE_OK && status / 100 == 2;
}

// The body of a bounded HttpGet: its limit and the caller's stop flag.
struct BoundedBody {
  std::string* body;
  size_t maxBytes;
  const std::atomic<bool>* stop;
  bool overflow = false;
  bool Stopped() const { return stop && stop->load(); }
};

size_t AppendBounded(char* data, size_t size, size_t count, void* ctx) {
  auto* sink = static_cast<BoundedBody*>(ctx);
  size_t n = size * count;
  if (sink->maxBytes > 0 && n > sink->maxBytes - std::min(sink->maxBytes, sink->body->size())) {
    sink->overflow = true;
    return 0;  // a short count makes libcurl stop
  }
  sink->body->append(data, n);
  return n;
}

int StopShim(void* ctx, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<BoundedBody*>(ctx)->Stopped() ? 1 : 0;
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// A temporary file beside the destination, removed unless it was moved into
// place. Its unique name lets two downloads of one file run without mixing.
class TempFile {
 public:
  explicit TempFile(const std::string& destination) : path_(destination + ".XXXXXX.tmp") {
    fd_.reset(mkstemps(path_.data(), 4));
    created_ = static_cast<bool>(fd_);
    if (created_) fchmod(fd_.get(), 0644);
  }
  ~TempFile() {
    fd_.reset();
    if (created_ && !moved_) unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool ok() const { return static_cast<bool>(fd_); }
  const std::string& path() const { return path_; }

  // Writes everything or reports a short count (which makes libcurl stop).
  // Past `maxBytes` (0: no limit) nothing more is written.
  size_t Write(const char* data, size_t size, size_t maxBytes) {
    if (maxBytes > 0 && size > maxBytes - std::min<uint64_t>(maxBytes, written_)) {
      overflow_ = true;
      return 0;
    }
    size_t done = 0;
    while (done < size) {
      ssize_t n = write(fd_.get(), data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    written_ += done;
    return done;
  }
  uint64_t written() const { return written_; }
  bool overflow() const { return overflow_; }

  // Flushes and closes; false when the data may not all be on disk.
  bool Finish() {
    bool ok = fsync(fd_.get()) == 0;
    return fd_.Close() && ok;
  }

  // Gives the finished file the destination's name. Without `replace` an
  // existing destination is never overwritten, not even one that appeared
  // during the transfer.
  bool MoveTo(const std::string& destination, bool replace) {
    bool moved;
    if (replace) {
      moved = rename(path_.c_str(), destination.c_str()) == 0;
    } else {
      moved =
          renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0;
      if (!moved && (errno == EINVAL || errno == ENOSYS)) {  // file system without the flag
        moved = link(path_.c_str(), destination.c_str()) == 0;
        if (moved) unlink(path_.c_str());
      }
    }
    if (!moved) return false;
    moved_ = true;
    // The file is complete and in place; flushing the folder only makes the
    // new name survive a power cut, so a folder that refuses it is no failure.
    (void)SyncFolder(FolderOf(destination));
    return true;
  }

 private:
  std::string path_;
  UniqueFd fd_;
  bool created_ = false;
  bool moved_ = false;  // the file now has the destination's name
  uint64_t written_ = 0;
  bool overflow_ = false;
};

// What the libcurl callbacks of one download need.
struct DownloadContext {
  int32_t user = 0;
  TempFile* file = nullptr;
  DownloadProgressFn progress = nullptr;
  const std::atomic<bool>* stop = nullptr;
  size_t maxBytes = 0;
};

size_t WriteToTemp(char* data, size_t size, size_t count, void* ctx) {
  auto* c = static_cast<DownloadContext*>(ctx);
  return c->file->Write(data, size * count, c->maxBytes);
}

int ProgressShim(void* ctx, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                 curl_off_t ulNow) {
  auto* c = static_cast<DownloadContext*>(ctx);
  if (c->stop && c->stop->load()) return 1;
  if (!c->progress) return 0;
  return c->progress(c->user, static_cast<double>(dlTotal), static_cast<double>(dlNow),
                     static_cast<double>(ulTotal), static_cast<double>(ulNow)) != 0;
}

struct DownloadRequest {
  DownloadProgressFn progress = nullptr;
  int32_t user = 0;
  const std::atomic<bool>* stop = nullptr;
  bool replace = false;       // may overwrite an existing destination
  bool requireBytes = false;  // an empty answer does not count as a file
  EnsureFileChecks checks;    // size limit and judgement of the finished file
};

// One attempt, no retry: GET into a temporary file, then into place.
bool Download(const std::string& url, const std::string& path, const DownloadRequest& req) {
  TempFile temp(path);
  if (!temp.ok()) return false;
  NetSettings settings = CurrentNetSettings();  // outlives the handle
  CurlList resolve;                             // outlives the handle
  CurlHandle h(NewCurlHandle());
  if (!h) return false;
  DownloadContext ctx{req.user, &temp, req.progress, req.stop, req.checks.maxBytes};
  resolve = SetCommonOptions(h.get(), url, settings);
  if (req.checks.maxBytes > 0) {  // refused at once when the server announces more
    curl_easy_setopt(h.get(), CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(req.checks.maxBytes));
    // A bounded file has a bounded time too: a server dripping a byte a
    // minute cannot hold the worker for days.
    curl_easy_setopt(h.get(), CURLOPT_TIMEOUT, kHttpBoundedDownloadSeconds);
  }
  curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &WriteToTemp);
  curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &ctx);
  if (req.progress || req.stop) {
    curl_easy_setopt(h.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h.get(), CURLOPT_XFERINFOFUNCTION, &ProgressShim);
    curl_easy_setopt(h.get(), CURLOPT_XFERINFODATA, &ctx);
  }
  CURLcode rc = curl_easy_perform(h.get());
  bool ok = IsSuccess(rc, h.get());
  h.reset();
  ok = temp.Finish() && ok;
  if (ok && req.requireBytes && temp.written() == 0) ok = false;
  if (ok && req.checks.valid && !req.checks.valid(temp.path())) ok = false;
  return ok && temp.MoveTo(path, req.replace) && Exists(path);
}

// The length a header-only request reports: -1 when unknown, nullopt when the
// request failed.
std::optional<curl_off_t> RemoteLength(const std::string& url) {
  NetSettings settings = CurrentNetSettings();  // outlives the handle
  CurlList resolve;                             // outlives the handle
  CurlHandle h(NewCurlHandle());
  if (!h) return std::nullopt;
  resolve = SetCommonOptions(h.get(), url, settings);
  curl_easy_setopt(h.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &Discard);  // never onto stdout
  if (curl_easy_perform(h.get()) != CURLE_OK) return std::nullopt;
  curl_off_t length = -1;
  if (curl_easy_getinfo(h.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
    length = -1;
  return length;
}

}  // namespace

void InitHttpLibrary() {
  std::call_once(gLibraryOnce, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// libcurl is opened here, at the first request, not at start.
void InitHttpClient() {
  std::call_once(gClientOnce, [] { LoadNetSettings(); });
}

bool HttpGet(const std::string& url, std::string& body) { return HttpGet(url, body, {}); }

namespace {

// "scheme://host:port" of a URL, as libcurl reads it; "" when it cannot.
std::string OriginOf(const std::string& url) {
  struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
  };
  std::unique_ptr<CURLU, UrlFree> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  std::string origin;
  for (CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
    char* text = nullptr;
    if (curl_url_get(u.get(), part, &text, part == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0) !=
        CURLUE_OK)
      return {};
    origin += std::string(text) + "|";
    curl_free(text);
  }
  return origin;
}

}  // namespace

bool HttpGet(const std::string& url, std::string& body, const HttpGetLimits& limits) {
  body.clear();
  NetSettings settings = CurrentNetSettings();
  BoundedBody sink{&body, limits.maxBytes, limits.stop};
  std::string current = url;
  int redirects = 0;
  for (int attempt = 0; attempt < kHttpGetAttempts; ++attempt) {
    if (sink.Stopped()) break;
    if (attempt > 0) std::this_thread::sleep_for(kGetRetryGap);
    if (sink.Stopped()) break;
    CurlList resolve;  // outlives the handle
    CurlHandle h(NewCurlHandle());
    if (!h) return false;
    resolve = SetCommonOptions(h.get(), current, settings);
    // Redirects are followed here, one by one, so none leaves the origin.
    if (limits.sameOriginOnly) curl_easy_setopt(h.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &AppendBounded);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &sink);
    if (limits.timeoutSeconds > 0)
      curl_easy_setopt(h.get(), CURLOPT_TIMEOUT, limits.timeoutSeconds);
    if (limits.stop) {
      curl_easy_setopt(h.get(), CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(h.get(), CURLOPT_XFERINFOFUNCTION, &StopShim);
      curl_easy_setopt(h.get(), CURLOPT_XFERINFODATA, &sink);
    }
    CURLcode rc = curl_easy_perform(h.get());
    long status = 0;
    curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    if (rc == CURLE_OK && limits.sameOriginOnly && status / 100 == 3 &&
        curl_easy_getinfo(h.get(), CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
      const std::string next = location;
      body.clear();
      if (OriginOf(next).empty() || OriginOf(next) != OriginOf(url) ||
          ++redirects > kHttpMaxRedirects)
        return false;  // what the request carries is for its own server only
      current = next;
      --attempt;  // a redirect is no failed attempt
      continue;
    }
    if (rc == CURLE_OK) return IsSuccess(rc, h.get());
    body.clear();
    // Not a passing fault: another attempt would end the same way.
    if (sink.overflow || rc == CURLE_OPERATION_TIMEDOUT) break;
  }
  body.clear();
  return false;
}

bool HttpDownload(const std::string& url, DownloadProgressFn progress, int32_t user,
                  const std::string& path) {
  if (Exists(path)) return false;
  DownloadRequest req;
  req.progress = progress;
  req.user = user;
  return Download(url, path, req);
}

bool HttpEnsureFile(const std::string& path, const std::string& url, const std::atomic<bool>* stop,
                    const EnsureFileChecks& checks) {
  DownloadRequest req;
  req.stop = stop;
  req.checks = checks;
  req.requireBytes = true;
  if (!Exists(path)) return Download(url, path, req);
  // What is in place came complete from an earlier download (or by hand):
  // only a file known to be broken is fetched again. A length the server
  // does not send says nothing against the file.
  struct stat st {};
  const bool broken = stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0 ||
                      (checks.valid && !checks.valid(path));
  std::optional<curl_off_t> length = RemoteLength(url);
  if (!length) return false;  // unreachable now: keep the file, try again later
  if (!broken) return true;
  if (!S_ISREG(st.st_mode)) return false;  // a FIFO or device in its place is never replaced
  req.replace = true;
  return Download(url, path, req);
}

}  // namespace vr

namespace vr {
namespace {

struct ExchangeHeaders {
  std::string etag;
};

size_t TakeHeader(char* data, size_t size, size_t count, void* ctx) {
  const size_t n = size * count;
  std::string_view line(data, n);
  constexpr std::string_view kEtag = "etag:";
  if (line.size() > kEtag.size()) {
    std::string name(line.substr(0, kEtag.size()));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == kEtag) {
      std::string_view value = line.substr(kEtag.size());
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
      while (!value.empty() &&
             (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
      static_cast<ExchangeHeaders*>(ctx)->etag = std::string(value);
    }
  }
  return n;
}

HttpFailure FailureOf(CURLcode rc, const BoundedBody& sink) {
  switch (rc) {
    case CURLE_OK:
      return HttpFailure::kNone;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return HttpFailure::kUnreachable;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return HttpFailure::kCertificate;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailure::kTimeout;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpFailure::kTooLarge;
    case CURLE_WRITE_ERROR:
      return sink.overflow ? HttpFailure::kTooLarge : HttpFailure::kOther;
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpFailure::kStopped;
    default:
      return HttpFailure::kOther;
  }
}

}  // namespace

HttpExchangeResult HttpExchange(const HttpExchangeRequest& request) {
  HttpExchangeResult result;
  NetSettings settings = CurrentNetSettings();  // outlives the handle
  CurlHandle own;
  CURL* h = request.session ? static_cast<CURL*>(request.session->Handle()) : nullptr;
  if (h) {
    curl_easy_reset(h);  // options only: the open connection stays
  } else {
    own.reset(NewCurlHandle());
    h = own.get();
  }
  if (!h) return result;
  CurlList resolve = SetCommonOptions(h, request.url, settings);
  curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method == "HEAD") curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  if (!request.body.empty() || request.method == "PUT" || request.method == "PROPFIND" ||
      request.method == "REPORT" || request.method == "MKCALENDAR") {
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // Custom methods keep their name through a redirect (not turned into GET).
    curl_easy_setopt(h, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
  }
  CurlList headers;
  for (const std::string& line : request.headers)
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  // libcurl would otherwise ask "Expect: 100-continue" and wait on larger bodies.
  headers.reset(curl_slist_append(headers.release(), "Expect:"));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  if (!request.user.empty()) {
    curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(h, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, request.password.c_str());
  }
  BoundedBody sink{&result.body, request.maxBytes, request.stop};
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendBounded);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  ExchangeHeaders seen;
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &TakeHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &seen);
  if (request.maxBytes > 0)
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  if (request.timeoutSeconds > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT, request.timeoutSeconds);
  if (request.stop) {
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &StopShim);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &sink);
  }
  const CURLcode rc = curl_easy_perform(h);
  result.failure = FailureOf(rc, sink);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  char* effective = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
    result.effectiveUrl = effective;
  curl_off_t uploaded = 0;
  long requestSize = 0;
  curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &uploaded);
  curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &requestSize);
  result.bytesSent = static_cast<uint64_t>(uploaded) + static_cast<uint64_t>(requestSize);
  result.etag = std::move(seen.etag);
  if (!result.Answered()) result.body.clear();
  // A kept handle points at nothing of this call's (lists, sink) once it returns.
  if (!own) curl_easy_reset(h);
  return result;
}

HttpSession::HttpSession() : handle_(NewCurlHandle()) {}

HttpSession::~HttpSession() {
  if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

}  // namespace vr
