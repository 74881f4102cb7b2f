#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/Http.h"

namespace vr {

// Where a calendar server is and who talks to it.
struct DavAccount {
  std::string url;  // the server, a principal or a calendar collection
  std::string user;
  std::string password;
  long timeoutSeconds = 120;  // one exchange, start to end
};

// A calendar collection found on the server.
struct DavCalendar {
  std::string href;    // absolute URL, ending in "/"
  std::string name;    // its display name (may be empty)
  bool todos = true;   // takes VTODO (no supported-calendar-component-set: all)
  bool events = true;  // takes VEVENT
};

// One resource of a collection: where, its version, and its text when asked.
struct DavResource {
  std::string href;  // absolute URL
  std::string etag;
  std::string data;  // iCalendar text (multiget only)
};

// Why an exchange with the server did not do what was asked.
enum class DavError {
  kNone,
  kUnreachable,
  kCertificate,
  kTimeout,
  kUnauthorized,  // 401 or 403: wrong user or password
  kNotFound,      // 404 / 410
  kPrecondition,  // 412: the resource changed (or exists) meanwhile
  kRefused,       // any other 4xx: the server would not take what we sent
  kServer,        // 5xx
  kMalformed,     // an answer we could not read
  kStopped,
};

// What the user reads about a failed sync, in plain words.
std::string DavErrorText(DavError error);

// The CalDAV protocol (RFC 4791) with the WebDAV pieces it needs (RFC 4918,
// 6578 sync-collection, 6764 well-known address) over the program's HTTP
// client, on a worker thread. Every call is one or a few requests; nothing is
// retried here. Addresses in answers are resolved against the request's.
class CalDavClient {
 public:
  explicit CalDavClient(DavAccount account, const std::atomic<bool>* stop = nullptr);

  // --- Discovery: the calendars the user has. The address may already be
  // a collection; otherwise .well-known/caldav, current-user-principal and
  // calendar-home-set lead to the home, whose calendars are listed.
  DavError Discover(std::vector<DavCalendar>& calendars, std::string& home);
  // Makes a calendar collection `home` + `segment` + "/" named `name`.
  DavError MakeCalendar(const std::string& home, const std::string& segment,
                        const std::string& name, std::string& href);

  // --- Changes
  // The collection's current sync token and ctag (either may be empty when
  // the server has none).
  DavError CollectionTags(const std::string& collection, std::string& syncToken, std::string& ctag);
  // RFC 6578: what changed since `token` (empty: everything). Removed hrefs
  // come in `removed`. kRefused when the server does not know the token (or
  // the report): the caller falls back to a full listing.
  DavError SyncCollection(const std::string& collection, const std::string& token,
                          std::vector<DavResource>& changed, std::vector<std::string>& removed,
                          std::string& newToken);
  // Every resource's href and ETag (PROPFIND depth 1).
  DavError ListEtags(const std::string& collection, std::vector<DavResource>& resources);
  // The texts and ETags of `hrefs` (calendar-multiget). Missing ones are left out.
  DavError Multiget(const std::string& collection, const std::vector<std::string>& hrefs,
                    std::vector<DavResource>& resources);

  // --- Writes. `etag` empty: the resource must not exist yet (If-None-Match),
  // else it must still be that version (If-Match). `newEtag` is the server's
  // answer, empty when it sent none.
  DavError Put(const std::string& href, const std::string& text, const std::string& etag,
               std::string& newEtag);
  DavError Delete(const std::string& href, const std::string& etag);
  DavError Get(const std::string& href, DavResource& resource);

  // Bytes sent so far (request lines, headers and bodies).
  uint64_t BytesSent() const { return bytesSent_; }
  // The status of the last answer (0: none came), for reports.
  long LastStatus() const { return lastStatus_; }

 private:
  HttpExchangeResult Send(const std::string& method, const std::string& url,
                          std::vector<std::string> headers, const std::string& body);
  DavError ErrorOf(const HttpExchangeResult& r) const;
  std::string Absolute(const std::string& base, const std::string& href) const;
  DavError PropfindHref(const std::string& url, const char* depth, const char* property,
                        std::string& href, std::string& effectiveUrl);

  DavAccount account_;
  const std::atomic<bool>* stop_;
  // One connection for the whole sync where the server keeps it open.
  HttpSession session_;
  uint64_t bytesSent_ = 0;
  long lastStatus_ = 0;
};

}  // namespace vr
