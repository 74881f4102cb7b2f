#include "app/theme/UIMainBgnd.h"

#include <algorithm>

#include "app/GlobalSetting.h"
#include "app/theme/Theme.h"
#include "app/theme/ThemePicture.h"
#include "platform/Paths.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderImg.h"

namespace vr {

UIMainBgnd::UIMainBgnd() = default;
UIMainBgnd::~UIMainBgnd() = default;

void UIMainBgnd::ReloadSkin() {
  const GlobalSetting& setting = GetGlobalSetting();
  LoadSkinFile(SkinPath(setting.theme, ProgramFolder(), setting.Folder()));
}

void UIMainBgnd::LoadSkinFile(const std::string& path) {
  skin_ = path.empty() ? nullptr : LoadPictureFile(path);
  Invalidate(nullptr);
}

UIRect UIMainBgnd::SourceRect(int pictureWidth, int pictureHeight, int controlWidth,
                              int controlHeight) {
  if (pictureWidth > controlWidth && pictureHeight > controlHeight && controlWidth > 0 &&
      controlHeight > 0) {
    return UIRect::FromXYWH((pictureWidth - controlWidth) / 2, (pictureHeight - controlHeight) / 2,
                            controlWidth, controlHeight);
  }
  return UIRect{0, 0, pictureWidth, pictureHeight};
}

double UIMainBgnd::Opacity(int32_t backimgalphaPercent) {
  return std::clamp(backimgalphaPercent / 100.0, 0.01, 1.0);
}

void UIMainBgnd::Paint(UIGraphics& g) {
  UICaption::Paint(g);
  if (!skin_) return;
  const UIRect src = SourceRect(skin_->Width(), skin_->Height(), Width(), Height());
  cairo_t* cr = g.Cairo();
  // The image painter draws opaque; the picture goes into a group first and
  // the group is laid on with the opacity.
  cairo_save(cr);
  cairo_push_group(cr);
  DrawImagePart(cr, skin_->Surface(), src, UIRect{0, 0, Width(), Height()});
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, Opacity(GetGlobalSetting().backimgalpha));
  cairo_restore(cr);
}

}  // namespace vr
