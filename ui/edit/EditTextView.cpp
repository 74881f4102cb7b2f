/*
 * Lays out the edit's display text, with any input-method pre-edit spliced in, as one Pango
 * layout. It maps code-point positions to the layout's UTF-8 bytes and back. Setters only drop the
 * cached layout; every query calls Layout() first, and that rebuilds the layout together with the
 * byte offsets and pre-edit length that the mapping shares. On top of that mapping it answers
 * caret moves over display lines (Home, End, Step, Vertical, PageLines). It also keeps horizontal
 * and vertical scroll offsets clamped to the laid-out size, and paints the text with its
 * selection.
 */
#include "ui/edit/EditTextView.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "base/Utf8.h"
#include "platform/CairoPtr.h"
#include "ui/render/FrameworkLook.h"
#include "ui/render/TextEngine.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIFont.h"

namespace vr {

namespace {

// Rounds Pango units up to whole pixels: with PANGO_SCALE 1024, a value of 1025 gives 2.
int CeilPixels(int pangoUnits) { return (pangoUnits + PANGO_SCALE - 1) / PANGO_SCALE; }
}  // namespace

EditTextView::EditTextView() {
  // A context of our own, configured like the text engine's (its font map,
  // 96 dpi, its font options, zh-cn), so that laying out other controls'
  // text never invalidates this layout, and it never depends on the
  // transform of the context it is drawn on.
  CairoSurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  CairoPtr cr(cairo_create(scratch.get()));
  // The probe layout on a 1×1 scratch surface serves only to reach the text engine's context.
  // `shared` is borrowed from it and read before the probe is released at the end of the
  // constructor.
  PangoLayoutPtr probe = TextEngine::Instance().NewLayout(cr.get(), DefaultFont(), "");
  PangoContext* shared = pango_layout_get_context(probe.get());
  context_.reset(pango_font_map_create_context(pango_context_get_font_map(shared)));
  PangoContext* own = context_.get();
  pango_cairo_context_set_resolution(own, pango_cairo_context_get_resolution(shared));
  pango_cairo_context_set_font_options(own, pango_cairo_context_get_font_options(shared));
  pango_context_set_language(own, pango_context_get_language(shared));
  // SetFont compares against this copy, so setting an equal font keeps the cached layout.
  font_.reset(pango_font_description_copy(DefaultFont().Description()));
}

EditTextView::~EditTextView() = default;

// Only the layout is dropped; the UTF-8 text and offsets are rebuilt by the next Layout() call.
void EditTextView::Invalidate() { layout_.reset(); }

void EditTextView::SetFont(const UIFont& font) {
  if (pango_font_description_equal(font_.get(), font.Description())) return;
  font_.reset(pango_font_description_copy(font.Description()));
  Invalidate();
}

void EditTextView::SetGeometry(const Geometry& geometry) {
  if (geometry == geometry_) return;
  // Only width, line mode, wrapping and alignment change how the text is laid out. A change of
  // height or other fields keeps the layout.
  const bool relayout = geometry.width != geometry_.width ||
                        geometry.multiline != geometry_.multiline ||
                        geometry.wrap != geometry_.wrap || geometry.align != geometry_.align;
  geometry_ = geometry;
  if (relayout) Invalidate();
  // Runs even without a relayout, because a new height changes how far the text can scroll.
  ClampScroll();
}

void EditTextView::SetText(const std::u32string& display) {
  text_ = display;
  Invalidate();
}

void EditTextView::SetPreedit(size_t pos, const std::u32string& preedit) {
  if (preedit == preedit_ && pos == preeditPos_) return;
  preedit_ = preedit;
  // Clamped to the text length so that the loop in Layout(), which runs i up to n, reaches it.
  preeditPos_ = std::min(pos, text_.size());
  Invalidate();
}

// --- The layout -----------------------------------------------------------------

PangoLayout* EditTextView::Layout() const {
  // The cached layout stays valid until Invalidate(); offsets_ and preeditBytes_ below always
  // describe this layout.
  if (layout_) return layout_.get();
  const size_t n = text_.size();
  utf8_.clear();
  utf8_.reserve(n * 3 + preedit_.size() * 3);
  // offsets_[i] is the byte where code point i starts, and offsets_[n] the end. The pre-edit goes
  // before code point preeditPos_. For text "ab" with pre-edit "x" at 1: UTF-8 "axb", offsets [0,
  // 2, 3], preeditStart 1.
  offsets_.assign(n + 1, 0);
  int preeditStart = -1;
  for (size_t i = 0; i <= n; ++i) {
    if (i == preeditPos_ && !preedit_.empty()) {
      preeditStart = static_cast<int>(utf8_.size());
      for (char32_t c : preedit_) AppendUtf8(c, &utf8_);
    }
    offsets_[i] = static_cast<uint32_t>(utf8_.size());
    if (i < n) AppendUtf8(text_[i], &utf8_);
  }
  layout_.reset(pango_layout_new(context_.get()));
  PangoLayout* layout = layout_.get();
  pango_layout_set_font_description(layout, font_.get());
  // A single-line edit is laid out as one paragraph even if its text holds line breaks.
  pango_layout_set_single_paragraph_mode(layout, !geometry_.multiline);
  // align 1 is centre, 2 right, anything else left.
  const PangoAlignment align = geometry_.align == 1   ? PANGO_ALIGN_CENTER
                               : geometry_.align == 2 ? PANGO_ALIGN_RIGHT
                                                      : PANGO_ALIGN_LEFT;
  pango_layout_set_alignment(layout, align);
  // Only a wrapping multi-line edit gets a width: at least 1 pixel, even when the margins take the
  // whole control. Otherwise lines are unbounded and horizontal scrolling shows the rest.
  if (geometry_.multiline && geometry_.wrap) {
    pango_layout_set_width(layout, std::max(1, geometry_.width - 2 * kMarginX) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_text(layout, utf8_.data(), static_cast<int>(utf8_.size()));
  if (preeditStart >= 0) {
    PangoAttrListPtr attrs(pango_attr_list_new());
    PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    underline->start_index = static_cast<guint>(preeditStart);
    // The underline runs from the pre-edit's first byte to the byte of the code point after it,
    // i.e. exactly the spliced pre-edit.
    underline->end_index = offsets_[preeditPos_];
    pango_attr_list_insert(attrs.get(), underline);    // the list owns the attribute
    pango_layout_set_attributes(layout, attrs.get());  // the layout keeps its own reference
  }
  // Layout() is const but fills the cache. preeditBytes_ is the pre-edit's byte length (1 in the
  // example above), or 0 when there is none.
  const_cast<EditTextView*>(this)->preeditBytes_ =
      preeditStart >= 0 ? static_cast<int>(offsets_[preeditPos_]) - preeditStart : 0;
  return layout;
}

int EditTextView::ByteOf(size_t pos) const {
  Layout();
  // A position past the text maps to the last offset.
  return static_cast<int>(offsets_[std::min(pos, offsets_.size() - 1)]);
}

size_t EditTextView::PosOfByte(int byte) const {
  Layout();
  if (preeditBytes_ > 0) {
    const int end = static_cast<int>(offsets_[preeditPos_]);
    // Any byte of the pre-edit maps to the position where the pre-edit is inserted.
    if (byte >= end - preeditBytes_ && byte < end) return preeditPos_;  // inside the pre-edit
  }
  const auto it =
      std::upper_bound(offsets_.begin(), offsets_.end(), static_cast<uint32_t>(std::max(0, byte)));
  // Takes the last offset not above the byte. In the "axb" example, byte 2 gives 1 and byte 0
  // gives 0; negative bytes count as 0.
  return it == offsets_.begin() ? 0 : static_cast<size_t>(it - offsets_.begin()) - 1;
}

int EditTextView::TextWidth() const {
  int w = 0, h = 0;
  pango_layout_get_pixel_size(Layout(), &w, &h);
  return w;
}

int EditTextView::TextHeight() const {
  int w = 0, h = 0;
  pango_layout_get_pixel_size(Layout(), &w, &h);
  return h;
}

// Uses the first display line's height, at least 1 pixel. FirstVisibleLine divides the vertical
// scroll by it.
int EditTextView::LineHeight() {
  PangoRectangle logical;
  pango_layout_line_get_extents(pango_layout_get_line_readonly(Layout(), 0), nullptr, &logical);
  return std::max(1, CeilPixels(logical.height));
}

int EditTextView::DisplayLineCount() { return pango_layout_get_line_count(Layout()); }

int EditTextView::FirstVisibleLine() { return scrollY_ / LineHeight(); }

int EditTextView::LineOf(size_t pos) const {
  int line = 0, x = 0;
  pango_layout_index_to_line_x(Layout(), ByteOf(pos), FALSE, &line, &x);
  return line;
}

// False for a line outside the layout. The layout_ field is read directly because the count check
// has just built it.
bool EditTextView::LineStartPos(int line, size_t* pos) const {
  if (line < 0 || line >= pango_layout_get_line_count(Layout())) return false;
  *pos = PosOfByte(pango_layout_get_line_readonly(layout_.get(), line)->start_index);
  return true;
}

// The layout's top-left in control pixels: margin minus scroll. If unwrapped text is narrower than
// the room, it is shifted for centring or right alignment; with 100 pixels of room and 40 of text,
// that is +30 or +59. A single-line edit is centred vertically and ignores the vertical scroll.
UIPoint EditTextView::Origin() const {
  int x = kMarginX - scrollX_;
  if (!geometry_.wrap) {
    const int avail = geometry_.width - 2 * kMarginX;
    const int tw = TextWidth();
    if (tw < avail) {
      if (geometry_.align == 1) x += (avail - tw) / 2;
      if (geometry_.align == 2) x += avail - tw - 1;  // the caret stays inside
    }
  }
  int y = kMarginY - scrollY_;
  if (!geometry_.multiline) {
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(Layout(), 0), nullptr, &logical);
    y = (geometry_.height - CeilPixels(logical.height)) / 2;
  }
  return UIPoint{x, y};
}

// --- Mapping ---------------------------------------------------------------------

size_t EditTextView::PosAt(int x, int y) {
  const UIPoint o = Origin();
  int index = 0, trailing = 0;
  // Clamped to ±2^30 layout units so that coordinates far outside the control do not overflow int
  // once scaled by PANGO_SCALE.
  const long long lx = static_cast<long long>(x - o.x) * PANGO_SCALE;
  const long long ly = static_cast<long long>(y - o.y) * PANGO_SCALE;
  pango_layout_xy_to_index(
      Layout(), static_cast<int>(std::clamp<long long>(lx, -(1LL << 30), 1LL << 30)),
      static_cast<int>(std::clamp<long long>(ly, -(1LL << 30), 1LL << 30)), &index, &trailing);
  const size_t pos = PosOfByte(index);
  // A click on the trailing half of a character gives trailing > 0, so the position lands after
  // that character, but never beyond the text.
  return std::min(text_.size(), pos + static_cast<size_t>(std::max(0, trailing)));
}

UIRect EditTextView::CaretRect(size_t pos) {
  PangoRectangle strong;
  pango_layout_get_cursor_pos(Layout(), ByteOf(pos), &strong, nullptr);
  const UIPoint o = Origin();
  const int x = o.x + PANGO_PIXELS(strong.x);
  const int y = o.y + PANGO_PIXELS(strong.y);
  // A 1-pixel-wide rectangle at the strong cursor, at least 1 pixel tall.
  return UIRect::FromXYWH(x, y, 1, std::max(1, CeilPixels(strong.height)));
}

// --- Scrolling -------------------------------------------------------------------

void EditTextView::ClampScroll() {
  // An empty text with no layout has nothing to scroll; returning here avoids building a layout.
  if (!layout_ && text_.empty()) {
    scrollX_ = scrollY_ = 0;
    return;
  }
  const int availW = std::max(1, geometry_.width - 2 * kMarginX);
  const int availH = std::max(1, geometry_.height - 2 * kMarginY);
  // The horizontal range goes one pixel past the text so the caret after the last character can
  // show: 150 pixels of text in 100 of room allow 0..51. Wrapped text never scrolls sideways, and
  // a single-line edit never scrolls vertically.
  scrollX_ = geometry_.wrap ? 0 : std::clamp(scrollX_, 0, std::max(0, TextWidth() + 1 - availW));
  scrollY_ = geometry_.multiline ? std::clamp(scrollY_, 0, std::max(0, TextHeight() - availH)) : 0;
}

bool EditTextView::ScrollToShow(size_t pos) {
  const int oldX = scrollX_, oldY = scrollY_;
  PangoRectangle strong;
  pango_layout_get_cursor_pos(Layout(), ByteOf(pos), &strong, nullptr);
  const int cx = PANGO_PIXELS(strong.x);
  const int cy = PANGO_PIXELS(strong.y);
  const int ch = CeilPixels(strong.height);
  if (!geometry_.wrap) {
    const int avail = std::max(1, geometry_.width - 2 * kMarginX);
    // Jump a quarter of the width, so that typing on does not scroll at
    // every character.
    if (cx - scrollX_ < 0) scrollX_ = cx - avail / 4;
    // With 100 pixels of room, scroll 0 and the caret at 120, the scroll becomes 120 - 100 + 1 +
    // 25 = 46, so the caret shows at 74.
    if (cx - scrollX_ > avail - 1) scrollX_ = cx - avail + 1 + avail / 4;
  }
  if (geometry_.multiline) {
    const int avail = std::max(1, geometry_.height - 2 * kMarginY);
    if (cy < scrollY_) scrollY_ = cy;
    // Vertically, the scroll moves only as far as needed to bring the caret's whole height into
    // view.
    if (cy + ch > scrollY_ + avail) scrollY_ = cy + ch - avail;
  }
  // Clamping can take back part of a quarter-width jump near either end of the text. The result is
  // true only if one of the offsets actually changed.
  ClampScroll();
  return scrollX_ != oldX || scrollY_ != oldY;
}

bool EditTextView::ScrollLines(int lines) {
  if (!geometry_.multiline) return false;
  const int old = scrollY_;
  scrollY_ =
      ClampCoord(static_cast<long long>(scrollY_) + static_cast<long long>(lines) * LineHeight());
  ClampScroll();
  return scrollY_ != old;
}

// --- Painting ---------------------------------------------------------------------

void EditTextView::Draw(cairo_t* cr, uint32_t textArgb, size_t selFrom, size_t selTo) {
  PangoLayout* layout = Layout();
  const UIPoint o = Origin();
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, geometry_.width, geometry_.height);
  cairo_clip(cr);
  // After the clip to the control and the shift to the origin, layout coordinates can be drawn
  // directly.
  cairo_translate(cr, o.x, o.y);

  // The selection's rectangles, visible lines only.
  bool any = false;
  if (selTo > selFrom) {
    const int s = ByteOf(selFrom), e = ByteOf(selTo);
    PangoLayoutIterPtr iter(pango_layout_get_iter(layout));
    PangoLayoutIter* it = iter.get();
    do {
      int y0 = 0, y1 = 0;
      pango_layout_iter_get_line_yrange(it, &y0, &y1);
      // Lines above the control are skipped; the first line below it ends the loop.
      if (o.y + PANGO_PIXELS(y1) < 0) continue;
      if (o.y + PANGO_PIXELS(y0) > geometry_.height) break;
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
      // Lines whose bytes do not touch the selection's [s, e] are skipped.
      if (line->start_index > e || line->start_index + line->length < s) continue;
      int* rangesOut = nullptr;
      int count = 0;
      pango_layout_line_get_x_ranges(line, s, e, &rangesOut, &count);
      GMallocPtr<int> ranges(rangesOut);
      for (int r = 0; r < count; ++r) {
        const double x0 = static_cast<double>(ranges.get()[2 * r]) / PANGO_SCALE;
        const double x1 = static_cast<double>(ranges.get()[2 * r + 1]) / PANGO_SCALE;
        // Each rectangle is at least 1 pixel wide.
        cairo_rectangle(cr, x0, static_cast<double>(y0) / PANGO_SCALE, std::max(1.0, x1 - x0),
                        static_cast<double>(y1 - y0) / PANGO_SCALE);
        any = true;
      }
    } while (pango_layout_iter_next_line(it));
  }
  // The selection path is saved and cleared before painting. The order is: selection background,
  // all text in the text colour, then the same text again, clipped to the selection, in the
  // selected-text colour.
  CairoPathPtr selection(cairo_copy_path(cr));
  cairo_new_path(cr);
  if (any) {
    cairo_append_path(cr, selection.get());
    SetSourceArgb(cr, Look().edit.selection);
    cairo_fill(cr);
  }
  SetSourceArgb(cr, textArgb);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, layout);
  if (any) {
    cairo_new_path(cr);
    cairo_append_path(cr, selection.get());
    cairo_clip(cr);
    SetSourceArgb(cr, Look().edit.selectedText);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
  }
  // Undoes the clip and the shift, including the selection clip.
  cairo_restore(cr);
}

