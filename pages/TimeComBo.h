#pragma once
#include "platform/TimeRecord.h"
#include "ui/core/UIControl.h"

namespace vr {

class UIComboBox;

// A time of day picked with three combo boxes, hours ("00".."23"), minutes
// and seconds ("00".."59"), with ":" between them. Used by the note and
// birthday editors (class name TimeComBo in their layouts).
class TimeComBo : public UIControl {
 public:
  TimeComBo();

  // Selects the record's hour, minute and second; a value outside a box's
  // list leaves that box as it was.
  void SetTime(const TimeRecord& time);
  // The selected indices, -1 where nothing is selected.
  int Hour() const;
  int Minute() const;
  int Second() const;
  UIComboBox* Box(int index) const { return boxes_[index]; }

  // --- UIControl ---
  const char* ClassName() const override { return "TimeComBo"; }
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Relayout() override;

 protected:
  ~TimeComBo() override = default;

 private:
  UIComboBox* boxes_[3];  // owned by the tree
  UIControl* colons_[2];  // owned by the tree
};

}  // namespace vr
