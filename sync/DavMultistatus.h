#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vr {

// One <response> of a WebDAV multistatus answer, with the properties this
// program asks for (only those the server answered 200 for).
struct DavResponse {
  std::string href;  // as sent (path or URL), percent-encoding kept
  int status = 200;  // the response's own status (sync-collection: 404 = removed)
  bool collection = false;
  bool calendar = false;  // resourcetype holds CALDAV:calendar
  std::string displayName;
  std::string principal;  // current-user-principal's href
  std::string home;       // calendar-home-set's href
  std::string etag;
  std::string ctag;       // CalendarServer getctag
  std::string syncToken;  // the sync-token property
  bool hasComponents = false;
  std::vector<std::string> components;  // supported-calendar-component-set names
  std::string calendarData;
};

struct DavMultistatus {
  std::vector<DavResponse> responses;
  std::string syncToken;  // sync-collection's top-level token
};

// Reads a multistatus answer. Element names are compared by namespace URI
// and local name, whatever prefixes the server chose. nullopt for anything
// that is not a well-formed multistatus document.
std::optional<DavMultistatus> ParseMultistatus(std::string_view body);

// The number of an HTTP status line ("HTTP/1.1 404 Not Found" → 404), 0 if none.
int StatusOfLine(std::string_view line);

}  // namespace vr
