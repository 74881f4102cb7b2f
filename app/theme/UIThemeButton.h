#pragma once
#include <string>

#include "app/theme/ThemePicture.h"
#include "ui/controls/UIButton.h"

namespace vr {

// One background theme in the settings dialog: its thumbnail stretched over
// the button, the selection mark centred on top while the theme is the chosen
// one, and a child `iddeltheme` (the user's picture's delete button) shown
// only while the pointer is over the button or that child.
class UIThemeButton : public UIButton {
 public:
  static constexpr const char* kSelectMark = "img\\btn\\select.png";
  static constexpr const char* kDeleteId = "iddeltheme";
  // Thumbnails are kept at this size (pixels) whatever the file's size.
  static constexpr int kThumbnailSide = 50;

  UIThemeButton();

  // --- Thumbnail and selection ---
  // Reads, decodes and scales the picture file; "" or a file that gives no
  // picture leaves the button without a thumbnail.
  void SetThumbnailFile(const std::string& path);
  bool HasThumbnail() const { return thumbnail_ != nullptr; }
  cairo_surface_t* Thumbnail() const { return thumbnail_.get(); }
  void SetThemeSelected(bool selected);

  // --- UIControl ---
  const char* ClassName() const override { return "UIThemeButton"; }
  void Paint(UIGraphics& g) override;
  void OnStateChanged(uint32_t oldState, uint32_t newState) override;

 protected:
  ~UIThemeButton() override = default;

 private:
  CairoSurfacePtr thumbnail_;
};

}  // namespace vr
