/*
 * Implements a vertical list that scrolls either a column of item controls or rows supplied by a
 * UIRowSource. The view holds a viewport around a content control, the scroll bar and an optional
 * child with id "header"; UpdateScroll lays these out, and each "scollposchanged" from the bar
 * reaches OnBarEvent, which moves the content or refills rows. In row mode only enough controls
 * for one page exist, shownRows_ records the row each one shows, and unit_ is the number of pixels
 * per bar step. Keyboard selection, the wheel and ScrollToIndex all act through the bar's
 * position.
 */
#include "ui/controls/UIScrollVertView.h"

#include <algorithm>

#include "platform/VirtualKeys.h"
#include "ui/controls/UIRowSource.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/core/UIAttr.h"

namespace vr {

// content_ stacks its children vertically; the bar reports to OnBarEvent with this view as self.
UIScrollVertView::UIScrollVertView()
    : viewport_(new UIControl()), content_(new UIControl()), bar_(new UIScrollBar()) {
  content_->SetAttribute("layout", "vert");
  viewport_->AddChild(content_);
  AddChild(viewport_);
  AddChild(bar_);
  bar_->AddListener(this, &UIScrollVertView::OnBarEvent);
}

// Items go into content_, not the view itself, so they move with the scroll.
void UIScrollVertView::AddItem(UIControl* item) { content_->AddChild(item); }

bool UIScrollVertView::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "hscrollwidth") {
    barWidth_ = std::clamp(ParseAttrInt(value), 0, kCoordLimit);
    return true;
  }
  if (name == "keys") {
    SetFlagB(kFlagFocusable, ParseAttrBool(value));
    return true;
  }
  if (name == "enteropens") {
    enterOpens_ = ParseAttrBool(value);
    return true;
  }
  return UIControl::SetAttribute(name, value);
}

// In item mode, the sum of the visible items' desired heights; hidden items take no room.
int UIScrollVertView::ContentHeight() {
  if (source_) return ClampCoord(static_cast<long long>(rowCount_) * rowHeight_);
  long long sum = 0;
  for (UIControl* item : content_->Children()) {
    if (!item->IsVisibleSelf()) continue;
    UISize size;
    item->GetDesiredSize(&size);
    sum += size.cy;
  }
  return ClampCoord(sum);
}

UIControl* UIScrollVertView::Header() const {
  for (UIControl* child : Children()) {
    if (child->Id() == "header") return child;
  }
  return nullptr;
}

void UIScrollVertView::Relayout() {
  UIControl::Relayout();
  UpdateScroll();
}

void UIScrollVertView::UpdateScroll() {
  const int w = Width();
  const int h = Height();
  const int contentHeight = ContentHeight();
  int page;
  UIControl* header = Header();
  if (header) header->SendToBack();
  if (header && header->IsVisibleSelf()) {
    const int hh = header->Height();
    header->SetPos(1, 1, w - 2, hh);
    // One pixel of border above and below the viewport and one under the header: a 300-pixel view
    // with a 40-pixel header leaves a page of 257.
    page = std::max(0, h - 3 - hh);
    viewport_->SetPos(1, hh + 1, w - 2, page);
  } else {
    page = std::max(0, h - 2);
    viewport_->SetPos(1, 1, w - 2, page);
  }
  if (source_) {
    UpdateRows(page);
    Invalidate(nullptr);
    return;
  }
  // A selection past the last item is dropped before marking.
  if (selected_ >= ItemCount()) selected_ = -1;
  MarkSelection();
  bar_->SetRange(contentHeight, page);
  // Re-clamps the kept position to the new range, for example after items were removed.
  bar_->SetPosQuiet(bar_->Position());
  // Content that fits is pinned to the top and the bar hidden.
  if (page >= contentHeight) {
    content_->SetPos(1, 1, w - 4, contentHeight);
    bar_->SetVisible(false, true);
  } else {
    content_->SetPos(1, -bar_->Position(), w - 3, contentHeight);
    bar_->SetPos(w - barWidth_ - 3, 0, barWidth_, h);
    bar_->SetVisible(true, true);
  }
  Invalidate(nullptr);
}

