/*
 * Fills and lays out one birthday row. Fill writes the name, the bell and the date into the
 * controls of the row's layout, stores the record on the row, then lays out again, because the
 * bell decides where the name starts.
 */
#include "pages/UIBirthDayListItem.h"

#include <cstdio>

#include "records/BirthdayData.h"

namespace vr {

UIBirthDayListItem::UIBirthDayListItem()
    : UIRecordListItem("idbirthday_it_op", "idbirthday_it_date") {}

std::string UIBirthDayListItem::DateText(const BirthdayData& birthday) {
  char text[32];
  // The year is unpadded, the month and day get two digits: year 1990, month 5, day 12 gives
  // 1990-05-12.
  std::snprintf(text, sizeof text, "%d-%02d-%02d", birthday.time.year, birthday.time.month,
                birthday.time.day);
  return text;
}

void UIBirthDayListItem::Fill(BirthdayData& birthday) {
  if (UIControl* text = FindById("idbirthday_it_txt")) {
    // One line: a line break in a stored name reads as a space.
    std::string line = birthday.name;
    for (char& c : line) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    text->SetLiteralText(true);  // the name as the user wrote it
    text->SetText(line);
  }
  // Any positive remind value shows the bell; zero or a negative value hides it.
  bell_ = birthday.remind > 0;
  if (UIControl* bell = FindById("idbirthday_it_remind")) bell->SetVisible(bell_, true);
  if (UIControl* date = FindById("idbirthday_it_date")) date->SetText(DateText(birthday));
  // The row keeps both the guid and the record's address.
  SetRecord(birthday.guid, &birthday);
  Relayout();
  Invalidate(nullptr);
}

void UIBirthDayListItem::Relayout() {
  UIRecordListItem::Relayout();
  const int w = Width();
  const auto place = [this](const char* id, int x, int y, int cw, int ch) {
    if (UIControl* c = FindById(id)) c->SetPos(x, y, cw, ch);
  };
  place("idbirthday_it_remind", 10, 7, 16, 16);
  // With the bell, the name starts at 35, past the 16-pixel bell at 10; without it, the name takes
  // the bell's place at 10. Both end at x 335.
  if (bell_) {
    place("idbirthday_it_txt", 35, 0, 300, kHeight);
  } else {
    place("idbirthday_it_txt", 10, 0, 325, kHeight);
  }
  // The date and the op buttons share one 100-pixel slot, 120 pixels from the right edge: in a
  // 500-wide row both sit at x 380.
  place("idbirthday_it_date", w - 120, 0, 100, kHeight);
  place("idbirthday_it_op", w - 120, 0, 100, kHeight);
}

}  // namespace vr
