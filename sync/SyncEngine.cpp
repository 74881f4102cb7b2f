#include "sync/SyncEngine.h"

#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <utility>

#include "platform/UniqueFd.h"

#include "records/GuidText.h"

namespace vr {
namespace {

// Resources asked for in one calendar-multiget.
constexpr size_t kMultigetBatch = 200;
// State writes during a long first sync: often enough that a crash repeats
// little, rarely enough that 10,000 records do not write the file 10,000 times.
constexpr size_t kSaveEvery = 200;
constexpr char kCalendarName[] = "Vesko日历";
constexpr char kCalendarSegment[] = "veskorili";

std::string WithSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

// Errors of the connection itself: nothing else is worth trying now.
bool IsTransportError(DavError e) {
  return e == DavError::kUnreachable || e == DavError::kCertificate || e == DavError::kTimeout ||
         e == DavError::kStopped;
}

}  // namespace

SyncEngine::SyncEngine(std::string statePath, SyncRecords& records, const std::atomic<bool>* stop)
    : statePath_(std::move(statePath)), records_(records), stop_(stop) {}

void SyncEngine::NoteChanged(const std::string& guid, std::time_t when) {
  if (!loaded_) {
    state_ = SyncState::Load(statePath_);
    loaded_ = true;
  }
  state_.changed.emplace(guid, when);  // the first unsynced change's time is kept
}

bool SyncEngine::SaveSoon(bool force) {
  if (!force && ++unsaved_ < kSaveEvery) return true;
  unsaved_ = 0;
  return state_.Save(statePath_);
}

DavError SyncEngine::ChooseCollection(CalDavClient& client, const DavAccount& account) {
  const std::string key = account.url + "\n" + account.user;
  if (state_.account != key) {
    state_.ResetServer();
    state_.account = key;
  }
  if (!calendar_.empty()) {
    const std::string picked = WithSlash(calendar_);
    if (state_.collection != picked) {
      state_.ResetServer();
      state_.collection = picked;
    }
    return DavError::kNone;
  }
  if (!state_.collection.empty()) return DavError::kNone;
  std::vector<DavCalendar> calendars;
  std::string home;
  if (DavError e = client.Discover(calendars, home); e != DavError::kNone) return e;
  const DavCalendar* chosen = nullptr;
  for (const DavCalendar& c : calendars)
    if (c.href == WithSlash(account.url)) chosen = &c;
  for (const DavCalendar& c : calendars)
    if (!chosen && c.name == kCalendarName && c.todos && c.events) chosen = &c;
  if (chosen) {
    state_.collection = chosen->href;
    return DavError::kNone;
  }
  std::string made;
  if (!home.empty() &&
      client.MakeCalendar(home, kCalendarSegment, kCalendarName, made) == DavError::kNone) {
    state_.collection = made;
    return DavError::kNone;
  }
  for (const DavCalendar& c : calendars)
    if (c.todos && c.events) {
      state_.collection = c.href;
      return DavError::kNone;
    }
  return DavError::kNotFound;
}

bool SyncEngine::StoreLocal(const SyncRecord& record) {
  if (collecting_) {
    auto [at, fresh] = collectedAt_.emplace(record.Guid(), collected_.size());
    if (fresh)
      collected_.push_back(record);
    else
      collected_[at->second] = record;
  } else if (!records_.Store(record)) {
    return false;
  }
  local_[record.Guid()] = {record, Fingerprint(record)};
  return true;
}

void SyncEngine::KeepCopy(const SyncRecord& record, SyncOutcome& out) {
  SyncRecord copy = record.ConflictCopy(MakeGuidText());
  if (StoreLocal(copy)) state_.changed[copy.Guid()] = Now();
  ++out.conflicts;
}

void SyncEngine::TakeRemote(const DavResource& resource, SyncOutcome& out) {
  std::string uid;
  std::optional<SyncRecord> record = RecordFromResource(resource.data, &uid);
  if (!record) {
    // Not ours to read (a journal, a series we cannot keep): left alone.
    state_.foreign[resource.href] = resource.etag;
    return;
  }
  state_.foreign.erase(resource.href);
  const std::string guid = record->Guid();
  const std::string fingerprint = Fingerprint(*record);
  const SyncEntry fresh{resource.href, resource.etag, uid, fingerprint, record->IsNote()};
  guidOfHref_[resource.href] = guid;
  auto here = local_.find(guid);
  auto pending = state_.changed.find(guid);
  if (pending == state_.changed.end() || here == local_.end() ||
      here->second.fingerprint == fingerprint) {
    // Nothing pending here, the same content, or deleted here but edited
    // there (the edit wins over the deletion).
    if (here == local_.end() || here->second.fingerprint != fingerprint) {
      if (!StoreLocal(*record)) return;  // stays unknown: fetched again next time
      ++out.pulled;
    }
    state_.entries[guid] = fresh;
    state_.changed.erase(guid);
    return;
  }
  // Changed on both sides: the newer change keeps the place.
  if (pending->second >= ResourceChangeTime(resource.data)) {
    KeepCopy(*record, out);
    state_.entries[guid] = fresh;  // the push overwrites this version
  } else {
    KeepCopy(here->second.record, out);
    if (!StoreLocal(*record)) return;
    ++out.pulled;
    state_.entries[guid] = fresh;
    state_.changed.erase(guid);
  }
}

void SyncEngine::TakeRemoval(const std::string& href, SyncOutcome& out) {
  state_.foreign.erase(href);
  auto g = guidOfHref_.find(href);
  if (g == guidOfHref_.end()) return;
  const std::string guid = g->second;
  // A version of it taken in this same pull stays.
  if (collectedAt_.count(guid)) return;
  auto entry = state_.entries.find(guid);
  if (entry == state_.entries.end() || entry->second.href != href) return;
  auto here = local_.find(guid);
  if (here != local_.end() && state_.changed.count(guid)) {
    entry->second.etag.clear();  // edited here, deleted there: made again
    return;
  }
  if (here != local_.end()) {
    removals_.push_back({guid, entry->second.note});
    local_.erase(here);
    ++out.removedHere;
  }
  state_.entries.erase(entry);
  state_.changed.erase(guid);
}

DavError SyncEngine::Pull(CalDavClient& client, SyncOutcome& out) {
  std::vector<DavResource> listed;
  std::vector<std::string> removed;
  std::string newToken, newCtag;
  bool incremental = false;
  DavError e =
      client.SyncCollection(state_.collection, state_.syncToken, listed, removed, newToken);
  if (e == DavError::kNone) {
    incremental = true;
  } else if (IsTransportError(e)) {
    return e;
  } else {
    // No sync-collection, or a token the server no longer knows.
    std::string ignored;
    if (e = client.CollectionTags(state_.collection, ignored, newCtag); e != DavError::kNone)
      return e;
    if (!newCtag.empty() && newCtag == state_.ctag) return DavError::kNone;
    if (e = client.ListEtags(state_.collection, listed); e != DavError::kNone) return e;
    std::map<std::string, bool> present;
    for (const DavResource& r : listed) present[r.href] = true;
    for (const auto& [guid, entry] : state_.entries)
      if (!entry.etag.empty() && !present.count(entry.href)) removed.push_back(entry.href);
    for (const auto& [href, etag] : state_.foreign)
      if (!present.count(href)) removed.push_back(href);
  }
  // Only resources whose version we do not have yet are fetched.
  std::map<std::string, std::string> knownEtag = state_.foreign;
  for (const auto& [guid, entry] : state_.entries) knownEtag[entry.href] = entry.etag;
  std::vector<std::string> wanted;
  for (const DavResource& r : listed)
    if (auto it = knownEtag.find(r.href); it == knownEtag.end() || it->second != r.etag)
      wanted.push_back(r.href);
  std::vector<DavResource> fetched;
  for (size_t i = 0; i < wanted.size(); i += kMultigetBatch) {
    std::vector<std::string> batch(
        wanted.begin() + static_cast<long>(i),
        wanted.begin() + static_cast<long>(std::min(wanted.size(), i + kMultigetBatch)));
    std::vector<DavResource> got;
    if (e = client.Multiget(state_.collection, batch, got); e != DavError::kNone) return e;
    for (DavResource& r : got) fetched.push_back(std::move(r));
  }
  // Every answer is in: now, and only now, the records change, all in one
  // write. Should that write fail, the run goes on as if none had come.
  if (!fetched.empty() || !removed.empty()) {
    const SyncState stateBefore = state_;
    const std::map<std::string, Local> localBefore = local_;
    const std::map<std::string, std::string> hrefsBefore = guidOfHref_;
    const SyncOutcome outBefore = out;
    collecting_ = true;
    for (const DavResource& r : fetched) TakeRemote(r, out);
    for (const std::string& href : removed) TakeRemoval(href, out);
    collecting_ = false;
    const bool stored =
        (collected_.empty() && removals_.empty()) || records_.ApplyAll(collected_, removals_);
    collected_.clear();
    collectedAt_.clear();
    removals_.clear();
    if (!stored) {
      state_ = stateBefore;
      local_ = localBefore;
      guidOfHref_ = hrefsBefore;
      out = outBefore;
    }
  }
  if (incremental) state_.syncToken = newToken;
  state_.ctag = newCtag;
  return state_.Save(statePath_) ? DavError::kNone : DavError::kMalformed;
}

DavError SyncEngine::PutRecord(CalDavClient& client, const std::string& guid, const Local& local,
                               SyncOutcome& out, int depth) {
  SyncEntry entry;
  if (auto it = state_.entries.find(guid); it != state_.entries.end()) entry = it->second;
  if (entry.href.empty()) entry.href = state_.collection + guid + ".ics";
  if (entry.uid.empty()) entry.uid = guid;
  const std::time_t changedAt = state_.changed.count(guid) ? state_.changed[guid] : Now();
  const bool lunar = local.record.IsLunarBirthday();
  std::string newEtag;
  DavError e =
      client.Put(entry.href, ResourceText(local.record, entry.uid, changedAt, state_.expandLunar),
                 entry.etag, newEtag);
  if ((e == DavError::kRefused || e == DavError::kServer) && lunar && !state_.expandLunar) {
    // This server does not store RSCALE rules: the expanded form, silently.
    e = client.Put(entry.href, ResourceText(local.record, entry.uid, changedAt, true), entry.etag,
                   newEtag);
    if (e == DavError::kNone) state_.expandLunar = true;
  }
  if (e == DavError::kPrecondition && depth == 0) {
    DavResource there;
    DavError g = client.Get(entry.href, there);
    if (g == DavError::kNotFound) {
      state_.entries.erase(guid);
      guidOfHref_.erase(entry.href);
      entry.etag.clear();
      state_.entries[guid] = entry;
      return PutRecord(client, guid, local, out, 1);
    }
    if (g != DavError::kNone) return g;
    TakeRemote(there, out);
    if (!state_.changed.count(guid)) return DavError::kNone;  // the server's version stays
    auto now = local_.find(guid);
    if (now == local_.end()) return DavError::kNone;
    return PutRecord(client, guid, now->second, out, 1);
  }
  if (e != DavError::kNone) return e;
  if (newEtag.empty() || (lunar && !state_.expandLunar && !state_.lunarChecked)) {
    DavResource there;
    if (client.Get(entry.href, there) == DavError::kNone) newEtag = there.etag;
    if (lunar && !state_.expandLunar && !state_.lunarChecked && !there.data.empty()) {
      // Some servers take the rule and store it mangled (Xandikos 0.2.8
      // writes "RRULE:None"): what they keep must still read as the rule.
      state_.lunarChecked = true;
      if (there.data.find("RSCALE=CHINESE") == std::string::npos) {
        state_.expandLunar = true;
        e = client.Put(entry.href, ResourceText(local.record, entry.uid, changedAt, true), newEtag,
                       newEtag);
        if (e != DavError::kNone) return e;
        if (newEtag.empty() && client.Get(entry.href, there) == DavError::kNone)
          newEtag = there.etag;
      }
    }
  }
  entry.etag = newEtag;
  entry.fingerprint = local.fingerprint;
  entry.note = local.record.IsNote();
  state_.entries[guid] = entry;
  state_.changed.erase(guid);
  ++out.pushed;
  return DavError::kNone;
}

DavError SyncEngine::Push(CalDavClient& client, SyncOutcome& out) {
  DavError firstRefusal = DavError::kNone;
  const std::map<std::string, std::time_t> pending = state_.changed;
  for (const auto& [guid, when] : pending) {
    if (stop_ && stop_->load()) return DavError::kStopped;
    if (!state_.changed.count(guid)) continue;  // settled meanwhile (a conflict's fetch)
    DavError e = DavError::kNone;
    if (auto here = local_.find(guid); here != local_.end()) {
      const Local local = here->second;
      e = PutRecord(client, guid, local, out, 0);
    } else {
      auto entry = state_.entries.find(guid);
      if (entry == state_.entries.end() || entry->second.etag.empty()) {
        if (entry != state_.entries.end()) state_.entries.erase(entry);
        state_.changed.erase(guid);
        continue;
      }
      e = client.Delete(entry->second.href, entry->second.etag);
      if (e == DavError::kNone || e == DavError::kNotFound) {
        state_.entries.erase(entry);
        state_.changed.erase(guid);
        ++out.removedThere;
        e = DavError::kNone;
      } else if (e == DavError::kPrecondition) {
        // Edited there since: the edit wins over our deletion.
        DavResource there;
        e = client.Get(entry->second.href, there);
        if (e == DavError::kNone) TakeRemote(there, out);
      }
    }
    if (IsTransportError(e) || e == DavError::kUnauthorized) return e;
    if (e != DavError::kNone && firstRefusal == DavError::kNone) firstRefusal = e;
    if (!SaveSoon(false)) return DavError::kMalformed;
  }
  return firstRefusal;
}

SyncOutcome SyncEngine::Run(const DavAccount& account, std::time_t now) {
  // One sync of a data folder at a time, whichever process runs it (the
  // widget's worker, a command line); the file is read again under the lock,
  // since another process may have synced meanwhile.
  UniqueFd lock(open((statePath_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock) (void)flock(lock.get(), LOCK_EX);
  const std::map<std::string, std::time_t> seen = state_.changed;
  state_ = SyncState::Load(statePath_);
  loaded_ = true;
  for (const auto& [guid, when] : seen) state_.changed.emplace(guid, when);
  state_.lastStartMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  (void)state_.Save(statePath_);
  SyncOutcome out;
  CalDavClient client(account, stop_);
  local_.clear();
  guidOfHref_.clear();
  DavError e = ChooseCollection(client, account);
  if (e == DavError::kNone) {
    // Local changes, whether an observer saw them or not.
    for (SyncRecord& record : records_.Snapshot()) {
      const std::string guid = record.Guid();
      std::string fingerprint = Fingerprint(record);
      auto entry = state_.entries.find(guid);
      if (entry == state_.entries.end() || entry->second.fingerprint != fingerprint)
        state_.changed.emplace(guid, now);
      else
        state_.changed.erase(guid);
      local_.emplace(guid, Local{std::move(record), std::move(fingerprint)});
    }
    for (const auto& [guid, entry] : state_.entries) {
      guidOfHref_[entry.href] = guid;
      if (!local_.count(guid)) state_.changed.emplace(guid, now);
    }
    e = Pull(client, out);
    if (e == DavError::kNone) e = Push(client, out);
    // What we wrote moves the collection past the token: fetch past it once
    // more, or a resource we made and another client deleted since would
    // never be reported (it did not exist at the old token).
    if (e == DavError::kNone && out.pushed + out.removedThere > 0) e = Pull(client, out);
  }
  out.error = e;
  out.bytesSent = client.BytesSent();
  out.text = DavErrorText(e);
  state_.lastSync = now;
  state_.lastOk = out.Ok();
  state_.lastResult = out.text;
  if (!state_.Save(statePath_) && out.Ok()) {
    out.error = DavError::kMalformed;
    out.text = "无法写入同步状态文件";
  }
  local_.clear();
  return out;
}

}  // namespace vr
