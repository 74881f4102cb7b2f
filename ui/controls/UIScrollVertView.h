#pragma once
#include <vector>

#include "ui/core/UIControl.h"

namespace vr {

class UIRowSource;
class UIScrollBar;

// The scrolling list of the program: a viewport holding a column of items
// (the content), a scroll bar at the right edge shown only while the items
// are taller than the viewport, an optional "header" child above the
// viewport, and the mouse wheel.
//
// With a row source the list shows any number of rows of one height while
// holding controls only for the rows in view: the bar spans every row, and
// scrolling fills the same controls with the rows that come into view.
//
// With `keys="true"` the list takes the keyboard focus and keeps a selected
// row: Up/Down, Page Up/Down and Home/End move it and keep it in view
// ("itemselect", value1 the row). With `enteropens="true"` too, Enter raises
// "itemactivate" with the row's index in value1, which the owner treats as
// opening that row; otherwise Enter is left to the dialog.
class UIScrollVertView : public UIControl {
 public:
  static constexpr int kDefaultBarWidth = 8;
  static constexpr int kWheelStep = 30;  // pixels per wheel notch

  UIScrollVertView();

  // --- Added operations ---
  // Places the header, the viewport, the content and the bar for the
  // current size and content height.
  virtual void UpdateScroll();

  // --- Items ---
  // Appends an item to the content column (takes over the caller's reference).
  void AddItem(UIControl* item);
  // Scrolls so that item (or source row) `index` is in view, centring it when it is not.
  void ScrollToIndex(int index);
  // Sum of the desired heights of the visible items.
  int ContentHeight();

  // --- Rows from a source ---
  // Takes the rows from `source` (which must outlive the list or be taken
  // back with null); the content's own items give way to its row controls.
  void SetRowSource(UIRowSource* source, int rowHeight);
  bool HasRowSource() const { return source_ != nullptr; }
  // The source now has `count` rows; every control in view is filled anew
  // and the position is kept where it can be.
  void SetRowCount(int count);
  int RowCount() const { return rowCount_; }
  // The control showing source row `index`; null while that row is out of view.
  UIControl* ShownRow(int index) const;

  // --- Keyboard ---
  // The selected row (source row or item index); -1 for none.
  int SelectedIndex() const { return selected_; }
  // Selects row `index` (clamped to the rows; -1 clears) and scrolls as
  // little as needed to show it whole.
  void SelectIndex(int index);
  bool TakesKeys() const { return IsFocusable(); }

  UIControl* Viewport() const { return viewport_; }
  UIControl* Content() const { return content_; }
  UIScrollBar* Bar() const { return bar_; }
  int BarWidth() const { return barWidth_; }

  // --- UIControl ---
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;
  const char* ClassName() const override { return "UIScrollVertView"; }
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Relayout() override;
  UIRect FocusMarkRect() const override;

 protected:
  ~UIScrollVertView() override = default;

 private:
  static void OnBarEvent(void* self, const UIEvent& event);
  UIControl* Header() const;
  // The bar, the row controls and their rows for a page of `page` pixels.
  void UpdateRows(int page);
  // Fills the row controls with the rows at the bar's position.
  void PlaceRows();
  int RowWidth() const;
  // Keyboard movement: true when the key was one of the list's.
  bool OnKey(int virtualKey);
  int ItemCount() const;
  // Top and height of row `index` in content pixels; false for a hidden item.
  bool RowSpan(int index, long long* top, int* height) const;
  // The next row from `index` in direction `step` that can be selected, or `index`.
  int StepFrom(int index, int step) const;
  void ScrollIntoView(int index);
  // Marks the controls showing the selected row, and only those.
  void MarkSelection();

  UIControl* viewport_;  // children of this control; the tree owns them
  UIControl* content_;
  UIScrollBar* bar_;
  int barWidth_ = kDefaultBarWidth;
  UIRowSource* source_ = nullptr;
  int rowHeight_ = 0;
  int rowCount_ = 0;
  // Pixels per bar step: 1, or a row's height once every row's pixels would
  // pass the coordinate limit.
  int unit_ = 1;
  int firstRow_ = 0;            // the source row in the first row control
  std::vector<int> shownRows_;  // the source row of each row control, -1 for none
  int selected_ = -1;
  bool enterOpens_ = false;
};

}  // namespace vr
