/*
 * Builds and draws one day cell of the month grid. The constructor creates seven children that
 * take no mouse hits, so clicks land on the cell itself. Fill sets their texts, colours, pictures
 * and marks from a day's info and records. SetMode switches between the note-lines arrangement and
 * the icon arrangement, applying fonts, visibility and layout again. Paint lays the day fills over
 * the base painting, and button releases go to the owning UIRiliCtrl only once the cell holds a
 * date.
 */
#include "views/UIRiliGrid.h"

#include <string>
#include <vector>

#include "base/TextLines.h"
#include "calendar/DayText.h"
#include "records/BirthdayData.h"
#include "records/NoteData.h"
#include "ui/controls/UIImage.h"
#include "ui/controls/UILabel.h"
#include "ui/core/UIMessages.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderText.h"
#include "views/MonthRecords.h"
#include "views/UIFlagDetail.h"
#include "views/UIRiliCtrl.h"
#include "views/UIRiliGridNoteDetail.h"

namespace vr {
namespace {

constexpr int kIconSide = 18;
constexpr int kIconMargin = 2;  // icons keep this far from the cell's edges
// A strip 6 px wide and 30 px tall, 2 px in from the left and 4 px down.
constexpr UIRect kFlagStrip{2, 4, 2 + 6, 4 + 30};
// With note lines: the day number and the short text share the top line.
constexpr UIRect kNoteModeDay{5, 2, 5 + 30, 2 + 30};
// The short text starts at x 29, six pixels inside the day number's right edge at 35.
constexpr int kNoteModeTextX = 5 + 30 - 6;
constexpr int kNoteModeTextWidth = 40;
constexpr int kNoteModeTextHeight = 30;

template <typename T>
T* AddPart(UIControl* parent) {
  // Each part is heap-made and handed to the parent's tree; with "hit" off, mouse input falls
  // through to the cell.
  auto* part = new T();
  part->SetAttribute("hit", "false");
  parent->AddChild(part);
  return part;
}

void Place(UIControl* c, const UIRect& r) { c->SetPos(r.left, r.top, r.Width(), r.Height()); }

void SetTextLook(UILabel* label, const char* font, const char* horz, const char* vert) {
  label->SetAttribute("font", font);
  label->SetAttribute("horz", horz);
  label->SetAttribute("vert", vert);
}

void SetTextColour(UILabel* label, uint32_t argb) {
  // Writes the attribute only when the colour differs, so refilling an unchanged cell does not
  // touch the label.
  if (label->TextRender()->Colour(UIRender::kNormal) != argb) {
    label->SetAttribute("clr", ColourText(argb));
  }
}

void SetPicture(UIImage* image, const std::string& path) {
  // Same rule for pictures: the path is set only when it changes.
  if (image->GetAttribute("back") != path) image->SetAttribute("back", path);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, uint32_t argb) {
  SetSourceArgb(cr, argb);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

}  // namespace

UIRiliGrid::UIRiliGrid(UIRiliCtrl* owner)
    : owner_(owner),
      dayLabel_(AddPart<UILabel>(this)),
      textLabel_(AddPart<UILabel>(this)),
      badge_(AddPart<UIImage>(this)),
      noteIcon_(AddPart<UIImage>(this)),
      birthdayIcon_(AddPart<UIImage>(this)),
      flags_(AddPart<UIFlagDetail>(this)),
      noteLines_(AddPart<UIRiliGridNoteDetail>(this)) {
  // Applies the default mode (icons, with short text), so a cell gets fonts and visibility even
  // before any SetMode call.
  ApplyFonts();
  ApplyVisibility();
}

// --- Filling ---------------------------------------------------------------------

void UIRiliGrid::SetMode(bool shownote, bool showlunar) {
  // The grid calls this on every fill, so an unchanged mode returns at once without relayout.
  if (shownote == shownote_ && showlunar == showlunar_) return;
  shownote_ = shownote;
  showlunar_ = showlunar;
  ApplyFonts();
  ApplyVisibility();
  Relayout();
}

void UIRiliGrid::Fill(const DayInfo& day, const DayRecords& records, const RiliTextRules& rules,
                      bool inMonth, bool today) {
  // HasDate turns true here when day.year is nonzero; until then the cell ignores clicks and
  // paints no day fills.
  date_ = CivilDate{day.year, day.month, day.day};
  inMonth_ = inMonth;
  today_ = today;
  dayLabel_->SetText(std::to_string(day.day));
  textLabel_->SetText(CellText(day));
  const DayTextColours colours = DayColours(day, rules, inMonth);
  SetTextColour(dayLabel_, colours.day);
  SetTextColour(textLabel_, colours.text);

  const std::string badge = BadgeImage(day, inMonth);
  hasBadge_ = !badge.empty();
  // With no badge the old picture stays set, but ApplyVisibility below hides the badge.
  if (hasBadge_) SetPicture(badge_, badge);
  hasNotes_ = !records.notes.empty();
  hasBirthdays_ = !records.birthdays.empty();
  SetPicture(noteIcon_, vr::NoteIcon(inMonth));
  SetPicture(birthdayIcon_, vr::BirthdayIcon(inMonth));
  // The three marks follow flag kinds 1, 2 and 3 of the day's records.
  flags_->SetFlags(records.HasFlag(1), records.HasFlag(2), records.HasFlag(3));

  // Notes come first and birthdays fill what is left, up to kMaxLines (2): one note and three
  // birthdays give the note and the first birthday.
  std::vector<UIRiliGridNoteDetail::Line> lines;
  // A cell shows a few lines, each a record's title (its first line): copy no
  // more (a day may hold thousands of notes, a note megabytes).
  const auto title = [](const std::string& text) {
    // Enough bytes for one code point more than the preview keeps, so a
    // longer line still ends in "…".
    const std::string_view line = FirstLine(text).substr(0, kNoteLineChars * 4 + 4);
    return NotePreview(std::string(line), kNoteLineChars);
  };
  for (const NoteData* note : records.notes) {
    if (lines.size() >= UIRiliGridNoteDetail::kMaxLines) break;
    lines.emplace_back(note->guid, title(note->inf));
  }
  for (const BirthdayData* birthday : records.birthdays) {
    if (lines.size() >= UIRiliGridNoteDetail::kMaxLines) break;
    lines.emplace_back(birthday->guid, title(birthday->name));
  }
  noteLines_->SetLines(std::move(lines));

  const RiliPalette& palette = PaletteFor(rules.themeclr);
  noteLines_->SetColours(palette.noteBack, palette.noteText);
  if (cellBack_ != palette.cellBack) {
    cellBack_ = palette.cellBack;
    Invalidate(nullptr);
  }
  // Runs after the has-flags above are updated, since visibility depends on them.
  ApplyVisibility();
  Invalidate(nullptr);
}

void UIRiliGrid::SetSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  Invalidate(nullptr);
}

void UIRiliGrid::ApplyFonts() {
  if (shownote_) {
    SetTextLook(dayLabel_, "16", "0", "0");
    SetTextLook(textLabel_, "16", "0", "0");
  } else {
    // Icon mode makes the day number larger (26) when the short text is hidden, and 20 when it
    // shares the cell.
    SetTextLook(dayLabel_, showlunar_ ? "20" : "26", "1", showlunar_ ? "2" : "1");
    SetTextLook(textLabel_, "12", "1", "0");
  }
}

void UIRiliGrid::ApplyVisibility() {
  // The short text follows showlunar_ in both modes; the icons show only in icon mode, the note
  // lines only in note mode.
  textLabel_->SetVisible(showlunar_, true);
  badge_->SetVisible(hasBadge_, true);
  noteIcon_->SetVisible(!shownote_ && hasNotes_, true);
  birthdayIcon_->SetVisible(!shownote_ && hasBirthdays_, true);
  noteLines_->SetVisible(shownote_, true);
}

// --- Layout ------------------------------------------------------------------------

void UIRiliGrid::Relayout() {
  const int w = Width();
  const int h = Height();
  Place(flags_, kFlagStrip);
  if (shownote_) {
    Place(dayLabel_, kNoteModeDay);
    Place(textLabel_, UIRect::FromXYWH(kNoteModeTextX, kNoteModeDay.top, kNoteModeTextWidth,
                                       kNoteModeTextHeight));
    // The badge follows the short text, or the day number when that is hidden.
    const int badgeX = showlunar_ ? kNoteModeTextX + kNoteModeTextWidth : kNoteModeTextX;
    Place(badge_, UIRect::FromXYWH(badgeX, kIconMargin, kIconSide, kIconSide));
    // Example: with h 60 the lines start at y 25 and are 35 tall; with h 50 they start at 21 and
    // are 28 tall (50 - 25 + 3).
    const int top = h > 55 ? 25 : 21;
    Place(noteLines_, UIRect::FromXYWH(1, top, w, h - 25 + (h < 56 ? 3 : 0)));
  } else {
    if (showlunar_) {
      // With h 60 the day number gets the top 32 px and the short text starts at y 34, 28 px tall.
      Place(dayLabel_, UIRect::FromXYWH(0, 0, w, h / 2 + 2));
      Place(textLabel_, UIRect::FromXYWH(0, h / 2 + 4, w, h / 2 - 2));
    } else {
      // Without the short text the day number stands in the middle half of the cell.
      Place(dayLabel_, UIRect::FromXYWH(0, h / 4, w, h / 2 + 2));
    }
    // The icons are 18 px squares, 2 px in from the edges: notes at the bottom left, birthdays at
    // the bottom right, the badge at the top right.
    Place(noteIcon_, UIRect{kIconMargin, h - kIconMargin - kIconSide, kIconMargin + kIconSide,
                            h - kIconMargin});
    Place(birthdayIcon_, UIRect{w - kIconMargin - kIconSide, h - kIconMargin - kIconSide,
                                w - kIconMargin, h - kIconMargin});
    Place(badge_, UIRect{w - kIconMargin - kIconSide, kIconMargin, w - kIconMargin,
                         kIconMargin + kIconSide});
  }
  Invalidate(nullptr);
}

// --- Painting and input --------------------------------------------------------------

void UIRiliGrid::Paint(UIGraphics& g) {
  UIControl::Paint(g);
  if (!HasDate()) return;
  cairo_t* cr = g.Cairo();
  const int w = Width();
  const int h = Height();
  FillRect(cr, 0, 0, w, h, cellBack_);
  // Today keeps its own fill even when selected; the outline marks the selection.
  if (today_) {
    FillRect(cr, 0, 0, w, h, kRiliTodayFill);
  } else {
    if ((State() & kStateHover) || selected_) FillRect(cr, 0, 0, w, h, kRiliHoverFill);
    if (selected_) FillRect(cr, 0, 0, w, h, kRiliSelectedFill);
  }
  // The outline is skipped for cells of 1 px or less in either direction.
  if (selected_ && w > 1 && h > 1) {
    SetSourceArgb(cr, kRiliSelectedOutline);
    cairo_new_path(cr);
    AddDeviceFrame(cr, 0, 0, w, h);
    cairo_fill(cr);
  }
}

bool UIRiliGrid::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  // The press is swallowed so that a click counts on release.
  if (msg == uimsg::kLButtonDown) return true;
  if (msg == uimsg::kLButtonUp) {
    if (owner_ && HasDate()) owner_->OnCellClicked(this);
    return true;
  }
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

std::string UIRiliGrid::AccessibleName() const {
  // Gives an empty name before the first fill.
  return owner_ && HasDate() ? owner_->SpokenName(*this) : std::string();
}

void UIRiliGrid::OnRButtonUp(int x, int y) {
  if (owner_ && HasDate()) owner_->OnCellMenu(this, x, y);
}

}  // namespace vr