// --- Navigation ---------------------------------------------------------------------

size_t EditTextView::Home(size_t pos) const {
  int line = 0, x = 0;
  pango_layout_index_to_line_x(Layout(), ByteOf(pos), FALSE, &line, &x);
  // The start byte of the display line holding pos, mapped back to a code point.
  return PosOfByte(pango_layout_get_line_readonly(layout_.get(), line)->start_index);
}

size_t EditTextView::End(size_t pos) const {
  int line = 0, x = 0;
  pango_layout_index_to_line_x(Layout(), ByteOf(pos), FALSE, &line, &x);
  PangoLayoutLine* l = pango_layout_get_line_readonly(layout_.get(), line);
  size_t end = PosOfByte(l->start_index + l->length);
  // A line counts as wrapped when a later line exists and it does not end at a newline. For "hello
  // world" wrapped after "hello ", the line ends at 6 (the 'w'), so End gives 5, before the space.
  const bool wrapped = line + 1 < pango_layout_get_line_count(layout_.get()) &&
                       end < text_.size() && text_[end] != U'\n';
  // A position at a wrap point shows at the start of the next line; stop
  // before the character that ends this one instead.
  if (wrapped && end > PosOfByte(l->start_index)) --end;
  return end;
}

size_t EditTextView::Step(size_t pos, int direction) const {
  const size_t n = text_.size();
  pos = std::min(pos, n);
  // With a pre-edit the layout holds extra characters, so its attributes no longer line up with
  // text positions; the caret then steps one code point.
  if (!preedit_.empty()) return direction < 0 ? (pos > 0 ? pos - 1 : 0) : std::min(n, pos + 1);
  int count = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(Layout(), &count);
  const auto stop = [&](size_t p) {
    // Without a pre-edit the layout's characters are exactly the text, so attrs[p] belongs to code
    // point p. Indices past the array count as stops.
    return p >= static_cast<size_t>(count) || attrs[p].is_cursor_position;
  };
  if (direction < 0) {
    if (pos == 0) return 0;
    size_t p = pos - 1;
    while (p > 0 && !stop(p)) --p;
    return p;
  }
  if (pos >= n) return n;
  size_t p = pos + 1;
  while (p < n && !stop(p)) ++p;
  return p;
}

