#include "ui/controls/UIScrollVertView.h"

#include <algorithm>

#include "ui/controls/UIRowSource.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/core/UIAttr.h"

namespace vr {

UIScrollVertView::UIScrollVertView()
    : viewport_(new UIControl()), content_(new UIControl()), bar_(new UIScrollBar()) {
  content_->SetAttribute("layout", "vert");
  viewport_->AddChild(content_);
  AddChild(viewport_);
  AddChild(bar_);
  bar_->AddListener(this, &UIScrollVertView::OnBarEvent);
}

void UIScrollVertView::AddItem(UIControl* item) { content_->AddChild(item); }

bool UIScrollVertView::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "hscrollwidth") {
    barWidth_ = std::clamp(ParseAttrInt(value), 0, kCoordLimit);
    return true;
  }
  return UIControl::SetAttribute(name, value);
}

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
  bar_->SetRange(contentHeight, page);
  bar_->SetPosQuiet(bar_->Position());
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
    const int step = std::max(1, kWheelStep / unit_);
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
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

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
  if (inView > 0 && inView < Height()) return;
  bar_->SetScrollPos(ClampCoord(top - Height() / 2));
}

// --- Rows from a source ------------------------------------------------------------------

void UIScrollVertView::SetRowSource(UIRowSource* source, int rowHeight) {
  content_->RemoveAllChildren();
  shownRows_.clear();
  source_ = source;
  rowHeight_ = std::max(1, rowHeight);
  rowCount_ = 0;
  unit_ = 1;
  bar_->SetRange(0, 0);
  if (source_) UpdateScroll();
}

void UIScrollVertView::SetRowCount(int count) {
  rowCount_ = std::max(0, count);
  std::fill(shownRows_.begin(), shownRows_.end(), -1);
  UpdateScroll();
}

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
  unit_ = total <= kCoordLimit ? 1 : rowHeight_;
  bar_->SetRange(static_cast<int>(total / unit_), page / unit_);
  bar_->SetPosQuiet(bar_->Position());
  // Enough controls to cover the page at any offset: a partial row at each end.
  const int wanted = std::min(rowCount_, page / rowHeight_ + 2);
  while (static_cast<int>(content_->Children().size()) < wanted) {
    UIControl* row = source_->NewRow();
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
  firstRow_ = static_cast<int>(pixels / rowHeight_);
  const int offset = static_cast<int>(pixels % rowHeight_);
  const auto& rows = content_->Children();
  const int count = static_cast<int>(rows.size());
  const int width = RowWidth();
  for (int i = 0; i < count; ++i) {
    const int index = firstRow_ + i;
    UIControl* row = rows[i];
    row->SetPos(0, i * rowHeight_, width, rowHeight_);
    if (index >= rowCount_) {
      shownRows_[i] = -1;
      row->SetVisible(false, true);
      continue;
    }
    row->SetVisible(true, true);
    if (shownRows_[i] != index) {
      shownRows_[i] = index;
      source_->FillRow(row, index);
    }
  }
  content_->SetPos(1, bar_->HasThumb() ? -offset : 1, width, count * rowHeight_);
  content_->Invalidate(nullptr);
}

}  // namespace vr
