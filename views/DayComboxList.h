#pragma once
#include "ui/controls/UIComboListWidget.h"

namespace vr {

class DayCombox;

// The drop-down of the year/month box: years on the left, the twelve months
// on the right (DayScrollView), 110 pixels wide and as high as twelve rows,
// centred under the box or above it where the work area ends first. Like
// every list pop-up it closes on Escape and when it loses the keyboard; it
// also holds the pointer while shown, so a click anywhere outside it closes
// it, whether or not a window manager moves the focus.
class DayComboxList : public UIComboListWidget {
 public:
  static constexpr const char* kBackground = "clr:clr=#fff6fafd|border=#ffb4c2ce|round=4";

  DayComboxList(WindowSystem& system, DayCombox* combo);

  // Where a drop-down of width x height goes for a box whose screen
  // rectangle is `combo`: centred below it, or above it when it would pass
  // the bottom of the work area (DropDownRect).
  static WinRect PlaceFor(const WinRect& combo, const WinRect& workArea, int width, int height);

  // --- UIComboListWidget ---
  const char* ClassName() const override { return "DayComboxList"; }
  UIScrollVertView* CreateListView() override;
  WinRect ComputeRect() override;
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;
  bool HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                           intptr_t* result) override;

 protected:
  ~DayComboxList() override = default;

 private:
  DayCombox* Combo() const;
  void HoldPointer();
};

}  // namespace vr
