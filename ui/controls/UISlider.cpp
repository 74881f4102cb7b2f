/*
 * Implements a horizontal slider over 0..100. SetAttribute loads the track, fill and thumb images
 * through the resource loader. Paint draws the track across the full width, the fill up to the
 * value, and the thumb frame that ThumbStateIndex picks. HandleMessage turns window coordinates
 * into local ones and hands the mouse to OnMove, OnLeftDown and OnLeftUp, which share dragging_,
 * dragX_ and dragValue_. A drag starts only on a press inside ThumbRect and holds the host's
 * capture until the button is released or the capture is lost.
 */
#include "ui/controls/UISlider.h"

#include <algorithm>

#include "ui/core/IUIContainer.h"
#include "ui/core/UIAttr.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRender.h"
#include "ui/render/UIRenderImg.h"
#include "ui/resources/UIResLoader.h"

namespace vr {

namespace {

// Gives null when there is no loader, when the loader yields no image, or when the image is not
// Ok, so callers need only one test.
SkinBitmap* LoadImage(const std::string& path) {
  UIResLoader* loader = GetResLoader();
  SkinBitmap* image = loader ? loader->GetImage(path) : nullptr;
  return image && image->Ok() ? image : nullptr;
}

// An image stretched to the given width at its own height, centred vertically.
void DrawBand(UIGraphics& g, SkinBitmap* image, int width, int controlHeight) {
  // The band is centred vertically: a 10-pixel image in a 24-pixel control is drawn at y = (24 -
  // 10) / 2 = 7. A zero width (fill at value 0) draws nothing.
  if (!image || width <= 0) return;
  const int h = image->Height();
  DrawImagePart(g.Cairo(), image->Surface(), UIRect{0, 0, image->Width(), h},
                UIRect::FromXYWH(0, (controlHeight - h) / 2, width, h));
}

}  // namespace

void UISlider::SetValue(int percent) {
  // Clamping comes before the comparison, so 150 while already at 100 is no change and causes no
  // repaint.
  const int next = std::clamp(percent, 0, 100);
  if (next == value_) return;
  value_ = next;
  Invalidate(nullptr);
}

// The thumb image holds four frames side by side, so one frame is a quarter of its width: an
// 80-pixel strip gives a 20-pixel thumb. Without an image, the default serves as both width and
// height.
int UISlider::ThumbWidth() const { return thumb_ ? thumb_->Width() / 4 : kDefaultThumbWidth; }
int UISlider::ThumbHeight() const { return thumb_ ? thumb_->Height() : kDefaultThumbWidth; }

UIRect UISlider::ThumbRect() const {
  const int tw = ThumbWidth();
  const int th = ThumbHeight();
  // The thumb is centred at value percent of the width, then its left edge is held within
  // 0..Width-tw. At Width 200 and tw 20, value 50 gives x = 90, and value 100 gives min(190, 180)
  // = 180. A control narrower than the thumb puts it at 0.
  const long long centre = static_cast<long long>(Width()) * value_ / 100;
  const long long x = std::max<long long>(0, std::min<long long>(centre - tw / 2, Width() - tw));
  return UIRect::FromXYWH(static_cast<int>(x), (Height() - th) / 2, tw, th);
}

int UISlider::ThumbStateIndex() const {
  // Disabled takes precedence over dragging, and dragging over hover.
  if (!IsEnabledSelf()) return 3;
  if (dragging_) return 2;
  return thumbHover_ ? 1 : 0;
}

bool UISlider::SetAttribute(const std::string& name, const std::string& value) {
  // A failed load sets the image to null, so that band or the thumb is simply not drawn.
  if (name == "thumb") {
    thumb_ = LoadImage(value);
    Invalidate(nullptr);
  } else if (name == "sliderbg") {
    track_ = LoadImage(value);
    Invalidate(nullptr);
  } else if (name == "sliderfg") {
    fill_ = LoadImage(value);
    Invalidate(nullptr);
  } else if (name == "value") {
    // A document may preset the value the application otherwise sets.
    SetValue(ParseAttrInt(value));
  }
  // Every name, handled here or not, also goes to the base control, and the base control's answer
  // is returned.
  return UIControl::SetAttribute(name, value);
}

void UISlider::Paint(UIGraphics& g) {
  UIControl::Paint(g);
  DrawBand(g, track_, Width(), Height());
  // The fill covers the value's share of the width: 30 on a 200-pixel slider gives 60 pixels. The
  // product is formed in long long to avoid overflow.
  DrawBand(g, fill_, static_cast<int>(static_cast<long long>(Width()) * value_ / 100), Height());
  // The track and fill are still drawn when there is no thumb image.
  if (!thumb_) return;
  const int tw = ThumbWidth();
  if (tw <= 0) return;
  // The source frame starts at the state index times the frame width: on an 80-pixel strip, the
  // hover frame starts at x = 20.
  DrawImagePart(g.Cairo(), thumb_->Surface(),
                UIRect::FromXYWH(ThumbStateIndex() * tw, 0, tw, thumb_->Height()), ThumbRect());
}

// --- Mouse ---------------------------------------------------------------------

UIPoint UISlider::ToLocal(intptr_t lparam) const {
  UIRect r;
  // The message carries window coordinates; subtracting the control's window origin gives local
  // ones.
  WindowRect(&r);
  return UIPoint{LParamLow(lparam) - r.left, LParamHigh(lparam) - r.top};
}

int UISlider::ValueAt(long long offsetX, int base) const {
  // A slider without width divides by 1 instead.
  const long long w = Width() > 0 ? Width() : 1;
  return static_cast<int>(std::clamp<long long>(offsetX * 100 / w + base, 0, 100));
}

void UISlider::SetThumbHover(bool hover) {
  if (hover == thumbHover_) return;
  thumbHover_ = hover;
  Invalidate(nullptr);
}

void UISlider::OnMove(UIPoint p) {
  // Hover follows the pointer on every move, during a drag as well.
  SetThumbHover(ThumbRect().Contains(p.x, p.y));
  if (!dragging_) return;
  // The value is measured from the press point and the value at the press, so grabbing the thumb
  // off-centre does not make it jump.
  value_ = ValueAt(static_cast<long long>(p.x) - dragX_, dragValue_);
  // Fires on every move during a drag, even when the value is unchanged.
  FireEvent("sliderposchanged", 0, 0);
  Invalidate(nullptr);
}

void UISlider::OnLeftDown(UIPoint p) {
  // A press on the thumb starts a drag without changing the value. A press elsewhere jumps
  // straight to that position (x 50 on 200 pixels gives 25) and takes no capture.
  if (ThumbRect().Contains(p.x, p.y)) {
    dragging_ = true;
    dragX_ = p.x;
    dragValue_ = value_;
    // Capture by serial keeps moves arriving while the pointer is outside the control.
    if (Host()) Host()->SetCaptureId(Serial());
    Invalidate(nullptr);
    return;
  }
  value_ = ValueAt(p.x, 0);
  FireEvent("sliderposchanged", 0, 0);
  Invalidate(nullptr);
}

void UISlider::OnLeftUp() {
  // Capture is released only when this control holds it. "sliderendtrack" follows only a thumb
  // drag, never a track click.
  if (Host() && Host()->GetCaptureId() == Serial()) Host()->ReleaseCaptureId();
  if (!dragging_) return;
  dragging_ = false;
  FireEvent("sliderendtrack", 0, 0);
  Invalidate(nullptr);
}

bool UISlider::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  switch (msg) {
    case uimsg::kMouseMove:
      OnMove(ToLocal(lparam));
      break;
    case uimsg::kLButtonDown:
      OnLeftDown(ToLocal(lparam));
      break;
    case uimsg::kLButtonUp:
      OnLeftUp();
      break;
    case uimsg::kCaptureChanged:
      // A lost capture ends the drag silently, without "sliderendtrack".
      if (dragging_) {
        dragging_ = false;
        Invalidate(nullptr);
      }
      break;
    case uimsg::kMouseLeave:
      SetThumbHover(false);
      break;
    default:
      break;
  }
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

}  // namespace vr
