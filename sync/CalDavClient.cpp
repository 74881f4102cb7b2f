/*
 * Speaks CalDAV for one account through HttpExchange. Each public method builds an XML or
 * iCalendar body and sends it through Send. ErrorOf then maps the outcome, and ParseMultistatus
 * reads any multistatus answer. Hrefs in answers are made absolute by Absolute against the
 * request's address, so collection URLs are kept ending in "/" for their members to resolve
 * beneath them. Discover leads from the configured address to the calendar list. CollectionTags,
 * SyncCollection, ListEtags and Multiget read a collection, and Put, Delete and Get act on single
 * resources. Every request shares one session, the stop flag and the running byte count.
 */
#include "sync/CalDavClient.h"

#include <utility>

#include "sync/DavMultistatus.h"

namespace vr {
namespace {

constexpr const char* kXmlType = "Content-Type: application/xml; charset=utf-8";
constexpr const char* kIcsType = "Content-Type: text/calendar; charset=utf-8";
constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
// Declares the d, c and cs prefixes that every request body built in this file uses for the DAV,
// CalDAV and calendarserver namespaces.
constexpr const char* kNamespaces =
    " xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\""
    " xmlns:cs=\"http://calendarserver.org/ns/\"";
// A calendar of many thousand records answers a full listing in megabytes.
constexpr size_t kListingMaxBytes = 64u << 20;

// "https://host:port" of an absolute URL ("" when it has none).
std::string OriginOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const size_t path = url.find('/', scheme + 3);
  return path == std::string::npos ? url : url.substr(0, path);
}

std::string WithSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

// Escapes the characters that would end or corrupt element text. Every caller here puts the result
// inside element text.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A calendar of a listing; without a component set it takes everything.
DavCalendar CalendarOf(const DavResponse& r, std::string href) {
  // Both flags start true from DavCalendar's defaults; only a server that sent a component set
  // narrows them.
  DavCalendar c{std::move(href), r.displayName};
  if (r.hasComponents) {
    c.todos = c.events = false;
    for (const std::string& name : r.components) {
      c.todos |= name == "VTODO";
      c.events |= name == "VEVENT";
    }
  }
  return c;
}

std::string Propfind(const std::string& props) {
  return std::string(kXmlHead) + "<d:propfind" + kNamespaces + "><d:prop>" + props +
         "</d:prop></d:propfind>";
}

}  // namespace

