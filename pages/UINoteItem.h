#pragma once
#include <memory>
#include <string>

#include "ui/controls/UIButton.h"

namespace vr {

class UIFont;

// One entry of a page's class list (notes, birthdays, the vault): a 140 x 36
// button with the class's name on the left and its count on the right, in
// the scheme's text colour; the selected entry keeps its pressed face.
class UINoteItem : public UIButton {
 public:
  static constexpr int kWidth = 140;
  static constexpr int kHeight = 36;
  static constexpr uint32_t kCountColor = 0xff00ffc6;

  UINoteItem();

  void SetCount(int count);
  const std::string& CountText() const { return count_; }
  void SetItemSelected(bool selected);
  // White names for the dark scheme (themeclr), grey ones for the light one.
  void SetWhiteText(bool white);
  uint32_t NameColor() const { return white_ ? 0xffffffff : 0xff60656f; }

  // --- UIButton ---
  const char* ClassName() const override { return "UINoteItem"; }
  void Paint(UIGraphics& g) override;

 protected:
  ~UINoteItem() override;

 private:
  std::string count_ = "0";
  bool white_ = true;
  std::unique_ptr<UIFont> font_;
};

// The birthday page's and the vault's entries: the same painting.
class UIBirthdayItem : public UINoteItem {
 public:
  const char* ClassName() const override { return "UIBirthdayItem"; }

 protected:
  ~UIBirthdayItem() override = default;
};

class UIPassItem : public UINoteItem {
 public:
  const char* ClassName() const override { return "UIPassItem"; }

 protected:
  ~UIPassItem() override = default;
};

}  // namespace vr
