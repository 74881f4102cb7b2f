/*
 * Keeps the process's preferences as public fields, reading each from cfg.ini with its default and
 * writing one key back whenever a setter changes it. Setters store the field, write the key and
 * then notify observers, so callbacks read the new value even when the write failed. Observers and
 * the store point at each other, and whichever is destroyed first unhooks the other. Write trouble
 * is shown once per process through a reporter, and it is held until one is set.
 */
#include "app/GlobalSetting.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/AutoRun.h"
#include "calendar/HolidayRegion.h"
#include "calendar/HolidayTable.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "ui/core/TextScript.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

GlobalSettingDel::~GlobalSettingDel() {
  // Unhooks itself so Notify never calls a destroyed observer.
  if (subject_) subject_->RemoveObserver(this);
}

GlobalSetting::~GlobalSetting() {
  // Clears each observer's back pointer so an observer outliving the store does not call into it
  // from its destructor.
  for (GlobalSettingDel* o : observers_) o->subject_ = nullptr;
}

void GlobalSetting::Load(const std::string& dataFolder) {
  // A folder that cannot be made shows as the first failed write; the
  // defaults below are read all the same.
  (void)MakePrivateFolder(dataFolder);
  // path_ must be set before the reads below, because every read returns its fallback while path_
  // is empty.
  folder_ = dataFolder;
  path_ = JoinPath(dataFolder, kFileName);
  struct stat st {};
  // Taken at load, before any setter writes the file.
  fileExisted_ = stat(path_.c_str(), &st) == 0;

  themeclr = ReadFlag("themeclr", true);
  blur = ReadFlag("blur", true);
  engweek = ReadFlag("engweek", false);
  showlunar = ReadFlag("showlunar", true);
  firstdayofweek = ReadInt("firstdayofweek", 1);
  backalpha = ReadInt("backalpha", 0);
  backimgalpha = ReadInt("backimgalpha", 40);
  theme = ReadString("theme", "theme0");
  autohide = ReadFlag("autohide", true);
  lockwnd = ReadFlag("lockwnd", false);
  lastwndposx = ReadInt("lastwndposx", -1);
  lastwndposy = ReadInt("lastwndposy", -1);
  hideside = ReadInt("hideside", 0);
  showline = ReadFlag("showline", true);
  shownote = ReadFlag("shownote", false);
  jiered = ReadFlag("jiered", false);
  weekred = ReadFlag("weekred", false);
  lastwndsizex = ReadInt("lastwndsizex", 647);
  lastwndsizey = ReadInt("lastwndsizey", 552);
  notify = ReadFlag("notify", true);
  uiscale = ReadInt("uiscale", 0);
  holidayregion = ReadString("holidayregion", "cn");
  SetCurrentHolidayRegion(ParseHolidayRegion(holidayregion));
  textscript = ReadString("textscript", "");
  (void)vr::SetTextScript(ParseTextScript(textscript, EnvironmentLocale()));

  // A fully transparent bar could no longer be seen or clicked; negative
  // values are left for the painter to clamp.
  if (backalpha == 0) backalpha = 1;
  if (backalpha > 100) backalpha = 100;
}

void GlobalSetting::SetShowNote(bool on) {
  shownote = on;
  WriteInt("shownote", on ? 1 : 0);
  Notify("shownote");
}

void GlobalSetting::SetUiScale(int32_t percent) {
  uiscale = percent;
  WriteInt("uiscale", percent);
  Notify("uiscale");
}

void GlobalSetting::SetHideSide(int32_t side) {
  hideside = side;
  WriteInt("hideside", side);
  Notify("hideside");
}

void GlobalSetting::SetHolidayRegion(const std::string& code) {
  holidayregion = code;
  WriteString("holidayregion", code);
  // The schedule is read again for the region at once: the grid, the day
  // detail and the working-day count follow it from the notification on.
  SetCurrentHolidayRegion(ParseHolidayRegion(code));
  (void)LoadHolidays(ProgramFolder(), folder_);
  // Notified only after the schedule has been loaded, so observers redraw against the new region.
  Notify("holidayregion");
}

void GlobalSetting::SetTextScript(const std::string& code) {
  textscript = code;
  WriteString("textscript", code);
  // At once, without a restart: every open window sets its texts again.
  (void)vr::SetTextScript(ParseTextScript(code, EnvironmentLocale()));
  ReapplyTextScriptToAllWindows();
  Notify("textscript");
}

void GlobalSetting::SetTheme(const std::string& value) {
  theme = value;
  WriteString("theme", value);
  Notify("theme");
}

