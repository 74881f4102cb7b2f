#pragma once
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIComboBoxItem.h"
#include "ui/controls/UIComboListWidget.h"

namespace vr {

// A combo box in the weather's dark look: its drop-down list (UIWeathWidget)
// has a dark rounded background and white rows. Registered for layout
// documents; none of the program's uses it yet.
class WeatherCombox : public UIComboBox {
 public:
  // Row colours, in the order selected, hover, odd rows.
  static constexpr uint32_t kSelected = 0xff0d1721;
  static constexpr uint32_t kHover = 0xff182532;
  static constexpr uint32_t kOddRow = 0x3f182532;

  WeatherCombox() = default;
  const char* ClassName() const override { return "WeatherCombox"; }
  UIComboListWidget* CreatePopup() override;
  UIControl* CreateItem(int index) override;

 protected:
  ~WeatherCombox() override = default;
};

// The dark drop-down list of a WeatherCombox.
class UIWeathWidget : public UIComboListWidget {
 public:
  static constexpr const char* kBack = "clr:clr=#ff2e3c4b|border=#ff434e58|round=4";
  static constexpr const char* kText = "#ffffffff";

  UIWeathWidget(WindowSystem& system, UIComboBox* owner) : UIComboListWidget(system, owner) {}
  const char* ClassName() const override { return "UIWeathWidget"; }
  void OnCreated() override;

 protected:
  ~UIWeathWidget() override = default;
};

// A row of the dark list.
class WeatherComboItem : public UIComboBoxItem {
 public:
  WeatherComboItem(UIComboBox* owner, int index) : UIComboBoxItem(owner, index) {}
  uint32_t RowColour() const;
  void Paint(UIGraphics& g) override;

 protected:
  ~WeatherComboItem() override = default;
};

}  // namespace vr