void UIScrollVertView::OnBarEvent(void* self, const UIEvent& event) {
  auto* view = static_cast<UIScrollVertView*>(self);
  if (event.name != "scollposchanged") return;
  if (view->source_) {
    // A row control under the pointer is about to show another row: it is
    // no longer the row the pointer went over (the next pointer event finds
    // the row under it anew).
    for (UIControl* row : view->content_->Children()) {
      if (row->State() & kStateHover) row->SendMsg(uimsg::kMouseLeave, 0, 0);
    }
    view->PlaceRows();
    view->Invalidate(nullptr);
    return;
  }
  UIControl* content = view->content_;
  const UIRect& r = content->Rect();
  // value2 carries the new position, which in item mode is in pixels since unit_ stays 1.
  content->SetPos(r.left, -event.value2, r.Width(), r.Height());
  content->Invalidate(nullptr);
}

bool UIScrollVertView::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                     intptr_t* result) {
  if (msg == uimsg::kMouseWheel) {
    // The wheel delta is the signed high word of wparam; below zero is a
    // turn towards the user, which scrolls the content up.
    const int delta = static_cast<int16_t>((wparam >> 16) & 0xFFFF);
    const int pos = bar_->Position();
    const int max = bar_->Range() - bar_->PageSize();
    // A wheel step is kWheelStep pixels expressed in bar units, at least one unit.
    const int step = std::max(1, kWheelStep / unit_);
    // At either end, or with a zero delta, the message goes on to the base handler.
    if (delta < 0 && pos < max) {
      bar_->SetScrollPos(pos + step);
      SetHandled(true);
      return true;
    }
    if (delta > 0 && pos > 0) {
      bar_->SetScrollPos(pos - step);
      SetHandled(true);
      return true;
    }
  }
  if (msg == uimsg::kKeyDown && TakesKeys()) {
    const bool took = OnKey(static_cast<int>(wparam));
    SetHandled(took);
    if (took) return true;
  }
  if ((msg == uimsg::kSetFocus || msg == uimsg::kKillFocus) && TakesKeys()) {
    Invalidate(nullptr);  // the focus mark sits on the selected row
  }
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

// --- Keyboard ----------------------------------------------------------------------------

int UIScrollVertView::ItemCount() const {
  return source_ ? rowCount_ : static_cast<int>(content_->Children().size());
}

// Content-pixel span of an index; false when out of range or hidden, which makes key navigation
// skip hidden items. Item mode sums the visible heights above, one pass per call.
bool UIScrollVertView::RowSpan(int index, long long* top, int* height) const {
  if (index < 0 || index >= ItemCount()) return false;
  if (source_) {
    *top = static_cast<long long>(index) * rowHeight_;
    *height = rowHeight_;
    return true;
  }
  const auto& items = content_->Children();
  if (!items[index]->IsVisibleSelf()) return false;
  long long y = 0;
  for (int i = 0; i < index; ++i) {
    if (!items[i]->IsVisibleSelf()) continue;
    UISize size;
    items[i]->GetDesiredSize(&size);
    y += size.cy;
  }
  UISize size;
  items[index]->GetDesiredSize(&size);
  *top = y;
  *height = size.cy;
  return true;
}

// Next index in the step's direction that RowSpan accepts; with none the index stays, so Down on
// the last item keeps it.
int UIScrollVertView::StepFrom(int index, int step) const {
  const int n = ItemCount();
  long long top;
  int height;
  for (int i = index + step; i >= 0 && i < n; i += step) {
    if (RowSpan(i, &top, &height)) return i;
  }
  return index;
}

bool UIScrollVertView::OnKey(int virtualKey) {
  const int n = ItemCount();
  if (n == 0) return false;
  // Rows of a page: as many of the current row's height as the viewport holds.
  long long top = 0;
  int height = rowHeight_;
  if (!RowSpan(std::max(selected_, 0), &top, &height)) height = rowHeight_;
  // Example: a 300-pixel viewport and 30-pixel rows give 10 - 1 = 9 rows per Page Down.
  const int page = std::max(1, viewport_->Height() / std::max(1, height) - 1);
  int to = selected_;
  switch (virtualKey) {
    case vk::kDown:
      to = selected_ < 0 ? StepFrom(-1, +1) : StepFrom(selected_, +1);
      break;
    case vk::kUp:
      // With nothing selected, Up selects the first item just as Down does.
      to = selected_ < 0 ? StepFrom(-1, +1) : StepFrom(selected_, -1);
      break;
    case vk::kNext:
      to = std::max(selected_, 0);
      for (int i = 0; i < page; ++i) to = StepFrom(to, +1);
      break;
    case vk::kPrior:
      to = std::max(selected_, 0);
      for (int i = 0; i < page; ++i) to = StepFrom(to, -1);
      break;
    case vk::kHome:
      to = StepFrom(-1, +1);
      break;
    case vk::kEnd:
      // Starting one past the end finds the last visible item.
      to = StepFrom(n, -1);
      break;
    case vk::kReturn:
      if (selected_ < 0 || !enterOpens_) return false;  // the dialog's default button then
      FireEvent("itemactivate", selected_);
      return true;
    default:
      return false;
  }
  SelectIndex(to);
  return true;
}

void UIScrollVertView::SelectIndex(int index) {
  // Any out-of-range index clears the selection.
  if (index < -1 || index >= ItemCount()) index = -1;
  const bool changed = index != selected_;
  selected_ = index;
  if (index >= 0) ScrollIntoView(index);
  MarkSelection();
  // Scrolling and marking run even when reselecting; the event only on a change.
  if (changed) FireEvent("itemselect", selected_);
}

// Scrolls the least amount that shows the row whole, to its top or to its bottom; nothing when it
// already shows, is hidden, or the bar has no thumb.
void UIScrollVertView::ScrollIntoView(int index) {
  long long top;
  int height;
  if (!RowSpan(index, &top, &height) || !bar_->HasThumb()) return;
  const long long pos = static_cast<long long>(bar_->Position()) * unit_;
  const long long page = viewport_->Height();
  long long want = pos;
  if (top < pos) {
    want = top;
  } else if (top + height > pos + page) {
    want = top + height - page;
  } else {
    return;
  }
  // Bar steps are whole units: round towards showing the row whole.
  const long long step = top < pos ? want / unit_ : (want + unit_ - 1) / unit_;
  bar_->SetScrollPos(ClampCoord(step));
}

void UIScrollVertView::MarkSelection() {
  const auto& controls = content_->Children();
  for (size_t i = 0; i < controls.size(); ++i) {
    // In row mode a control's row comes from shownRows_; a spare control (-1) is never marked.
    const int shows = source_ ? (i < shownRows_.size() ? shownRows_[i] : -1) : static_cast<int>(i);
    // The selection shows only while the view takes keys.
    const bool selected = TakesKeys() && shows >= 0 && shows == selected_;
    if (controls[i]->IsSelected() == selected) continue;
    controls[i]->SetAttribute("select", selected ? "true" : "false");
    controls[i]->Invalidate(nullptr);
  }
}

UIRect UIScrollVertView::FocusMarkRect() const {
  const UIControl* row = nullptr;
  if (source_) {
    row = ShownRow(selected_);
  } else if (selected_ >= 0 && selected_ < ItemCount()) {
    row = content_->Children()[selected_];
  }
  if (!row) return UIControl::FocusMarkRect();
  // The selected row where it shows, cut to the viewport.
  UIRect own, view, r;
  WindowRect(&own);
  viewport_->WindowRect(&view);
  row->WindowRect(&r);
  const UIRect shown = UIRect::Intersect(r, view);
  if (shown.IsEmpty()) return UIControl::FocusMarkRect();
  return shown.Offset(-own.left, -own.top);
}

// An index out of view is put about half the view's height below the top, not at an edge as
// ScrollIntoView does.
void UIScrollVertView::ScrollToIndex(int index) {
  if (source_) {
    if (index < 0 || index >= rowCount_) return;
    const long long top = static_cast<long long>(index) * rowHeight_;
    const long long inView = top - static_cast<long long>(bar_->Position()) * unit_;
    if (inView >= 0 && inView + rowHeight_ <= Viewport()->Height()) return;
    bar_->SetScrollPos(ClampCoord((top - Height() / 2) / unit_));
    return;
  }
  const auto& items = content_->Children();
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  long long top = 0;
  for (int i = 0; i < index; ++i) {
    if (!items[i]->IsVisibleSelf()) continue;
    UISize size;
    items[i]->GetDesiredSize(&size);
    top += size.cy;
  }
  const long long inView = top - bar_->Position();
  // Item mode works in pixels, with unit_ at 1.
  if (inView > 0 && inView < Height()) return;
  bar_->SetScrollPos(ClampCoord(top - Height() / 2));
}

// --- Rows from a source ------------------------------------------------------------------

void UIScrollVertView::SetRowSource(UIRowSource* source, int rowHeight) {
  // Drops all row or item controls and resets the bar; a null source returns to item mode with no
  // items.
  content_->RemoveAllChildren();
  shownRows_.clear();
  source_ = source;
  // At least 1, since row positions are divided by it.
  rowHeight_ = std::max(1, rowHeight);
  rowCount_ = 0;
  unit_ = 1;
  bar_->SetRange(0, 0);
  if (source_) UpdateScroll();
}

void UIScrollVertView::SetRowCount(int count) {
  rowCount_ = std::max(0, count);
  if (selected_ >= rowCount_) selected_ = -1;
  // Every control now shows no row, so PlaceRows refills each through FillRow.
  std::fill(shownRows_.begin(), shownRows_.end(), -1);
  UpdateScroll();
}

// The control showing that row, or null when the row is out of view or negative.
UIControl* UIScrollVertView::ShownRow(int index) const {
  for (size_t i = 0; i < shownRows_.size(); ++i) {
    if (shownRows_[i] == index && index >= 0) return content_->Children()[i];
  }
  return nullptr;
}

// As wide as the content column of a list of items, with or without the bar.
int UIScrollVertView::RowWidth() const { return std::max(0, Width() - (bar_->HasThumb() ? 3 : 4)); }

void UIScrollVertView::UpdateRows(int page) {
  const long long total = static_cast<long long>(rowCount_) * rowHeight_;
  // Bar steps are pixels while the total height fits coordinates, otherwise whole rows: 100000
  // rows of 30 pixels are 3,000,000 pixels; if that exceeds kCoordLimit, the range becomes 100000
  // and a 300-pixel page 10.
  unit_ = total <= kCoordLimit ? 1 : rowHeight_;
  bar_->SetRange(static_cast<int>(total / unit_), page / unit_);
  bar_->SetPosQuiet(bar_->Position());
  // Enough controls to cover the page at any offset: a partial row at each end.
  const int wanted = std::min(rowCount_, page / rowHeight_ + 2);
  while (static_cast<int>(content_->Children().size()) < wanted) {
    UIControl* row = source_->NewRow();
    // A source that gives no control stops the growth with the controls made so far.
    if (!row) break;
    content_->AddChild(row);
    shownRows_.push_back(-1);
  }
  while (static_cast<int>(content_->Children().size()) > wanted) {
    content_->Children().back()->RemoveSelf();
    shownRows_.pop_back();
  }
  const bool scrolls = bar_->HasThumb();
  if (scrolls) bar_->SetPos(Width() - barWidth_ - 3, 0, barWidth_, Height());
  bar_->SetVisible(scrolls, true);
  PlaceRows();
}

void UIScrollVertView::PlaceRows() {
  const long long pixels = static_cast<long long>(bar_->Position()) * unit_;
  // Example with unit 1 and 30-pixel rows: position 95 gives first row 3 and offset 5, so the
  // content sits at -5 and row 3 loses its top 5 pixels.
  firstRow_ = static_cast<int>(pixels / rowHeight_);
  const int offset = static_cast<int>(pixels % rowHeight_);
  const auto& rows = content_->Children();
  const int count = static_cast<int>(rows.size());
  const int width = RowWidth();
  for (int i = 0; i < count; ++i) {
    const int index = firstRow_ + i;
    UIControl* row = rows[i];
    row->SetPos(0, i * rowHeight_, width, rowHeight_);
    // Controls past the last row are hidden and marked as showing none.
    if (index >= rowCount_) {
      shownRows_[i] = -1;
      row->SetVisible(false, true);
      continue;
    }
    row->SetVisible(true, true);
    // FillRow runs only when a control's row changes, so scrolling by less than a row refills
    // nothing.
    if (shownRows_[i] != index) {
      shownRows_[i] = index;
      source_->FillRow(row, index);
    }
  }
  // Without a thumb the rows start 1 pixel down, as unscrolled items do.
  content_->SetPos(1, bar_->HasThumb() ? -offset : 1, width, count * rowHeight_);
  MarkSelection();
  content_->Invalidate(nullptr);
}

}  // namespace vr
