/*
 * Keeps the sync state as one JSON object on disk. Load reads it field by field and falls back to
 * the default for any field that is missing or of the wrong type, so a damaged file costs no more
 * than a full comparison. Save writes every field back as compact JSON through
 * WriteFileAtomically, and ResetServer drops what belongs to one server and calendar. The keys
 * Save writes are the keys Load reads, and times go out and come back as 64-bit integers.
 */
#include "sync/SyncState.h"

#include <json/json.h>

#include <memory>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/ReadFile.h"

namespace vr {
namespace {

// Missing keys and non-string values both read as the empty string.
std::string Str(const Json::Value& v, const char* key) {
  const Json::Value& x = v[key];
  return x.isString() ? x.asString() : std::string();
}

// A missing or non-integer time reads as 0, the field's default.
std::time_t Time(const Json::Value& v) {
  return v.isInt64() ? static_cast<std::time_t>(v.asInt64()) : 0;
}

}  // namespace

SyncState SyncState::Load(const std::string& path) {
  SyncState state;
  std::optional<std::string> text = ReadWholeFile(path, kSyncStateMaxBytes);
  // No text from ReadWholeFile (capped at kSyncStateMaxBytes) leaves every field at its default.
  if (!text) return state;
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  // Text that is not JSON, or JSON whose top level is not an object, also gives the default state.
  if (!reader->parse(text->data(), text->data() + text->size(), &root, &errors) || !root.isObject())
    return state;
  state.account = Str(root, "account");
  state.collection = Str(root, "collection");
  state.syncToken = Str(root, "syncToken");
  state.ctag = Str(root, "ctag");
  state.expandLunar = root["expandLunar"].isBool() && root["expandLunar"].asBool();
  state.lunarChecked = root["lunarChecked"].isBool() && root["lunarChecked"].asBool();
  state.lastStartMs = root["lastStartMs"].isInt64() ? root["lastStartMs"].asInt64() : 0;
  state.lastSync = Time(root["lastSync"]);
  state.lastOk = root["lastOk"].isBool() && root["lastOk"].asBool();
  state.lastResult = Str(root, "lastResult");
  const Json::Value& entries = root["entries"];
  if (entries.isObject()) {
    for (const std::string& guid : entries.getMemberNames()) {
      const Json::Value& e = entries[guid];
      if (!e.isObject()) continue;
      // A missing or non-boolean "note" reads as true, the SyncEntry default.
      SyncEntry entry{Str(e, "href"), Str(e, "etag"), Str(e, "uid"), Str(e, "fingerprint"),
                      !e["note"].isBool() || e["note"].asBool()};
      // An entry without an href names no resource and is dropped.
      if (!entry.href.empty()) state.entries.emplace(guid, std::move(entry));
    }
  }
  const Json::Value& changed = root["changed"];
  if (changed.isObject())
    for (const std::string& guid : changed.getMemberNames())
      state.changed[guid] = Time(changed[guid]);
  const Json::Value& foreign = root["foreign"];
  if (foreign.isObject())
    for (const std::string& href : foreign.getMemberNames())
      if (foreign[href].isString()) state.foreign[href] = foreign[href].asString();
  return state;
}

bool SyncState::Save(const std::string& path) const {
  Json::Value root(Json::objectValue);
  root["account"] = account;
  root["collection"] = collection;
  root["syncToken"] = syncToken;
  root["ctag"] = ctag;
  root["expandLunar"] = expandLunar;
  root["lunarChecked"] = lunarChecked;
  root["lastStartMs"] = static_cast<Json::Int64>(lastStartMs);
  root["lastSync"] = static_cast<Json::Int64>(lastSync);
  root["lastOk"] = lastOk;
  root["lastResult"] = lastResult;
  Json::Value& e = root["entries"] = Json::Value(Json::objectValue);
  for (const auto& [guid, entry] : entries) {
    Json::Value& v = e[guid];
    v["href"] = entry.href;
    v["etag"] = entry.etag;
    v["uid"] = entry.uid;
    v["fingerprint"] = entry.fingerprint;
    v["note"] = entry.note;
  }
  Json::Value& c = root["changed"] = Json::Value(Json::objectValue);
  for (const auto& [guid, when] : changed) c[guid] = static_cast<Json::Int64>(when);
  Json::Value& f = root["foreign"] = Json::Value(Json::objectValue);
  for (const auto& [href, etag] : foreign) f[href] = etag;
  Json::StreamWriterBuilder builder;
  // Empty indentation writes the whole object on one line.
  builder["indentation"] = "";
  return WriteFileAtomically(path, Json::writeString(builder, root));
}

// Keeps account, the local changes in changed, and the last-attempt fields; everything else about
// the server goes.
void SyncState::ResetServer() {
  collection.clear();
  syncToken.clear();
  ctag.clear();
  expandLunar = false;
  lunarChecked = false;
  entries.clear();
  foreign.clear();
}

}  // namespace vr
