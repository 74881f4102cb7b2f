#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/CairoPtr.h"
#include "ui/controls/UICaption.h"

namespace vr {

class SkinBitmap;

// The main window's background: the skin picture of the current theme, drawn
// with the background-image opacity, under everything else. As a caption it
// also drags the window. The picture is held in memory, but only the part
// the control shows: a large skin is cropped to the control's size once it
// is known (a 1200 x 1000 skin would otherwise hold 4.8 MB for a window
// showing a third of it), and read again from its file when the control
// grows past the part kept. The file is not kept open.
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
  bool HasSkin() const { return whole_ != nullptr || part_ != nullptr; }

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
  // Decodes path_ again; keeps the whole picture until the size is known.
  void Decode();
  // Keeps only `src` (picture coordinates) of the whole picture.
  void KeepPart(const UIRect& src);

  std::string path_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  std::unique_ptr<SkinBitmap> whole_;  // the whole picture, or null
  CairoSurfacePtr part_;               // or only this part of it
  UIRect partRect_;                    // where the part sits in the picture
};

}  // namespace vr
