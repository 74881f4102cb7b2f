#include "app/theme/UIMainBgnd.h"

#include <algorithm>
#include <cmath>

#include "app/GlobalSetting.h"
#include "app/theme/PicturePrefetch.h"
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
  path_ = path;
  Decode();
  Invalidate(nullptr);
}

void UIMainBgnd::Decode() {
  if (path_.empty()) {
    whole_ = nullptr;
  } else if (auto prefetched = TakePrefetchedPicture(path_)) {
    whole_ = std::move(*prefetched);
  } else {
    whole_ = LoadPictureFile(path_);
  }
  part_.reset();
  partRect_ = UIRect{};
  pictureWidth_ = whole_ ? whole_->Width() : 0;
  pictureHeight_ = whole_ ? whole_->Height() : 0;
}

void UIMainBgnd::KeepPart(const UIRect& src) {
  CairoSurfacePtr part = MakeArgbSurface(src.Width(), src.Height());
  if (!part) return;  // out of memory: keep drawing from the whole picture
  cairo_t* cr = cairo_create(part.get());
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, whole_->Surface(), -src.left, -src.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  part_ = std::move(part);
  partRect_ = src;
  whole_.reset();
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
  if (!HasSkin() || Width() <= 0 || Height() <= 0) return;
  // On a high-density screen the control covers more device pixels than
  // layout pixels: the picture's centred part of the device size is taken,
  // so a large picture still shows one to one, at full resolution.
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(g.Cairo(), &dx, &dy);
  const double density = std::max(1.0, std::hypot(dx, dy));
  UIRect src = SourceRect(pictureWidth_, pictureHeight_, static_cast<int>(Width() * density + 0.5),
                          static_cast<int>(Height() * density + 0.5));
  const bool wholeNeeded = src.Width() == pictureWidth_ && src.Height() == pictureHeight_;
  const bool partHolds = part_ && src.left >= partRect_.left && src.top >= partRect_.top &&
                         src.right <= partRect_.right && src.bottom <= partRect_.bottom;
  if (!whole_ && !partHolds) Decode();  // grown past the part kept
  if (whole_ && !wholeNeeded) KeepPart(src);
  cairo_surface_t* picture = whole_ ? whole_->Surface() : part_.get();
  if (!picture) return;
  if (!whole_) src = src.Offset(-partRect_.left, -partRect_.top);
  cairo_t* cr = g.Cairo();
  // The image painter draws opaque; the picture goes into a group first and
  // the group is laid on with the opacity.
  cairo_save(cr);
  cairo_push_group(cr);
  DrawImagePart(cr, picture, src, UIRect{0, 0, Width(), Height()});
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, Opacity(GetGlobalSetting().backimgalpha));
  cairo_restore(cr);
}

}  // namespace vr
