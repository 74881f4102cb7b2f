/*
 * Builds a time picker from three combo boxes and two colon labels, made once in the constructor
 * and kept as children. Each box's item index equals its value (item 7 reads "07"), so SetTime
 * selects by value and Hour, Minute and Second return the selection as the value. SetAttribute
 * passes the text colour and font on to the parts, and Relayout splits the width among them.
 */
#include "pages/TimeComBo.h"

#include <cstdio>

#include "ui/controls/UIComboBox.h"
#include "ui/controls/UILabel.h"

namespace vr {
namespace {

constexpr int kColonWidth = 10;
// Item counts per box, in hour, minute, second order; index i of a box holds the value i.
constexpr int kCounts[3] = {24, 60, 60};

void Select(UIComboBox* box, int value) {
  // A value outside 0..count-1, such as 24 for hours or a negative one, is ignored and the
  // previous selection stays.
  if (value >= 0 && value < static_cast<int>(box->Items().size())) box->SetCurSel(value);
}

}  // namespace

TimeComBo::TimeComBo() {
  static const char* const kIds[3] = {"idtime_hour", "idtime_minute", "idtime_second"};
  for (int i = 0; i < 3; ++i) {
    boxes_[i] = new UIComboBox();
    boxes_[i]->SetAttribute("id", kIds[i]);
    boxes_[i]->SetAttribute("back", "img\\combo\\body.png");
    boxes_[i]->SetAttribute("thumb", "img\\combo\\arrow.png");
    boxes_[i]->SetAttribute("clr", "#ff60656f");
    boxes_[i]->SetAttribute("font", "14");
    for (int v = 0; v < kCounts[i]; ++v) {
      char text[16];
      // Two digits with a leading zero: 5 becomes "05".
      std::snprintf(text, sizeof text, "%02d", v);
      boxes_[i]->AddItem(text);
    }
    AddChild(boxes_[i]);
  }
  for (UIControl*& colon : colons_) {
    colon = new UILabel();
    colon->SetAttribute("hit", "false");
    colon->SetAttribute("horz", "1");
    colon->SetAttribute("vert", "1");
    colon->SetAttribute("font", "14");
    colon->SetAttribute("clr", "#ff60656f");
    colon->SetText(":");
    AddChild(colon);
  }
}

bool TimeComBo::SetAttribute(const std::string& name, const std::string& value) {
  // Text colour and font go to the parts.
  if (name == "clr" || name == "font") {
    for (UIComboBox* box : boxes_) box->SetAttribute(name, value);
    for (UIControl* colon : colons_) colon->SetAttribute(name, value);
  }
  // Every attribute, the forwarded ones included, still reaches the control itself.
  return UIControl::SetAttribute(name, value);
}

void TimeComBo::SetTime(const TimeRecord& time) {
  Select(boxes_[0], time.hour);
  Select(boxes_[1], time.minute);
  Select(boxes_[2], time.second);
}

int TimeComBo::Hour() const { return boxes_[0]->GetCurSel(); }
int TimeComBo::Minute() const { return boxes_[1]->GetCurSel(); }
int TimeComBo::Second() const { return boxes_[2]->GetCurSel(); }

void TimeComBo::Relayout() {
  UIControl::Relayout();
  // The two 10-pixel colons take 20 pixels and the boxes share the rest: at width 200 each box is
  // 60 wide, placed at x 0, 70 and 140; pixels left by the division stay empty on the right.
  const int boxW = (Width() - 2 * kColonWidth) / 3, h = Height();
  int x = 0;
  for (int i = 0; i < 3; ++i) {
    boxes_[i]->SetPos(x, 0, boxW, h);
    x += boxW;
    if (i < 2) {
      colons_[i]->SetPos(x, 0, kColonWidth, h);
      x += kColonWidth;
    }
  }
}

}  // namespace vr