size_t EditTextView::Vertical(size_t pos, int lines, int* goalX) const {
  int line = 0, x = 0;
  pango_layout_index_to_line_x(Layout(), ByteOf(pos), FALSE, &line, &x);
  // The column is kept in Pango units, from the caret's x on its own line, and never below 0.
  if (*goalX < 0) *goalX = std::max(0, x);
  const int last = pango_layout_get_line_count(layout_.get()) - 1;
  const int target =
      static_cast<int>(std::clamp<long long>(static_cast<long long>(line) + lines, 0, last));
  PangoLayoutLine* l = pango_layout_get_line_readonly(layout_.get(), target);
  int index = 0, trailing = 0;
  pango_layout_line_x_to_index(l, *goalX, &index, &trailing);
  const size_t found =
      std::min(text_.size(), PosOfByte(index) + static_cast<size_t>(std::max(0, trailing)));
  // Capped at the target line's End, so a caret at a wrap point does not show at the start of the
  // following line.
  return std::min(found, End(PosOfByte(l->start_index)));
}

int EditTextView::PageLines() const {
  PangoRectangle logical;
  pango_layout_line_get_extents(pango_layout_get_line_readonly(Layout(), 0), nullptr, &logical);
  const int lineH = std::max(1, CeilPixels(logical.height));
  // Lines that fit in the inner height, measured in first-line heights and at least 1: 200 pixels
  // of inner height with 18-pixel lines give 11.
  return std::max(1, (geometry_.height - 2 * kMarginY) / lineH);
}

}  // namespace vr