std::string DavErrorText(DavError error) {
  switch (error) {
    case DavError::kNone:
      return "同步完成";
    case DavError::kUnreachable:
      return "无法连接服务器";
    case DavError::kCertificate:
      return "服务器证书不被信任";
    case DavError::kTimeout:
      return "服务器响应超时";
    case DavError::kUnauthorized:
      return "用户名或密码错误";
    case DavError::kNotFound:
      return "服务器上找不到该日历";
    case DavError::kPrecondition:
      return "服务器上的内容已被修改";
    case DavError::kRefused:
      return "服务器拒绝了请求";
    case DavError::kServer:
      return "服务器出错";
    case DavError::kMalformed:
      return "服务器的回答无法读取";
    case DavError::kStopped:
      return "同步已取消";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "同步失败";
}

// stop may be null. It is handed unchanged to every request, so setting it ends the exchange in
// progress.
CalDavClient::CalDavClient(DavAccount account, const std::atomic<bool>* stop)
    : account_(std::move(account)), stop_(stop) {}

HttpExchangeResult CalDavClient::Send(const std::string& method, const std::string& url,
                                      std::vector<std::string> headers, const std::string& body) {
  HttpExchangeRequest request;
  request.method = method;
  request.url = url;
  request.headers = std::move(headers);
  request.body = body;
  request.user = account_.user;
  request.password = account_.password;
  request.stop = stop_;
  // Every request, not only listings, is capped at 64 << 20 bytes (64 MiB). A larger answer fails
  // as kTooLarge, which ErrorOf reports as kMalformed.
  request.maxBytes = kListingMaxBytes;
  request.timeoutSeconds = account_.timeoutSeconds;
  request.session = &session_;
  HttpExchangeResult result = HttpExchange(request);
  // Bytes are counted for failed exchanges too.
  bytesSent_ += result.bytesSent;
  // Set to 0 when no answer arrived, so LastStatus never shows a code left from an earlier
  // request.
  lastStatus_ = result.Answered() ? result.status : 0;
  return result;
}

// Transport failures are decided first; the HTTP status counts only when the failure is kNone.
DavError CalDavClient::ErrorOf(const HttpExchangeResult& r) const {
  switch (r.failure) {
    case HttpFailure::kNone:
      break;
    case HttpFailure::kUnreachable:
      return DavError::kUnreachable;
    case HttpFailure::kCertificate:
      return DavError::kCertificate;
    case HttpFailure::kTimeout:
      return DavError::kTimeout;
    case HttpFailure::kStopped:
      return DavError::kStopped;
    case HttpFailure::kTooLarge:
    case HttpFailure::kOther:
      return DavError::kMalformed;
  }
  // Example: 207 Multi-Status passes as kNone. 3xx codes, and any 4xx not tested here such as 400
  // or 409, fall through to kRefused.
  if (r.status / 100 == 2) return DavError::kNone;
  if (r.status == 401 || r.status == 403) return DavError::kUnauthorized;
  if (r.status == 404 || r.status == 410) return DavError::kNotFound;
  if (r.status == 412) return DavError::kPrecondition;
  if (r.status / 100 == 5) return DavError::kServer;
  return DavError::kRefused;
}

std::string CalDavClient::Absolute(const std::string& base, const std::string& href) const {
  if (href.find("://") != std::string::npos) return href;
  if (!href.empty() && href.front() == '/') return OriginOf(base) + href;
  const size_t slash = base.rfind('/');
  return (slash == std::string::npos ? base : base.substr(0, slash + 1)) + href;
}

// Responses are scanned in order and the first non-empty href wins. Within one response,
// calendar-home-set is preferred over current-user-principal. A successful answer carrying neither
// clears href and still returns kNone, so callers must test href for empty.
DavError CalDavClient::PropfindHref(const std::string& url, const char* depth, const char* property,
                                    std::string& href, std::string& effectiveUrl) {
  HttpExchangeResult r =
      Send("PROPFIND", url, {kXmlType, std::string("Depth: ") + depth}, Propfind(property));
  if (DavError e = ErrorOf(r); e != DavError::kNone) return e;
  std::optional<DavMultistatus> ms = ParseMultistatus(r.body);
  if (!ms) return DavError::kMalformed;
  // Relative hrefs resolve against the address the HTTP client reports as having answered, falling
  // back to the one requested.
  effectiveUrl = r.effectiveUrl.empty() ? url : r.effectiveUrl;
  for (const DavResponse& response : ms->responses) {
    const std::string& found = response.home.empty() ? response.principal : response.home;
    if (!found.empty()) {
      href = Absolute(effectiveUrl, found);
      return DavError::kNone;
    }
  }
  href.clear();
  return DavError::kNone;
}

// calendars is cleared but home is not: a value passed in stays unless a step below overwrites it,
// and it is then used as the home.
DavError CalDavClient::Discover(std::vector<DavCalendar>& calendars, std::string& home) {
  calendars.clear();
  const std::string start = WithSlash(account_.url);
  // Is the address itself a calendar?
  HttpExchangeResult first =
      Send("PROPFIND", start, {kXmlType, "Depth: 0"},
           Propfind("<d:resourcetype/><d:displayname/><d:current-user-principal/>"
                    "<c:calendar-home-set/><c:supported-calendar-component-set/>"));
  std::string principal;
  // The start address is asked at depth 0. If any response is itself a calendar, that single
  // collection is the result.
  if (ErrorOf(first) == DavError::kNone) {
    std::optional<DavMultistatus> ms = ParseMultistatus(first.body);
    if (!ms) return DavError::kMalformed;
    const std::string base = first.effectiveUrl.empty() ? start : first.effectiveUrl;
    for (const DavResponse& r : ms->responses) {
      if (r.calendar) {
        calendars.push_back(CalendarOf(r, WithSlash(Absolute(base, r.href))));
        const std::string& href = calendars.back().href;
        home = href.substr(0, href.rfind('/', href.size() - 2) + 1);
        return DavError::kNone;
      }
      // When several responses carry a home or principal, later ones overwrite earlier ones. Only
      // home is given a trailing slash, because it is later used as a base.
      if (!r.home.empty()) home = WithSlash(Absolute(base, r.home));
      if (!r.principal.empty()) principal = Absolute(base, r.principal);
    }
  } else if (DavError e = ErrorOf(first);
             e != DavError::kNotFound && e != DavError::kRefused && e != DavError::kServer) {
    // Only not found, refused and server errors at the start address go on to the well-known
    // lookup. Anything else, such as kUnauthorized or kUnreachable, ends discovery.
    return e;
  }
  // With neither a home nor a principal known, the RFC 6764 well-known path on the same origin is
  // asked for the principal. A refusal there is reported as kNotFound.
  if (home.empty() && principal.empty()) {
    std::string effective;
    if (DavError e = PropfindHref(OriginOf(start) + "/.well-known/caldav", "0",
                                  "<d:current-user-principal/>", principal, effective);
        e != DavError::kNone)
      return e == DavError::kRefused ? DavError::kNotFound : e;
  }
  // A principal without a home costs one more PROPFIND, for calendar-home-set. An empty result at
  // either step ends in kNotFound.
  if (home.empty()) {
    if (principal.empty()) return DavError::kNotFound;
    std::string effective;
    if (DavError e = PropfindHref(principal, "0", "<c:calendar-home-set/>", home, effective);
        e != DavError::kNone)
      return e;
    if (home.empty()) return DavError::kNotFound;
    home = WithSlash(home);
  }
  // The depth 1 listing includes the home itself. It and any other entry without the calendar
  // resource type are left out by r.calendar.
  HttpExchangeResult list =
      Send("PROPFIND", home, {kXmlType, "Depth: 1"},
           Propfind("<d:resourcetype/><d:displayname/><c:supported-calendar-component-set/>"));
  if (DavError e = ErrorOf(list); e != DavError::kNone) return e;
  std::optional<DavMultistatus> ms = ParseMultistatus(list.body);
  if (!ms) return DavError::kMalformed;
  for (const DavResponse& r : ms->responses) {
    if (r.calendar) calendars.push_back(CalendarOf(r, WithSlash(Absolute(home, r.href))));
  }
  return DavError::kNone;
}

DavError CalDavClient::MakeCalendar(const std::string& home, const std::string& segment,
                                    const std::string& name, std::string& href) {
  // href is set before the request, so the caller has it even when creation fails. segment is
  // appended as given, without escaping.
  href = WithSlash(home) + segment + "/";
  const std::string body = std::string(kXmlHead) + "<c:mkcalendar" + kNamespaces +
                           "><d:set><d:prop><d:displayname>" + XmlEscaped(name) +
                           "</d:displayname><c:supported-calendar-component-set>"
                           "<c:comp name=\"VEVENT\"/><c:comp name=\"VTODO\"/>"
                           "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>";
  // The new collection is declared to take both VEVENT and VTODO.
  return ErrorOf(Send("MKCALENDAR", href, {kXmlType}, body));
}

DavError CalDavClient::CollectionTags(const std::string& collection, std::string& syncToken,
                                      std::string& ctag) {
  HttpExchangeResult r = Send("PROPFIND", collection, {kXmlType, "Depth: 0"},
                              Propfind("<d:sync-token/><cs:getctag/>"));
  if (DavError e = ErrorOf(r); e != DavError::kNone) return e;
  std::optional<DavMultistatus> ms = ParseMultistatus(r.body);
  if (!ms) return DavError::kMalformed;
  // Outputs are cleared only after a readable answer, so a failed request leaves the caller's
  // values. Across responses, the last non-empty value wins.
  syncToken.clear();
  ctag.clear();
  for (const DavResponse& response : ms->responses) {
    if (!response.syncToken.empty()) syncToken = response.syncToken;
    if (!response.ctag.empty()) ctag = response.ctag;
  }
  return DavError::kNone;
}

DavError CalDavClient::SyncCollection(const std::string& collection, const std::string& token,
                                      std::vector<DavResource>& changed,
                                      std::vector<std::string>& removed, std::string& newToken) {
  changed.clear();
  removed.clear();
  // An empty token sends an empty sync-token element, which RFC 6578 treats as an initial sync
  // listing every member.
  const std::string body = std::string(kXmlHead) + "<d:sync-collection" + kNamespaces +
                           "><d:sync-token>" + XmlEscaped(token) +
                           "</d:sync-token><d:sync-level>1</d:sync-level>"
                           "<d:prop><d:getetag/></d:prop></d:sync-collection>";
  HttpExchangeResult r = Send("REPORT", collection, {kXmlType, "Depth: 1"}, body);
  if (DavError e = ErrorOf(r); e != DavError::kNone) return e;
  std::optional<DavMultistatus> ms = ParseMultistatus(r.body);
  // An answer without a top-level token counts as malformed, since the caller would have nothing
  // to resume from next time.
  if (!ms || ms->syncToken.empty()) return DavError::kMalformed;
  const std::string self = WithSlash(collection);
  for (const DavResponse& response : ms->responses) {
    // Relative hrefs resolve beneath collection only when it ends in "/".
    const std::string href = Absolute(collection, response.href);
    if (WithSlash(href) == self) continue;
    // A 404 response-level status marks a deleted member. Other entries count only with an ETag,
    // and their data stays empty until Multiget fetches it.
    if (response.status == 404)
      removed.push_back(href);
    else if (!response.etag.empty())
      changed.push_back({href, response.etag, {}});
  }
  // newToken is written only on success, so a failed report keeps the caller's previous token.
  newToken = ms->syncToken;
  return DavError::kNone;
}

DavError CalDavClient::ListEtags(const std::string& collection,
                                 std::vector<DavResource>& resources) {
  resources.clear();
  HttpExchangeResult r = Send("PROPFIND", collection, {kXmlType, "Depth: 1"},
                              Propfind("<d:getetag/><d:resourcetype/>"));
  if (DavError e = ErrorOf(r); e != DavError::kNone) return e;
  std::optional<DavMultistatus> ms = ParseMultistatus(r.body);
  if (!ms) return DavError::kMalformed;
  // Every collection entry, including the listed collection itself, is skipped, as is any member
  // that reported no ETag.
  for (const DavResponse& response : ms->responses)
    if (!response.collection && !response.etag.empty())
      resources.push_back({Absolute(collection, response.href), response.etag, {}});
  return DavError::kNone;
}

DavError CalDavClient::Multiget(const std::string& collection,
                                const std::vector<std::string>& hrefs,
                                std::vector<DavResource>& resources) {
  resources.clear();
  // An empty list sends no request and succeeds.
  if (hrefs.empty()) return DavError::kNone;
  std::string body = std::string(kXmlHead) + "<c:calendar-multiget" + kNamespaces +
                     "><d:prop><d:getetag/><c:calendar-data/></d:prop>";
  const std::string origin = OriginOf(collection);
  for (const std::string& href : hrefs) {
    // Paths, as servers expect them.
    const std::string path = href.rfind(origin, 0) == 0 ? href.substr(origin.size()) : href;
    body += "<d:href>" + XmlEscaped(path) + "</d:href>";
  }
  body += "</c:calendar-multiget>";
  HttpExchangeResult r = Send("REPORT", collection, {kXmlType, "Depth: 1"}, body);
  if (DavError e = ErrorOf(r); e != DavError::kNone) return e;
  std::optional<DavMultistatus> ms = ParseMultistatus(r.body);
  if (!ms) return DavError::kMalformed;
  // Members without a 2xx status or without calendar data are dropped, so the result can be
  // shorter than hrefs.
  for (const DavResponse& response : ms->responses)
    if (response.status / 100 == 2 && !response.calendarData.empty())
      resources.push_back(
          {Absolute(collection, response.href), response.etag, response.calendarData});
  return DavError::kNone;
}

DavError CalDavClient::Put(const std::string& href, const std::string& text,
                           const std::string& etag, std::string& newEtag) {
  std::vector<std::string> headers{kIcsType};
  // With If-None-Match: *, a resource that already exists answers 412, which ErrorOf turns into
  // kPrecondition.
  headers.push_back(etag.empty() ? "If-None-Match: *" : "If-Match: " + etag);
  HttpExchangeResult r = Send("PUT", href, headers, text);
  // Copied even when the request failed.
  newEtag = r.etag;
  return ErrorOf(r);
}

DavError CalDavClient::Delete(const std::string& href, const std::string& etag) {
  std::vector<std::string> headers;
  // Without an ETag the delete is unconditional.
  if (!etag.empty()) headers.push_back("If-Match: " + etag);
  return ErrorOf(Send("DELETE", href, headers, {}));
}

DavError CalDavClient::Get(const std::string& href, DavResource& resource) {
  HttpExchangeResult r = Send("GET", href, {}, {});
  if (DavError e = ErrorOf(r); e != DavError::kNone) return e;
  // resource is written only on success, and it keeps href as passed rather than the address that
  // answered.
  resource = {href, r.etag, std::move(r.body)};
  return DavError::kNone;
}

}  // namespace vr