// Numbers are stored as decimal text, so -1 is written as "-1".
bool GlobalSetting::WriteInt(const std::string& key, int32_t value) {
  return WriteString(key, std::to_string(value));
}

bool GlobalSetting::WriteString(const std::string& key, const std::string& value) {
  if (path_.empty()) return false;  // not loaded: a store in memory only (tests, the snapshot tool)
  const IniWrite outcome = WriteIniKey(path_, kSection, key, value);
  // Reported even when the key was written, since a file moved aside can still end in a successful
  // write.
  ReportWrite(key, outcome);
  return outcome.written;
}

void GlobalSetting::ReportWrite(const std::string& key, const IniWrite& outcome) {
  if (!outcome.keptAside.empty()) {
    std::fprintf(stderr, "settings: %s could not be read and was moved to %s\n", path_.c_str(),
                 outcome.keptAside.c_str());
    // Both messages go through Tell, which lets only the first through. If the file was moved
    // aside and the write then failed, only this one is shown.
    Tell("设置文件 " + path_ + " 无法读取，已另存为 " + outcome.keptAside +
         "。\n设置已从默认值重新开始。");
  }
  if (!outcome.written) ReportWriteFailure(key);
}

void GlobalSetting::ReportWriteFailure(const std::string& key) {
  // errno is copied before fprintf, which may change it.
  const int error = errno;
  std::fprintf(stderr, "settings: %s could not be written to %s: %s\n", key.c_str(), path_.c_str(),
               std::strerror(error));
  Tell("设置无法保存到 " + path_ + "（" + std::strerror(error) +
       "）。\n本次运行中的更改只保存在内存中，退出后不会保留。");
}

void GlobalSetting::Tell(const std::string& text) {
  // After one message has been shown every later one is dropped; before a reporter exists, only
  // the first is kept.
  if (troubleTold_) return;
  if (!report_) {
    if (pendingTrouble_.empty()) pendingTrouble_ = text;
    return;
  }
  // Marked before calling out, so a reporter that itself triggers a failed write cannot show a
  // second message.
  troubleTold_ = true;
  report_(text);
}

void GlobalSetting::SetTroubleReporter(std::function<void(const std::string&)> report) {
  report_ = std::move(report);
  if (report_ && !pendingTrouble_.empty()) {
    // Taken out of the field first, so nothing stays pending once it is shown.
    std::string text = std::move(pendingTrouble_);
    pendingTrouble_.clear();
    Tell(text);
  }
}

std::string GlobalSetting::ReadString(const std::string& key, const std::string& fallback) const {
  if (path_.empty()) return fallback;
  return ReadIniString(path_, kSection, key, fallback);
}

bool GlobalSetting::ReadFlag(const char* key, bool fallback) const {
  // Any stored number above zero is true: 2 reads as true, while 0 and -1 read as false.
  return ReadInt(key, fallback ? 1 : 0) > 0;
}

int32_t GlobalSetting::ReadInt(const char* key, int32_t fallback) const {
  if (path_.empty()) return fallback;
  return ReadIniInt(path_, kSection, key, fallback);
}

void GlobalSetting::AddObserver(GlobalSettingDel* observer) {
  if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
    return;
  // subject_ holds a single store, so an observer registered with another store is moved here.
  if (observer->subject_) observer->subject_->RemoveObserver(observer);
  observers_.push_back(observer);
  observer->subject_ = this;
}

void GlobalSetting::RemoveObserver(GlobalSettingDel* observer) {
  auto it = std::find(observers_.begin(), observers_.end(), observer);
  if (it == observers_.end()) return;
  observers_.erase(it);
  observer->subject_ = nullptr;
}

void GlobalSetting::Notify(const std::string& key) {
  // An observer may register or destroy others (or itself) from its callback:
  // walk a snapshot and skip whoever has left the list meanwhile.
  std::vector<GlobalSettingDel*> snapshot = observers_;
  // Observers added during a callback are not in the snapshot and wait for the next Notify.
  for (GlobalSettingDel* o : snapshot)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
      o->OnSettingChanged(key);
}

bool GlobalSetting::IsAutoRun() const { return AutoRun::ForCurrentUser().IsOn(); }

bool GlobalSetting::SetAutoRun(bool on) { return AutoRun::ForCurrentUser().Set(on); }

GlobalSetting& GetGlobalSetting() {
  // Built on the first call and destroyed at process exit.
  static GlobalSetting instance;
  return instance;
}

}  // namespace vr
