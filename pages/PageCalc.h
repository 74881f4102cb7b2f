#pragma once
#include <string>

#include "app/GlobalSetting.h"
#include "base/CivilDate.h"
#include "ui/core/UIControl.h"

namespace vr {

class Clock;
class HolidayTable;
class UIWindowImp;

// The date calculator page (xml\pagecalc.xml): the days between two dates
// with the working days among them, and the date some days after (往前) or
// before (后退) a start date, in working days when 按工作日 is checked. Dates come from the date
// picker or the today buttons; results are written with the keyword highlighting and redrawn in the
// scheme's colour when the scheme changes.
class PageCalc : public UIControl, public GlobalSettingDel {
 public:
  enum class Field { Start, End, OffsetStart };

  PageCalc() { SetReceivesChildEvents(true); }

  // Sets the three dates to today, fills the direction box and follows the
  // colour scheme. Working days are counted against `schedule`, or against the
  // process-wide schedule as loaded at the time when it is null (it may be
  // downloaded again meanwhile). Both must outlive the page.
  void Attach(const Clock& clock, const HolidayTable* schedule = nullptr);

  void SetDate(Field field, const CivilDate& date);
  CivilDate Date(Field field) const;
  void SetToday(Field field);
  // Computes and shows a result, as the two buttons do.
  void ComputeDifference();
  void ComputeOffset();
  // Opens the date picker below a field's button; the picked date replaces it.
  void OpenPicker(Field field);
  void ApplyTheme(bool white);

  // --- GlobalSettingDel ---
  void OnSettingChanged(const std::string& key) override;

  // --- UIControl ---
  const char* ClassName() const override { return "PageCalc"; }
  bool OnChildEvent(const UIEvent& event) override;
  void OnPosChanged() override;

 protected:
  ~PageCalc() override;

 private:
  void SetResult(const char* id, const std::string& text, const char* font);
  bool HasResult(const char* id) const;
  void Layout(int w, int h);

  const Clock* clock_ = nullptr;
  const HolidayTable* schedule_ = nullptr;
  CivilDate dates_[3] = {{2024, 1, 1}, {2024, 1, 1}, {2024, 1, 1}};
  bool white_ = true;
  bool observing_ = false;
};

}  // namespace vr
