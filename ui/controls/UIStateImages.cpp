/*
 * Keeps one renderer per look index, owning one reference on each. Replace is the only place a
 * held reference is dropped; Clear and the destructor go through it. LoadStrip builds four image
 * renderers, each showing one frame of the same image.
 */
#include "ui/controls/UIStateImages.h"

#include "ui/render/SkinBitmap.h"
#include "ui/render/UIRenderImg.h"
#include "ui/resources/UIResLoader.h"

namespace vr {

UIStateImages::~UIStateImages() { Clear(); }

void UIStateImages::Clear() {
  for (int i = 0; i < kCount; ++i) Replace(i, nullptr);
}

void UIStateImages::Replace(int index, UIRender* render) {
  // An index out of range still releases the renderer it was given, because Replace always takes
  // over the caller's reference.
  if (index < 0 || index >= kCount) {
    if (render) render->Release();
    return;
  }
  if (renders_[index]) renders_[index]->Release();
  renders_[index] = render;
}

SkinBitmap* UIStateImages::LoadStrip(const std::string& path, bool stacked) {
  UIResLoader* loader = GetResLoader();
  SkinBitmap* image = loader ? loader->GetImage(path) : nullptr;
  // Clearing before the image is tested means a failed load leaves all four looks empty.
  Clear();
  if (!image || !image->Ok()) return nullptr;
  // Integer division drops leftover pixels: a 122x30 strip side by side gives frames of 30x30, and
  // a stacked 30x120 image gives four 30x30 bands.
  const int w = stacked ? image->Width() : image->Width() / kCount;
  const int h = stacked ? image->Height() / kCount : image->Height();
  // An empty source rectangle would mean the whole image; too small an
  // image has no frames at all.
  if (w <= 0 || h <= 0) return image;
  for (int i = 0; i < kCount; ++i) {
    auto* frame = new UIRenderImg();
    frame->SetImage(image);
    frame->SetType(0);
    frame->SetSrcRect(stacked ? UIRect::FromXYWH(0, i * h, w, h)
                              : UIRect::FromXYWH(i * w, 0, w, h));
    Replace(i, frame);
  }
  return image;
}

UIRender* UIStateImages::At(int index) const {
  return index >= 0 && index < kCount ? renders_[index] : nullptr;
}

UIRender* UIStateImages::Get(int index) const {
  UIRender* r = At(index);
  // An empty or out-of-range look falls back to look 0, which itself may be null.
  return r ? r : renders_[0];
}

}  // namespace vr
