#include "app/theme/UIThemeButton.h"

#include "ui/render/SkinBitmap.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderImg.h"
#include "ui/resources/UIResLoader.h"

namespace vr {

UIThemeButton::UIThemeButton() {
  // The delete button sits on top of this one: moving onto it must not count
  // as leaving.
  SetFlagB(kFlagTrack, true);
}

void UIThemeButton::SetThumbnailFile(const std::string& path) {
  thumbnail_ = LoadScaledPicture(path, kThumbnailSide, kThumbnailSide);
  Invalidate(nullptr);
}

void UIThemeButton::SetThemeSelected(bool selected) {
  if (IsSelected() == selected) return;
  SetFlagA(kFlagSelect, selected);
  Invalidate(nullptr);
}

void UIThemeButton::OnStateChanged(uint32_t oldState, uint32_t newState) {
  UIButton::OnStateChanged(oldState, newState);
  if (((oldState ^ newState) & kStateHover) == 0) return;
  const bool hovered = (newState & kStateHover) != 0;
  for (UIControl* child : Children()) {
    if (child->Id() == kDeleteId) child->SetVisible(hovered, true);
  }
}

void UIThemeButton::Paint(UIGraphics& g) {
  // The back only; the thumbnail and the faces below replace the button's.
  UIControl::Paint(g);  // NOLINT(bugprone-parent-virtual-call)
  if (thumbnail_) {
    DrawImagePart(g.Cairo(), thumbnail_.get(), UIRect{0, 0, kThumbnailSide, kThumbnailSide},
                  UIRect{0, 0, Width(), Height()});
  }
  // A hover or selection face from the document (bkh, bkp) lies over the
  // thumbnail, under the mark.
  DrawStateRender(GetStateImage(StateIndex()), g);
  if (IsSelected()) {
    UIResLoader* loader = GetResLoader();
    SkinBitmap* mark = loader ? loader->GetImage(kSelectMark) : nullptr;
    if (mark && mark->Ok()) {
      const int w = mark->Width(), h = mark->Height();
      DrawImagePart(g.Cairo(), mark->Surface(), UIRect{0, 0, w, h},
                    UIRect::FromXYWH((Width() - w) / 2, (Height() - h) / 2, w, h));
    }
  }
  PaintText(g);
}

}  // namespace vr
