#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/controls/UICaption.h"

namespace vr {

class SkinBitmap;

// The main window's background: the skin picture of the current theme, drawn
// with the background-image opacity, under everything else. As a caption it
// also drags the window. The picture is held in memory; the file is read
// once per reload and not kept open.
class UIMainBgnd : public UICaption {
 public:
  UIMainBgnd();

  // --- Skin ---
  // Loads the skin of the current theme (GetGlobalSetting().theme): the
  // shipped skin beside the program or the user's picture in the settings'
  // data folder. No picture (nothing drawn) when the theme names none or the
  // file is missing, does not decode or is larger than 8192 pixels on a side.
  // Repaints either way.
  void ReloadSkin();
  // The same for an explicit picture file ("" clears).
  void LoadSkinFile(const std::string& path);
  bool HasSkin() const { return skin_ != nullptr; }
  const SkinBitmap* Skin() const { return skin_.get(); }

  // --- The painting arithmetic ---
  // The part of a picture drawn over the whole control: a centred part of
  // the control's size (no scaling) when the picture is wider and taller than
  // the control, otherwise the whole picture, stretched.
  static UIRect SourceRect(int pictureWidth, int pictureHeight, int controlWidth,
                           int controlHeight);
  // backimgalpha percent as an opacity factor, kept within 0.01..1.
  static double Opacity(int32_t backimgalphaPercent);

  // --- UIControl ---
  const char* ClassName() const override { return "UIMainBgnd"; }
  void Paint(UIGraphics& g) override;

 protected:
  ~UIMainBgnd() override;

 private:
  std::unique_ptr<SkinBitmap> skin_;
};

}  // namespace vr
