/*
 * Tests the scrolling controls on a ControlFixture host. UIScrollBar is checked for thumb size and
 * placement, position clamping, events, drag with a grab offset, hover colours and capture loss.
 * UIScrollVertView is checked stacking child items, showing its bar only when content overflows,
 * following bar and wheel changes, and drawing rows from a UIRowSource. With a row source it keeps
 * only the rows in view as controls and maps keyboard selection to the least scrolling. A closing
 * test covers UIScrollView created with no children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/VirtualKeys.h"
#include "ui/controls/UIRowSource.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/controls/UIScrollView.h"
#include "ui/render/FrameworkLook.h"

namespace vr::controls_test {
namespace {

// --- Scroll bar --------------------------------------------------------------------------

struct ThumbCase {
  const char* name;
  // Total scroll extent given to SetRange.
  int range;
  // Visible part of the range; a page of at least the range leaves no thumb.
  int page;
  int position;
  int height;
  UIRect expected;  // empty: no thumb
};

class ScrollBarThumb : public ControlFixture, public ::testing::WithParamInterface<ThumbCase> {};

// Thumb height is height * page / range, but at least 32. Its top is position * height / range,
// pulled up so it fits. "minimum": 100 * 100 / 1000 = 10, raised to 32. "middle": 100 * 200 / 400
// = 50. "end": 900 * 100 / 1000 = 90, and 90 + 32 > 100 pulls it up to 68.
TEST_P(ScrollBarThumb, RangePagePosition_ThumbRect_SizedAndKeptInside) {
  const ThumbCase& tc = GetParam();
  auto* bar = Add<UIScrollBar>({{"pos", "0,0,8," + std::to_string(tc.height)}});
  bar->SetRange(tc.range, tc.page);
  // SetPosQuiet moves the position without firing an event, as the track-click test relies on.
  bar->SetPosQuiet(tc.position);
  EXPECT_EQ(bar->ThumbRect(), tc.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollBarThumb,
    ::testing::Values(
        ThumbCase{"minimum_32_not_10", 1000, 100, 0, 100, UIRect::FromXYWH(0, 0, 8, 32)},
        ThumbCase{"proportional", 400, 200, 0, 200, UIRect::FromXYWH(0, 0, 8, 100)},
        ThumbCase{"middle", 400, 200, 100, 200, UIRect::FromXYWH(0, 50, 8, 100)},
        ThumbCase{"end_pulled_up", 1000, 100, 900, 100, UIRect::FromXYWH(0, 68, 8, 32)},
        ThumbCase{"page_equals_range", 300, 300, 0, 200, UIRect{}},
        ThumbCase{"empty_range", 0, 100, 0, 200, UIRect{}}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest position is range - page = 900, so 5000 clamps to 900. Setting 900 again changes
// nothing and fires nothing. -5 clamps to 0. Each event carries the new position in value2.
TEST_F(ControlFixture, ScrollBar_SetScrollPos_LimitedAndEventOnlyOnChange) {
  auto* bar = Add<UIScrollBar>({{"pos", "0,0,8,100"}});
  bar->SetRange(1000, 100);
  bar->SetScrollPos(5000);
  EXPECT_EQ(bar->Position(), 900);
  bar->SetScrollPos(900);
  bar->SetScrollPos(-5);
  EXPECT_EQ(bar->Position(), 0);
  ASSERT_EQ(EventNames(), (std::vector<std::string>{"scollposchanged", "scollposchanged"}));
  EXPECT_EQ(host_->Events()[0].value2, 900);
  EXPECT_EQ(host_->Events()[1].value2, 0);
}

class ScrollBarDrag : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    bar_ = Add<UIScrollBar>({{"pos", "100,0,8,200"}});
    // 200 * 200 / 400 gives a 100-pixel thumb, and the position runs 0..200.
    bar_->SetRange(400, 200);  // thumb 100 pixels
  }
  UIScrollBar* bar_ = nullptr;
};

TEST_F(ScrollBarDrag, DragThumb_MoveAndRelease_PositionFollowsThenEndTrack) {
  Down(bar_, 104, 30);  // 30 pixels into the thumb
  EXPECT_TRUE(bar_->Dragging());
  EXPECT_EQ(bar_->ThumbColour(), Look().scrollBar.thumbPressed);
  EXPECT_EQ(host_->GetCaptureId(), bar_->Serial());
  // The grab offset is kept: the thumb top is pointer y - 30. At y 500 the top is 470, which gives
  // 940, clamped to 200. At y 0 the top is -30, clamped to 0. The log ends with four position
  // events followed by one end-track event.
  Move(bar_, 104, 80);  // thumb top 50 -> position 50 * 400 / 200
  EXPECT_EQ(bar_->Position(), 100);
  Move(bar_, 104, 500);
  EXPECT_EQ(bar_->Position(), 200);
  Move(bar_, 104, 0);  // above the offset: 0
  EXPECT_EQ(bar_->Position(), 0);
  Up(bar_, 104, 0);
  EXPECT_FALSE(bar_->Dragging());
  EXPECT_EQ(host_->GetCaptureId(), 0);
  EXPECT_EQ(EventNames(),
            (std::vector<std::string>{"scollposchanged", "scollposchanged", "scollposchanged",
                                      "scollposchanged", "scollendtrack"}));
  EXPECT_EQ(host_->Events().back().value2, 0);
}

// A press on the track outside the thumb neither pages nor starts a drag.
TEST_F(ScrollBarDrag, ClickOnTrack_Down_NothingHappens) {
  bar_->SetPosQuiet(0);
  Down(bar_, 104, 150);  // below the thumb (0..99)
  Up(bar_, 104, 150);
  EXPECT_FALSE(bar_->Dragging());
  EXPECT_EQ(bar_->Position(), 0);
  EXPECT_TRUE(host_->Events().empty());
}

// Hover switches the thumb colour, and its alpha shows in the rendered pixel: 0xD2 when hovered,
// 0xB4 when not. Row 150 lies below the thumb (0..99).
TEST_F(ScrollBarDrag, PointerOverThumb_Render_HoverColour) {
  Move(bar_, 104, 10);
  EXPECT_EQ(bar_->ThumbColour(), Look().scrollBar.thumbHover);
  host_->RenderAll();
  // Premultiplied: alpha 0xD2 of 0x94A1AF.
  const uint32_t px = host_->PixelAt(104, 50);
  EXPECT_EQ(px >> 24, 0xD2u);
  bar_->SendMsg(uimsg::kMouseLeave, 0, 0);
  EXPECT_EQ(bar_->ThumbColour(), Look().scrollBar.thumb);
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(104, 50) >> 24, 0xB4u);
  EXPECT_EQ(host_->PixelAt(104, 150), 0u);  // the track is not painted
}

// Losing capture clears both the drag and the pressed state bit.
TEST_F(ScrollBarDrag, Dragging_CaptureLost_DragEnds) {
  Down(bar_, 104, 30);
  bar_->SendMsg(uimsg::kCaptureChanged, 0, 0);
  EXPECT_FALSE(bar_->Dragging());
  EXPECT_FALSE(bar_->State() & UIControl::kStatePressed);
}

// --- Scrolling list -----------------------------------------------------------------------

// Counts the wheel messages that reach it.
class WheelCounter : public UIControl {
 public:
  // Counts the wheel and then defers to the base, so normal handling goes on.
  bool HandleMessage(uint32_t msg, uintptr_t wp, intptr_t lp, intptr_t* result) override {
    if (msg == uimsg::kMouseWheel) ++wheels;
    return UIControl::HandleMessage(msg, wp, lp, result);
  }
  int wheels = 0;
};

class ScrollList : public ControlFixture {
 protected:
  // The 102-pixel default height leaves a 100-pixel viewport inside a one-pixel border, which the
  // expected rectangles rely on. Relayout sizes the content and the bar only after every item is
  // added.
  UIScrollVertView* MakeView(int itemCount, int itemHeight, int viewHeight = 102) {
    auto* view = Add<UIScrollVertView>({{"pos", "0,0,200," + std::to_string(viewHeight)}});
    for (int i = 0; i < itemCount; ++i) {
      auto* item = new UIControl();
      item->SetAttribute("height", std::to_string(itemHeight));
      item->SetAttribute("id", "item" + std::to_string(i));
      view->AddItem(item);
    }
    view->Relayout();
    return view;
  }
  // The wheel delta travels as a 16-bit two's-complement value in the high half of wparam, so -120
  // reads back as a downward turn. lparam carries the point 50,50.
  static void Wheel(UIControl* c, int delta) {
    c->SendMsg(uimsg::kMouseWheel, static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16,
               MakeLParam(50, 50));
  }
};

// 3 * 20 = 60 fits in 100, so the bar stays hidden. Range is the content height and page is the
// viewport height.
TEST_F(ScrollList, ShortItems_Relayout_BarHiddenContentAtOne) {
  auto* view = MakeView(3, 20);  // 60 of 100
  EXPECT_EQ(view->ContentHeight(), 60);
  EXPECT_FALSE(view->Bar()->IsVisibleSelf());
  EXPECT_EQ(view->Viewport()->Rect(), UIRect::FromXYWH(1, 1, 198, 100));
  EXPECT_EQ(view->Content()->Rect(), UIRect::FromXYWH(1, 1, 196, 60));
  EXPECT_EQ(view->Bar()->Range(), 60);
  EXPECT_EQ(view->Bar()->PageSize(), 100);
  // Items stacked in the content column, full width.
  EXPECT_EQ(view->Content()->Children()[2]->Rect(), UIRect::FromXYWH(0, 40, 196, 20));
}

// 10 * 30 = 300 overflows 100, so the bar shows at x = 200 - 8 - 3 = 189 over the full 102-pixel
// height.
TEST_F(ScrollList, LongItems_Relayout_BarShownAtRightEdge) {
  auto* view = MakeView(10, 30);  // 300 of 100
  EXPECT_TRUE(view->Bar()->IsVisibleSelf());
  EXPECT_EQ(view->Bar()->Range(), 300);
  EXPECT_EQ(view->Bar()->PageSize(), 100);
  EXPECT_EQ(view->Bar()->Rect(), UIRect::FromXYWH(200 - 8 - 3, 0, 8, 102));
  EXPECT_EQ(view->Content()->Rect(), UIRect::FromXYWH(1, 0, 197, 300));
}

// Three visible items of 30 give 90. The hidden item adds nothing.
TEST_F(ScrollList, HiddenItems_ContentHeight_LeftOut) {
  auto* view = MakeView(4, 30);
  view->Content()->Children()[1]->SetAttribute("visible", "false");
  EXPECT_EQ(view->ContentHeight(), 90);
}

// The content top follows the negative bar position. The position event also reaches the host.
TEST_F(ScrollList, BarPositionChanged_Event_MovesContent) {
  auto* view = MakeView(10, 30);
  view->Bar()->SetScrollPos(120);
  EXPECT_EQ(view->Content()->Rect(), UIRect::FromXYWH(1, -120, 197, 300));
  EXPECT_EQ(CountEvents("scollposchanged"), 1);  // the window hears it too
}

// Each -120 step scrolls 30 pixels. The maximum is 300 - 100 = 200, so twenty steps stop there,
// and one +120 step returns to 170.
TEST_F(ScrollList, Wheel_TurnDownAndUp_ScrollsByThirtyWithinRange) {
  auto* view = MakeView(10, 30);
  auto* item = view->Content()->Children()[0];
  Wheel(item, -120);  // reaches the view through the item's parents
  EXPECT_EQ(view->Bar()->Position(), 30);
  for (int i = 0; i < 20; ++i) Wheel(view, -120);
  EXPECT_EQ(view->Bar()->Position(), 200);
  Wheel(view, 120);
  EXPECT_EQ(view->Bar()->Position(), 170);
}

// --- Rows from a source ------------------------------------------------------------------

// Rows that show their index as their text; counts the controls it made.
class IndexRows : public UIRowSource {
 public:
  // Counts every row control made, so tests can check that only visible rows get one.
  UIControl* NewRow() override {
    ++made;
    return new UIControl();
  }
  // Writes the row index as text, so a shown row can be matched to its index.
  void FillRow(UIControl* row, int index) override { row->SetText(std::to_string(index)); }
  int made = 0;
};

struct SourceCase {
  const char* name;
  int rows;
  int rowHeight;
  int position;    // bar steps
  int barRange;    // expected
  int firstShown;  // the row at the top of the view
  int contentTop;  // the content's offset: the top row's hidden part
  bool scrolls;
};

class ScrollSource : public ControlFixture, public ::testing::WithParamInterface<SourceCase> {
 protected:
  UIScrollVertView* view_ = nullptr;
  IndexRows rows_;  // outlives the list, which the fixture's tear-down ends
};

// "ManyRowsMidRow": position 32 * 500 + 10 puts row 500 at the top with 10 pixels hidden, so the
// content top is -10. "PastCoordinateLimit": 1000000 * 32 pixels is too many, so the range equals
// the row count and position 700000 is row 700000 exactly.
TEST_P(ScrollSource, RowsAndPosition_Placed_ViewShowsTheRowsUnderTheBar) {
  const SourceCase& tc = GetParam();
  view_ = Add<UIScrollVertView>({{"pos", "0,0,200,102"}});
  view_->SetRowSource(&rows_, tc.rowHeight);
  view_->SetRowCount(tc.rows);
  view_->Bar()->SetScrollPos(tc.position);
  EXPECT_EQ(view_->Bar()->Range(), tc.barRange);
  EXPECT_EQ(view_->Bar()->IsVisibleSelf(), tc.scrolls);
  // Controls only for the view: a partial row at each end at most.
  EXPECT_LE(view_->Content()->Children().size(), static_cast<size_t>(100 / tc.rowHeight + 2));
  EXPECT_LE(rows_.made, 100 / tc.rowHeight + 2);
  EXPECT_EQ(view_->Content()->Rect().top, tc.contentTop);
  UIControl* top = view_->ShownRow(tc.firstShown);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Text(), std::to_string(tc.firstShown));
  EXPECT_EQ(top, view_->Content()->Children()[0]);
  // The row just above the first shown one has no control.
  EXPECT_EQ(view_->ShownRow(tc.firstShown - 1), nullptr);
  // The last row is reachable.
  view_->Bar()->SetScrollPos(view_->Bar()->MaxPosition());
  ASSERT_NE(view_->ShownRow(tc.rows - 1), nullptr);
  EXPECT_EQ(view_->ShownRow(tc.rows - 1)->Text(), std::to_string(tc.rows - 1));
  EXPECT_TRUE(view_->ShownRow(tc.rows - 1)->IsVisibleSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollSource,
    ::testing::Values(SourceCase{"FewRows", 3, 20, 0, 60, 0, 1, false},
                      SourceCase{"ManyRowsMidRow", 1000, 32, 32 * 500 + 10, 32000, 500, -10, true},
                      // Past the coordinate limit the bar counts rows, not pixels.
                      SourceCase{"PastCoordinateLimit", 1000000, 32, 700000, 1000000, 700000, 0,
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Keyboard ----------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::vector<int> keys;
  int selected;
  int barPosition;  // the least scrolling that shows the selected row whole
};

// 100 rows of 20 pixels in a 100-pixel viewport: 5 rows a page, Page Up/Down
// step 4 so that the row left stays in view.
class ListKeys : public ControlFixture, public ::testing::WithParamInterface<KeyCase> {
 protected:
  IndexRows rows_;
};

// Each key goes as kKeyDown with its code in wparam, and each must come back handled.
// "DownPastThePage": seven Downs from nothing select row 6, whose bottom 140 needs position 40.
// "EndThenPageUpTwice": row 91 has top 1820, so the view scrolls up just to there.
TEST_P(ListKeys, Keys_Pressed_SelectionMovesAndStaysInView) {
  const KeyCase& tc = GetParam();
  auto* view = Add<UIScrollVertView>({{"pos", "0,0,200,102"}, {"keys", "true"}});
  view->SetRowSource(&rows_, 20);
  view->SetRowCount(100);
  for (int key : tc.keys) {
    bool handled = false;
    view->SendMsg(uimsg::kKeyDown, static_cast<uintptr_t>(key), 0, &handled);
    EXPECT_TRUE(handled) << key;
  }
  EXPECT_EQ(view->SelectedIndex(), tc.selected);
  EXPECT_EQ(view->Bar()->Position(), tc.barPosition);
  UIControl* row = view->ShownRow(tc.selected);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Text(), std::to_string(tc.selected));
  UIRect shown, port;
  row->WindowRect(&shown);
  view->Viewport()->WindowRect(&port);
  EXPECT_GE(shown.top, port.top);
  EXPECT_LE(shown.bottom, port.bottom);
  // Only the row showing the selection is marked, and the focus mark is on it.
  for (UIControl* c : view->Content()->Children()) EXPECT_EQ(c->IsSelected(), c == row);
  UIRect own;
  view->WindowRect(&own);
  // The focus mark is the selected row's window rectangle moved into the view's own coordinates.
  EXPECT_EQ(view->FocusMarkRect(), shown.Offset(-own.left, -own.top));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListKeys,
    ::testing::Values(
        KeyCase{"DownFromNothing", {vk::kDown}, 0, 0}, KeyCase{"UpFromNothing", {vk::kUp}, 0, 0},
        KeyCase{"DownPastThePage",
                {vk::kDown, vk::kDown, vk::kDown, vk::kDown, vk::kDown, vk::kDown, vk::kDown},
                6,
                40},
        KeyCase{"UpAtTheTop", {vk::kDown, vk::kUp}, 0, 0},
        KeyCase{"PageDown", {vk::kDown, vk::kNext}, 4, 0},
        KeyCase{"PageDownTwice", {vk::kNext, vk::kNext}, 8, 80},
        KeyCase{"End", {vk::kEnd}, 99, 1900},
        KeyCase{"EndThenPageUp", {vk::kEnd, vk::kPrior}, 95, 1900},
        KeyCase{"EndThenPageUpTwice", {vk::kEnd, vk::kPrior, vk::kPrior}, 91, 1820},
        KeyCase{"EndThenDown", {vk::kEnd, vk::kDown}, 99, 1900},
        KeyCase{"EndThenHome", {vk::kEnd, vk::kHome}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollList, EnterOnSelectedRow_OpensOnlyWhereAsked) {
  struct Case {
    const char* attrs;
    bool opens;
  };
  // The empty attribute string stands for the default case, where no extra attribute is set.
  for (const Case& c : {Case{"", false}, Case{"enteropens", true}}) {
    SCOPED_TRACE(c.attrs);
    UIScrollVertView* view = MakeView(10, 20);
    view->SetAttribute("keys", "true");
    if (*c.attrs) view->SetAttribute(c.attrs, "true");
    // Starting at true proves that SendMsg writes false back.
    bool handled = true;
    view->SendMsg(uimsg::kKeyDown, vk::kReturn, 0, &handled);
    EXPECT_FALSE(handled) << "nothing selected: Enter is the dialog's";
    // End selects the last of the 10 items.
    view->SendMsg(uimsg::kKeyDown, vk::kEnd, 0);
    EXPECT_EQ(view->SelectedIndex(), 9);
    EXPECT_TRUE(view->Content()->Children()[9]->IsSelected());
    const int before = CountEvents("itemactivate");
    view->SendMsg(uimsg::kKeyDown, vk::kReturn, 0, &handled);
    EXPECT_EQ(handled, c.opens);
    EXPECT_EQ(CountEvents("itemactivate") - before, c.opens ? 1 : 0);
    // Removing the view keeps the second pass from finding the first pass's list on the host.
    view->RemoveSelf();
  }
}

// Without the keys attribute the list cannot take focus, leaves arrows unhandled and keeps
// SelectedIndex at -1, meaning no selection.
TEST_F(ScrollList, ListWithoutKeys_Arrows_LeftToOthers) {
  UIScrollVertView* view = MakeView(10, 20);
  EXPECT_FALSE(view->IsFocusable());
  bool handled = true;
  view->SendMsg(uimsg::kKeyDown, vk::kDown, 0, &handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(view->SelectedIndex(), -1);
}

// Changing the row count refills every row in view while keeping the position, so the "stale" text
// is replaced. A count of 0 removes every row control and hides the bar.
TEST_F(ScrollList, RowSource_WheelAndRecount_RowsFilledAnewPositionKept) {
  IndexRows rows;
  auto* view = Add<UIScrollVertView>({{"pos", "0,0,200,102"}});
  view->SetRowSource(&rows, 20);
  view->SetRowCount(100);
  Wheel(view, -120);
  EXPECT_EQ(view->Bar()->Position(), UIScrollVertView::kWheelStep);
  EXPECT_EQ(view->ShownRow(1)->Text(), "1");
  view->ScrollToIndex(90);
  ASSERT_NE(view->ShownRow(90), nullptr);
  const int kept = view->Bar()->Position();
  view->ShownRow(90)->SetText("stale");
  view->SetRowCount(99);  // one row gone: every row in view is filled anew
  EXPECT_EQ(view->Bar()->Position(), kept);
  EXPECT_EQ(view->ShownRow(90)->Text(), "90");
  view->SetRowCount(0);
  EXPECT_TRUE(view->Content()->Children().empty());
  EXPECT_FALSE(view->Bar()->IsVisibleSelf());
  // Detaches the local source before it is destroyed at the end of the test; the view lives on
  // until the fixture's tear-down.
  view->SetRowSource(nullptr, 0);
}

// One 30-pixel item fits in the viewport, so both wheel turns go on to the parent and the position
// stays 0.
TEST_F(ScrollList, NothingToScroll_Wheel_PassedOnToParent) {
  auto* parent = new WheelCounter();
  host_->AddChild(parent);
  auto* list = Add<UIScrollVertView>({{"pos", "0,0,200,102"}}, parent);
  auto* item = new UIControl();
  item->SetAttribute("height", "30");
  list->AddItem(item);
  list->Relayout();
  Wheel(list, 120);
  Wheel(list, -120);
  EXPECT_EQ(parent->wheels, 2);
  EXPECT_EQ(list->Bar()->Position(), 0);
}

// A child added directly, not through AddItem, is treated as a header. It moves to the front and
// spans the top row at height 20. The viewport starts at 21 with 100 - 21 = 79 pixels, so three
// 30-pixel items (90) now overflow.
TEST_F(ScrollList, Header_Relayout_PlacedAboveViewportAndSentToBack) {
  auto* view = Add<UIScrollVertView>({{"pos", "0,0,200,102"}});
  auto* header = Add<UIControl>({{"id", "header"}, {"pos", "0,0,50,20"}}, view);
  for (int i = 0; i < 3; ++i) {
    auto* item = new UIControl();
    item->SetAttribute("height", "30");
    view->AddItem(item);
  }
  view->Relayout();
  EXPECT_EQ(view->Children().front(), header);
  EXPECT_EQ(header->Rect(), UIRect::FromXYWH(1, 1, 198, 20));
  EXPECT_EQ(view->Viewport()->Rect(), UIRect::FromXYWH(1, 21, 198, 79));
  EXPECT_EQ(view->Bar()->PageSize(), 79);
  EXPECT_TRUE(view->Bar()->IsVisibleSelf());  // 90 > 79
  header->SetAttribute("visible", "false");
  view->Relayout();
  EXPECT_EQ(view->Viewport()->Rect(), UIRect::FromXYWH(1, 1, 198, 100));
  EXPECT_FALSE(view->Bar()->IsVisibleSelf());
}

// Five items give 150 against 100, so Relayout clamps position 200 to 50 and moves the content up
// to match.
TEST_F(ScrollList, ShrinkingContent_Relayout_PositionLimited) {
  auto* view = MakeView(10, 30);
  view->Bar()->SetScrollPos(200);
  while (view->Content()->Children().size() > 5) view->Content()->Children().back()->RemoveSelf();
  view->Relayout();  // 150 of 100: at most 50
  EXPECT_EQ(view->Bar()->Position(), 50);
  EXPECT_EQ(view->Content()->Rect().top, -50);
}

struct IndexCase {
  const char* name;
  int startPos;
  int index;
  int expectedPos;
};

class ScrollToIndex : public ScrollList, public ::testing::WithParamInterface<IndexCase> {};

// Items are 30 pixels in a 600-pixel content, giving a maximum of 500. An out-of-view item is
// centred with position = item top - 51, half the 102-pixel view. "below": 300 - 51 = 249.
// "first": -51 clamps to 0. "last": 570 - 51 = 519 clamps to 500. An item already in view, or an
// index past the count, leaves the position alone.
TEST_P(ScrollToIndex, Item_ScrollToIndex_CentresOnlyWhenOutOfView) {
  auto* view = MakeView(20, 30);  // 600 of 100, view height 102
  view->Bar()->SetScrollPos(GetParam().startPos);
  view->ScrollToIndex(GetParam().index);
  EXPECT_EQ(view->Bar()->Position(), GetParam().expectedPos);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollToIndex,
                         ::testing::Values(IndexCase{"visible_stays", 0, 2, 0},
                                           IndexCase{"below_centred", 0, 10, 300 - 51},
                                           IndexCase{"above_centred", 400, 3, 90 - 51},
                                           IndexCase{"first_clamped", 300, 0, 0},
                                           IndexCase{"last_clamped", 0, 19, 500},
                                           IndexCase{"out_of_range_ignored", 100, 25, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// hscrollwidth sets the bar width but is not kept as a stored attribute.
TEST_F(ControlFixture, HscrollWidth_Attribute_BarWidthNotStored) {
  auto* view = Add<UIScrollVertView>({{"hscrollwidth", "12"}});
  EXPECT_EQ(view->BarWidth(), 12);
  EXPECT_EQ(view->GetAttribute("hscrollwidth"), "");
}

TEST_F(ControlFixture, ScrollView_Create_PlainContainer) {
  auto* view = Add<UIScrollView>({{"pos", "0,0,10,10"}});
  view->UpdateScroll();
  EXPECT_STREQ(view->ClassName(), "UIScrollView");
  EXPECT_TRUE(view->Children().empty());
}

}  // namespace
}  // namespace vr::controls_test
