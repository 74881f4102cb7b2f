#pragma once
// What the month grid's tests share: a data folder with cfg.ini and
// NoteMgr.db, a clock standing on Wednesday 12 May 2021, the program's
// resource pack, a small holiday schedule, and colour compositing to predict
// pixels.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/GlobalSetting.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunarCalendar.h"
#include "platform/Clock.h"
#include "records/NoteMgr.h"
#include "records/SqliteConnection.h"
#include "tests/support/TempFolder.h"
#include "ui/render/UIColor.h"
#include "ui/resources/ResLoaderMgr.h"
#include "views/UIRiliCtrl.h"
#include "views/UIRiliGrid.h"

namespace vr::rili_test {

// 2 May 2021 (a Sunday) a holiday, 8 May a swapped working day, 25 April a
// rest day.
inline const HolidayTable& Schedule() {
  static const HolidayTable table = [] {
    HolidayTable t;
    EXPECT_TRUE(t.LoadText(R"(<Holiday><Fests><Fest ID="1" Day="20210502" Desc="劳动节"/></Fests>)"
                           R"(<Duty><Day ID="1">20210508</Day></Duty>)"
                           R"(<Free><Day ID="1">20210425</Day></Free></Holiday>)"));
    return t;
  }();
  return table;
}
inline void AttachSchedule(DayInfo& info) { Schedule().Attach(info); }

// Attaches the schedule to every day record for one scope.
class ScheduleGuard {
 public:
  ScheduleGuard() { SetDayInfoDecorators(&AttachSchedule, nullptr); }
  ~ScheduleGuard() { SetDayInfoDecorators(nullptr, nullptr); }
  ScheduleGuard(const ScheduleGuard&) = delete;
  ScheduleGuard& operator=(const ScheduleGuard&) = delete;
};

// The pixel that painting `colours` over a transparent one in turn leaves
// (premultiplied ARGB, as the back buffer holds it).
inline uint32_t Composite(std::initializer_list<uint32_t> colours) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  for (uint32_t c : colours) {
    SetSourceArgb(cr, c);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const uint32_t pixel = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  cairo_surface_destroy(s);
  return pixel;
}

inline NoteData Note(const std::string& guid, int year, int month, int day,
                     const std::string& text) {
  NoteData note(MakeTimeRecord(year, month, day, 9));
  note.guid = guid;
  note.inf = text;
  return note;
}

inline BirthdayData SolarBirthday(const std::string& guid, int year, int month, int day,
                                  const std::string& name) {
  BirthdayData b;
  b.guid = guid;
  b.name = name;
  b.time = MakeTimeRecord(year, month, day, 9);
  return b;
}

// The data folder, settings, records and clock a grid runs on. `cfg` is the
// body of the settings section of cfg.ini.
class RiliEnv {
 public:
  explicit RiliEnv(const std::string& cfg = "")
      : cfgPath_(temp_.Write("cfg.ini", "[VeskoRiLi]\n" + cfg)), loader_(EmbeddedPack()) {
    settings_.Load(temp_.Path());
    records_.LoadFile(temp_.File("NoteMgr.db"));
    SetResLoader(&loader_);
  }
  ~RiliEnv() { SetResLoader(nullptr); }

  const std::string& CfgPath() const { return cfgPath_; }
  // Makes every statement of `kind` (INSERT, UPDATE, DELETE) on `table`
  // fail, as a full disk would.
  void Break(const std::string& table, const std::string& kind) {
    SqliteConnection raw = SqliteConnection::Open(temp_.File("NoteMgr.db"));
    ASSERT_TRUE(raw.Exec("CREATE TRIGGER fail_" + table + "_" + kind + " BEFORE " + kind + " ON " +
                         table + " BEGIN SELECT RAISE(ABORT,'disk full'); END"));
  }
  GlobalSetting& Settings() { return settings_; }
  NoteMgr& Records() { return records_; }
  ManualClock& Clock() { return clock_; }

  // Changes a setting the way the settings dialog does: field, file, notify.
  void Change(const std::string& key, int value, int32_t GlobalSetting::*field) {
    settings_.*field = value;
    settings_.WriteInt(key, value);
    settings_.Notify(key);
  }
  void Change(const std::string& key, bool value, bool GlobalSetting::*field) {
    settings_.*field = value;
    settings_.WriteInt(key, value ? 1 : 0);
    settings_.Notify(key);
  }

 private:
  test::TempFolder temp_;
  std::string cfgPath_;
  ManualClock clock_{MakeTimeRecord(2021, 5, 12, 10)};
  GlobalSetting settings_;
  NoteMgr records_{clock_};
  ResLoaderMgr loader_;
};

// Index of the shown cell of `date`, or -1.
inline int CellOf(const UIRiliCtrl& ctrl, const CivilDate& date) {
  for (int i = 0; i < ctrl.Rows() * 7; ++i) {
    if (ctrl.Cell(i)->Date() == date) return i;
  }
  return -1;
}

}  // namespace vr::rili_test
