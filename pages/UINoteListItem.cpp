/*
 * Fills one row of the notes list from a NoteData and positions the row's children. Fill writes
 * the one-line preview, the priority dot's face, the finished mark, the bell's visibility and the
 * date. It then binds the record through SetRecord and lays the row out. Relayout reads bell_,
 * which Fill sets first, to decide where the text starts.
 */
#include "pages/UINoteListItem.h"

#include <cstdio>

#include "records/AttrText.h"
#include "records/NoteData.h"

namespace vr {

UINoteListItem::UINoteListItem() : UIRecordListItem("idnote_it_op", "idnote_it_date") {}

// Only np values 0, 1 and 2 have their own face. Any other value, negative or above 2, gets the
// fourth face.
std::string UINoteListItem::PriorityBack(const NoteData& note) {
  switch (AttrInt(note.attr, "np")) {
    case 0:
      return "clr:clr=#ffff0000";
    case 1:
      return "clr:clr=#ffffA525";
    case 2:
      return "clr:clr=#ff06b2ee";
    default:
      return "clr:clr=#ff00d6a6";
  }
}

void UINoteListItem::Fill(NoteData& note) {
  const auto find = [this](const char* id) { return FindById(id); };
  if (UIControl* text = find("idnote_it_txt")) {
    // One line: the line breaks of the content read as spaces.
    std::string line = NotePreview(note.inf, kNoteLineChars);
    // Each CR and each LF becomes a space on its own, so "a\r\nb" shows as "a  b", with two
    // spaces.
    for (char& c : line) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    text->SetLiteralText(true);  // the note's own words
    text->SetText(line);
  }
  if (UIControl* dot = find("idnote_it_priority")) dot->SetAttribute("back", PriorityBack(note));
  if (UIControl* finish = find("idnote_it_finish")) {
    finish->SetAttribute("btn", note.IsFinished() ? "img\\white\\btn_checkbox4.png"
                                                  : "img\\white\\btn_radiobox1.png");
  }
  // Kept on the row because every later Relayout, not just the one at the end of Fill, places the
  // text by it.
  bell_ = note.remind > 0;
  if (UIControl* bell = find("idnote_it_remind")) bell->SetVisible(bell_, true);
  if (UIControl* date = find("idnote_it_date")) {
    char text[32];
    // Month and day are zero-padded to two digits, so month 3 and day 7 print as "03" and "07".
    // snprintf truncates to the 32-byte buffer instead of overflowing it.
    std::snprintf(text, sizeof text, "%d-%02d-%02d", note.time.year, note.time.month,
                  note.time.day);
    date->SetText(text);
  }
  // Runs after the children are filled and before Relayout, so that the buttons already under the
  // row receive the record pointer.
  SetRecord(note.guid, &note);
  Relayout();
  Invalidate(nullptr);
}

void UINoteListItem::Relayout() {
  UIRecordListItem::Relayout();
  const int w = Width();
  const auto place = [this](const char* id, int x, int y, int cw, int ch) {
    if (UIControl* c = FindById(id)) c->SetPos(x, y, cw, ch);
  };
  place("idnote_it_finish", 10, 5, 20, 20);
  place("idnote_it_priority", 40, 13, 6, 6);
  place("idnote_it_remind", 55, 7, 16, 16);
  // Both branches end the text at x = 375: with the bell it starts at 75, just right of the bell's
  // 55 + 16 = 71, and is 300 wide; without it, it takes the bell's place from 50 and is 325 wide.
  if (bell_) {
    place("idnote_it_txt", 75, 0, 300, kHeight);
  } else {
    place("idnote_it_txt", 50, 0, 325, kHeight);
  }
  // The date and the operation group share one 100-pixel slot starting 120 pixels from the right
  // edge. ShowOperations makes only one of them visible at a time.
  place("idnote_it_date", w - 120, 0, 100, kHeight);
  place("idnote_it_op", w - 120, 0, 100, kHeight);
}

}  // namespace vr
