/*
 * The drop-down of the year/month box. It creates the list view, places itself centred under the
 * box, and turns clicks into calls on the owning DayCombox. A year item passes its index, and a
 * button whose id starts with kMonthPrefix passes the month parsed from the rest of the id. The
 * list hides itself before calling the combo. While shown it holds the pointer capture, so a press
 * outside its own area closes it.
 */
#include "views/DayComboxList.h"

#include <cstdlib>
#include <string>

#include "ui/controls/UIComboBoxItem.h"
#include "ui/core/UIMessages.h"
#include "ui/host/WindowPlacement.h"
#include "views/DayCombox.h"
#include "views/DayScrollView.h"

namespace vr {
namespace {

constexpr const char* kMonthPrefix = "btnmount_";

bool IsButtonDown(uint32_t msg) {
  return msg == uimsg::kLButtonDown || msg == uimsg::kRButtonDown || msg == uimsg::kMButtonDown ||
         msg == uimsg::kLButtonDblClk || msg == uimsg::kRButtonDblClk;
}

}  // namespace

DayComboxList::DayComboxList(WindowSystem& system, DayCombox* combo)
    : UIComboListWidget(system, combo) {}

// The owner is the combo given to the constructor, which accepts only a DayCombox, so the downcast
// holds.
DayCombox* DayComboxList::Combo() const { return static_cast<DayCombox*>(Owner()); }

UIScrollVertView* DayComboxList::CreateListView() { return new DayScrollView(Combo()); }

void DayComboxList::OnCreated() {
  UIComboListWidget::OnCreated();
  // The list's frame is drawn as a colour, not the combo's picture.
  if (UIControl* background = GetRelative(kFirstChild))
    background->SetAttribute("back", kBackground);
}

WinRect DayComboxList::PlaceFor(const WinRect& combo, const WinRect& workArea, int width,
                                int height) {
  // The left edge is the box's centre minus half the width. A box at x = 200 that is 80 wide, with
  // a 110-wide list, gives 200 + 40 - 55 = 185.
  return DropDownRect(combo, combo.left + combo.Width() / 2 - width / 2, width, height, workArea);
}

WinRect DayComboxList::ComputeRect() {
  DayCombox* combo = Combo();
  // When the combo is gone, the rectangle is empty.
  if (!combo) return {};
  UIPoint origin;
  combo->ScreenOrigin(&origin);
  const WinRect box = WinRect::FromXYWH(origin.x, origin.y, combo->Width(), combo->Height());
  const int w = combo->GetDropWidth(), h = combo->GetDropHeight();
  // The work area is looked up for the rectangle the list would cover just below the box, so the
  // screen under the drop-down sets the limit.
  return PlaceFor(box, WorkAreaFor(WinRect::FromXYWH(box.left, box.bottom, w, h)), w, h);
}

int DayComboxList::OnNotify(const UIEvent& event) {
  if (event.name != "click" || !event.sender) return UIComboListWidget::OnNotify(event);
  DayCombox* combo = Combo();
  if (std::string(event.sender->ClassName()) == "UIComboBoxItem") {
    // The item index equals the year minus kFirstYear, which OnYearPicked relies on.
    const int index = static_cast<UIComboBoxItem*>(event.sender)->Index();
    HidePopup();
    if (combo) combo->OnYearPicked(index);
    return 1;
  }
  if (event.id.rfind(kMonthPrefix, 0) == 0) {
    // "btnmount_3" gives 3. A non-numeric rest gives 0, which OnMonthPicked rejects.
    const int month = std::atoi(event.id.c_str() + std::char_traits<char>::length(kMonthPrefix));
    HidePopup();
    if (combo) combo->OnMonthPicked(month);
    return 1;
  }
  return UIComboListWidget::OnNotify(event);
}

void DayComboxList::HoldPointer() {
  // The capture is taken only while the window is visible and does not hold it already.
  if (Native() && Native()->IsVisible() && !Native()->HasCapture()) Native()->SetCapture();
}

bool DayComboxList::HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                        intptr_t* result) {
  if (IsButtonDown(msg) && Native()) {
    // While the list holds the pointer, presses anywhere come here; one
    // outside the list closes it and goes no further.
    const WinRect b = Native()->Bounds();
    // The point is tested against a rectangle at 0,0 with the window's size, so it is read in the
    // list's own coordinates.
    const WinPoint at{LParamLow(lparam), LParamHigh(lparam)};
    if (!WinRect::FromXYWH(0, 0, b.Width(), b.Height()).Contains(at)) {
      HidePopup();
      *result = 0;
      // Returning handled with result 0 keeps the base handler from seeing the outside press.
      return true;
    }
  }
  // This keeps the list alive through the base handler and HoldPointer, even if handling the
  // message drops every other reference to it.
  UIRefHold<DayComboxList> self(this);
  const bool handled = UIComboListWidget::HandleWindowMessage(msg, wparam, lparam, result);
  // Taken once the window is on the screen (a grab needs a viewable
  // window) and again after a control inside released it with its button.
  if ((msg == uimsg::kShowWindow && wparam) || msg == uimsg::kLButtonUp) HoldPointer();
  return handled;
}

}  // namespace vr
