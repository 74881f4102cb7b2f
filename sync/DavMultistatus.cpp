/*
 * Reads WebDAV multistatus XML with pugixml into DavMultistatus. Elements are matched by local
 * name and by the namespace URI that xmlns declarations give their prefix, so any prefix a server
 * picks works. Each response keeps its href, an optional response-level status, and the properties
 * from propstats with a 2xx status. The multistatus's own sync-token is kept too.
 */
#include "sync/DavMultistatus.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace vr {
namespace {

constexpr const char* kDav = "DAV:";
constexpr const char* kCalDav = "urn:ietf:params:xml:ns:caldav";
constexpr const char* kCalServer = "http://calendarserver.org/ns/";

// The namespace URI in force for an element's prefix, looked up through its
// ancestors' xmlns declarations.
std::string NamespaceOf(pugi::xml_node node) {
  const char* name = node.name();
  const char* colon = std::strchr(name, ':');
  const std::string attr =
      colon ? "xmlns:" + std::string(name, static_cast<size_t>(colon - name)) : "xmlns";
  // The nearest declaration wins. Example: <D:href> under xmlns:D="DAV:" gives "DAV:". Without any
  // declaration the result is "", which matches none of the namespaces here.
  for (pugi::xml_node n = node; n; n = n.parent())
    if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
  return {};
}

const char* LocalName(pugi::xml_node node) {
  const char* name = node.name();
  const char* colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}

bool Is(pugi::xml_node node, const char* ns, const char* local) {
  return node.type() == pugi::node_element && std::strcmp(LocalName(node), local) == 0 &&
         NamespaceOf(node) == ns;
}

pugi::xml_node Child(pugi::xml_node node, const char* ns, const char* local) {
  // Only the first matching child is returned.
  for (pugi::xml_node c : node.children())
    if (Is(c, ns, local)) return c;
  return {};
}

std::string Trimmed(const char* text) {
  std::string_view v(text);
  while (!v.empty() && std::strchr(" \t\r\n", v.front())) v.remove_prefix(1);
  while (!v.empty() && std::strchr(" \t\r\n", v.back())) v.remove_suffix(1);
  return std::string(v);
}

std::string HrefIn(pugi::xml_node node) { return Trimmed(Child(node, kDav, "href").text().get()); }

void TakeProp(pugi::xml_node prop, DavResponse& r) {
  for (pugi::xml_node p : prop.children()) {
    if (Is(p, kDav, "resourcetype")) {
      // Both flags come from one resourcetype, and a calendar collection has both set.
      r.collection = static_cast<bool>(Child(p, kDav, "collection"));
      r.calendar = static_cast<bool>(Child(p, kCalDav, "calendar"));
    } else if (Is(p, kDav, "displayname")) {
      r.displayName = Trimmed(p.text().get());
    } else if (Is(p, kDav, "current-user-principal")) {
      r.principal = HrefIn(p);
    } else if (Is(p, kCalDav, "calendar-home-set")) {
      r.home = HrefIn(p);
    } else if (Is(p, kDav, "getetag")) {
      r.etag = Trimmed(p.text().get());
    } else if (Is(p, kCalServer, "getctag")) {
      r.ctag = Trimmed(p.text().get());
    } else if (Is(p, kDav, "sync-token")) {
      r.syncToken = Trimmed(p.text().get());
    } else if (Is(p, kCalDav, "supported-calendar-component-set")) {
      r.hasComponents = true;
      for (pugi::xml_node c : p.children())
        if (Is(c, kCalDav, "comp")) r.components.push_back(c.attribute("name").value());
    } else if (Is(p, kCalDav, "calendar-data")) {
      // Calendar data is kept untrimmed, unlike the other values.
      r.calendarData = p.text().get();
    }
  }
}

}  // namespace

int StatusOfLine(std::string_view line) {
  const size_t space = line.find(' ');
  // Example: "HTTP/1.1 404 Not Found" has its first space at 8, and the next three characters give
  // 404. Fewer than three characters, or a non-digit, give 0.
  if (space == std::string_view::npos || line.size() < space + 4) return 0;
  const std::string digits(line.substr(space + 1, 3));
  for (char c : digits)
    if (c < '0' || c > '9') return 0;
  return std::atoi(digits.c_str());
}

std::optional<DavMultistatus> ParseMultistatus(std::string_view body) {
  pugi::xml_document doc;
  // No entity expansion beyond the five predefined: pugixml never loads DTDs.
  if (!doc.load_buffer(body.data(), body.size(), pugi::parse_default)) return std::nullopt;
  pugi::xml_node root = doc.document_element();
  if (!Is(root, kDav, "multistatus")) return std::nullopt;
  DavMultistatus out;
  // RFC 6578 places sync-token directly under multistatus. When it is missing this is "".
  out.syncToken = Trimmed(Child(root, kDav, "sync-token").text().get());
  for (pugi::xml_node response : root.children()) {
    if (!Is(response, kDav, "response")) continue;
    DavResponse r;
    r.href = HrefIn(response);
    // Responses without an href are dropped.
    if (r.href.empty()) continue;
    // Sync reports use this response-level status to mark removed members. When it is absent, the
    // status stays at its default.
    if (pugi::xml_node status = Child(response, kDav, "status"))
      r.status = StatusOfLine(Trimmed(status.text().get()));
    for (pugi::xml_node propstat : response.children()) {
      if (!Is(propstat, kDav, "propstat")) continue;
      const int status = StatusOfLine(Trimmed(Child(propstat, kDav, "status").text().get()));
      // A non-2xx propstat, such as the 404 one for unsupported properties, is skipped so its
      // empty values set nothing. Several 2xx propstats merge into one response.
      if (status / 100 != 2) continue;
      TakeProp(Child(propstat, kDav, "prop"), r);
    }
    out.responses.push_back(std::move(r));
  }
  return out;
}

}  // namespace vr
