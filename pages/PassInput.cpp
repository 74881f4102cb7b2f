/*
 * Holds the typed lock-code digits and draws them as a row of six dots cut from one image strip,
 * choosing each dot's frame from how many digits are held. Append, RemoveLast and Clear each
 * repaint. The strip is picked from the white flag at every paint, so SetWhite only has to
 * invalidate.
 */
#include "pages/PassInput.h"

#include "records/VaultKey.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderImg.h"
#include "ui/resources/UIResLoader.h"

namespace vr {
namespace {

// Four equal frames side by side: 0 an empty place, 1 a typed digit.
constexpr int kFrames = 4;

}  // namespace

// The "hit" attribute is switched off for the display, so it is set not to take pointer hits
// itself.
PassInput::PassInput() { SetAttribute("hit", "false"); }

PassInput::~PassInput() {
  // The digits are a secret: they do not stay behind in freed memory.
  WipeSecret(digits_);
}

bool PassInput::Append(char digit) {
  if (digit < '0' || digit > '9' || Full()) return false;
  digits_.push_back(digit);
  Invalidate(nullptr);
  return true;
}

void PassInput::RemoveLast() {
  if (digits_.empty()) return;
  // The byte is zeroed before pop_back so the dropped digit does not stay in the string's buffer
  // past its end.
  digits_.back() = '\0';
  digits_.pop_back();
  Invalidate(nullptr);
}

void PassInput::Clear() {
  // Clear wipes through WipeSecret, as the destructor does, instead of a plain clear.
  WipeSecret(digits_);
  Invalidate(nullptr);
}

void PassInput::SetWhite(bool white) {
  if (white_ == white) return;
  white_ = white;
  Invalidate(nullptr);
}

void PassInput::Paint(UIGraphics& g) {
  UIControl::Paint(g);
  UIResLoader* loader = GetResLoader();
  SkinBitmap* strip = loader ? loader->GetImage(white_ ? "img\\white\\btn_checkbox3.png"
                                                       : "img\\black\\btn_checkbox3.png")
                             : nullptr;
  if (!strip || !strip->Surface()) return;
  // The strip holds kFrames equal frames across its width; a 120-pixel strip gives 30-pixel
  // frames, and its height is used as the dot's side.
  const int frame = strip->Width() / kFrames;
  const int side = strip->Height();
  // Centres the six places: with a width of 340, left = (340 - 6 * 30) / 2 = 80.
  const int left = (Width() - kMaxDigits * kDotPitch) / 2;
  const int top = (Height() - side) / 2;
  for (int i = 0; i < kMaxDigits; ++i) {
    // Places before digits_.size() take frame 1 and the rest frame 0; with two digits held, places
    // 0 and 1 are filled.
    const int look = i < static_cast<int>(digits_.size()) ? 1 : 0;
    DrawImagePart(g.Cairo(), strip->Surface(), UIRect{look * frame, 0, (look + 1) * frame, side},
                  UIRect{left + i * kDotPitch, top, left + i * kDotPitch + frame, top + side});
  }
}

}  // namespace vr
