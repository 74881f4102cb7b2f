/*
 * Draws the first titles of a day's notes and birthdays as coloured strips stacked from the cell's
 * top. SetLines and SetColours store new values and repaint only when something changed. Paint
 * draws the label first, then one strip per kept line with its text, ending in an ellipsis when
 * the text is too long.
 */
#include "views/UIRiliGridNoteDetail.h"

#include <algorithm>

#include "ui/core/IUIContainer.h"
#include "ui/render/TextDraw.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIFont.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderText.h"

namespace vr {
namespace {

constexpr const char* kFont = "12";
constexpr int kMaxLineHeight = 21;
constexpr int kStripLeft = 2;   // the strip starts this far in from the left
constexpr int kStripRight = 4;  // and stops this far short of the right edge
constexpr int kTextInset = 2;

}  // namespace

UIRiliGridNoteDetail::UIRiliGridNoteDetail() {
  // Takes no mouse hits, so clicks reach the owning cell.
  SetAttribute("hit", "false");
  SetAttribute("font", kFont);
}

void UIRiliGridNoteDetail::SetLines(std::vector<Line> lines) {
  // The whole list of pairs is compared, so a refill with the same identities and titles does not
  // repaint.
  if (lines == lines_) return;
  lines_ = std::move(lines);
  Invalidate(nullptr);
}

void UIRiliGridNoteDetail::SetColours(uint32_t back, uint32_t text) {
  if (back == back_ && text == text_) return;
  back_ = back;
  text_ = text;
  Invalidate(nullptr);
}

void UIRiliGridNoteDetail::Paint(UIGraphics& g) {
  UILabel::Paint(g);
  // Half the height, capped at 21: height 35 gives 17-pixel lines, height 60 gives 21, and heights
  // under 2 draw nothing.
  const int lineHeight = std::min(Height() / 2, kMaxLineHeight);
  if (lines_.empty() || lineHeight <= 0) return;
  // Without a host the font cannot be looked up, and the default font is used.
  const UIFont* font = Host() ? Host()->GetFont(TextRender()->Font(UIRender::kNormal)) : nullptr;
  cairo_t* cr = g.Cairo();
  const size_t shown = std::min(lines_.size(), kMaxLines);
  for (size_t i = 0; i < shown; ++i) {
    const int top = static_cast<int>(i) * lineHeight;
    // One pixel between strips keeps two lines apart.
    const UIRect strip{kStripLeft, top, Width() - kStripRight, top + lineHeight - 1};
    if (strip.IsEmpty()) continue;
    SetSourceArgb(cr, back_);
    cairo_rectangle(cr, strip.left, strip.top, strip.Width(), strip.Height());
    cairo_fill(cr);
    const UIRect text{strip.left + kTextInset, strip.top, strip.right - kTextInset, strip.bottom};
    DrawTextInRect(cr, font ? *font : DefaultFont(), lines_[i].second, text_, text,
                   TextFormat{0, 1, true, UIRenderText::kTrimEllipsisCharacter});
  }
}

}  // namespace vr
