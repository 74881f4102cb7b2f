/*
 * Shows the week-day names over the grid's columns. The constructor creates seven labels that take
 * no mouse hits, with fixed font, alignment and colour attributes. Refresh names and colours them
 * from the first day of the week and the settings passed in. Relayout places each label in its
 * column's rectangle.
 */
#include "views/UIRiliHead.h"

#include "ui/controls/UILabel.h"
#include "ui/render/UIRenderText.h"
#include "views/MonthLayout.h"
#include "views/RiliLook.h"

namespace vr {
namespace {

// Index 0 = Sunday.
constexpr const char* kChineseNames[7] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
constexpr const char* kEnglishNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

UIRiliHead::UIRiliHead() {
  // The labels are heap-made and owned by the tree once added.
  for (UILabel*& label : labels_) {
    label = new UILabel();
    for (const auto& [key, value] : {std::pair{"hit", "false"},
                                     {"horz", "1"},
                                     {"vert", "1"},
                                     {"font", "16"},
                                     {"clr", "#ffffffff"}}) {
      label->SetAttribute(key, value);
    }
    AddChild(label);
  }
}

void UIRiliHead::Refresh(int firstDayOfWeek, bool engweek, bool weekred, bool themeclr) {
  firstDayOfWeek_ = firstDayOfWeek;
  const uint32_t normal = PaletteFor(themeclr).headText;
  for (int i = 0; i < kRiliColumns; ++i) {
    // With firstDayOfWeek 1, column 0 is weekday 1 and column 6 is (6 + 1) mod 7 = 0, index 0 of
    // the name tables.
    const int weekDay = (i + firstDayOfWeek) % kRiliColumns;
    UILabel* label = labels_[i];
    label->SetText(engweek ? kEnglishNames[weekDay] : kChineseNames[weekDay]);
    const bool red = weekred && (weekDay == 0 || weekDay == 6);
    const uint32_t colour = red ? kRiliWeekendRed : normal;
    // The colour attribute is rewritten only when it differs.
    if (label->TextRender()->Colour(UIRender::kNormal) != colour) {
      label->SetAttribute("clr", ColourText(colour));
    }
  }
}

void UIRiliHead::Relayout() {
  for (int i = 0; i < kRiliColumns; ++i) {
    const UIRect r = RiliHeadRect(i, Width(), Height());
    labels_[i]->SetPos(r.left, r.top, r.Width(), r.Height());
  }
  Invalidate(nullptr);
}

}  // namespace vr
