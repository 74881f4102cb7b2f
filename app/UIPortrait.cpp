/*
 * Draws the account button of the top bar: a round avatar, or a drawn head-and-shoulders figure
 * when there is no picture, with the state's text after it. SetState sets the text and the
 * tooltip, then refits the width before repainting. Paint lets the button base draw the hover or
 * press background and the text, then draws the avatar over the left end.
 */
#include "app/UIPortrait.h"

#include <algorithm>
#include <numbers>

#include "app/GlobalSetting.h"
#include "app/theme/Theme.h"
#include "app/theme/ThemePicture.h"
#include "platform/CairoPtr.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/TextDraw.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderText.h"

namespace vr {
namespace {

constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kDark = 0xff60656f;

// Each byte of the packed ARGB value is divided by 255 to give cairo's 0..1 channels, so a byte of
// 0xff becomes 1.0.
void SetSource(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                        (argb & 0xff) / 255.0, (argb >> 24) / 255.0);
}

}  // namespace

UIPortrait::UIPortrait() {
  SetAttribute("font", kFontSpec);
  SetAttribute("vert", "1");
  SetAttribute("trim", "1");
  // The text starts after the avatar and the gap: 24 + 4 = 28 pixels from the left.
  SetAttribute("xstart", std::to_string(kAvatarSide + kGap));
  SetAttribute("cursor", "hand");
  SetAttribute("bkh", "clr:clr=#2a808080|round=6");
  SetAttribute("bkp", "clr:clr=#44808080|round=6");
  SetState(0, {});
}

UIPortrait::~UIPortrait() = default;

std::string UIPortrait::TextForState(int32_t state, const std::string& nickname) {
  if (state == 0 || state == 4) return "登录";
  if (state == 3) return nickname.empty() ? "WeChat" : nickname;
  return "登录中";
}

void UIPortrait::SetState(int32_t state, const std::string& nickname) {
  loggedIn_ = IsLoggedInState(state);
  const std::string text = TextForState(state, nickname);
  SetText(text);
  SetAttribute("tips", text);  // the whole name when it is cut short
  FitWidth();
  Invalidate(nullptr);
}

void UIPortrait::SetAvatarFile(const std::string& path) {
  avatar_ = path.empty() ? nullptr : LoadPictureFile(path);
  Invalidate(nullptr);
}

void UIPortrait::FitWidth() {
  // Measured on a scratch surface: the width is needed before any paint.
  CairoSurfacePtr scratch = MakeArgbSurface(1, 1);
  int textWidth = 0;
  // Without a scratch surface the text counts as 0 wide, and the control becomes 24 + 4 + 2 = 30
  // pixels.
  if (scratch) {
    CairoPtr cr(cairo_create(scratch.get()));
    textWidth = MeasureTextWidth(cr.get(), font_.Resolve(Host()), Text());
  }
  // A 50-pixel text gives 24 + 4 + 52 = 80; a 200-pixel one is capped at 96, giving 24 + 4 + 96 =
  // 124.
  const int width = kAvatarSide + kGap + std::min(textWidth + 2, kMaxTextWidth);
  SetPos(Rect().left, Rect().top, width, std::max(Height(), kAvatarSide));
}

void UIPortrait::PaintAvatar(UIGraphics& g, uint32_t argb) {
  cairo_t* cr = g.Cairo();
  const double top = (Height() - kAvatarSide) / 2.0;
  const double r = kAvatarSide / 2.0;
  g.Save();
  cairo_new_path(cr);
  cairo_arc(cr, r, top + r, r - 1, 0, 2 * std::numbers::pi);
  if (avatar_ && avatar_->Ok()) {
    cairo_clip(cr);
    // The shorter side fills the circle and the picture is centred. A 48 by 32 picture scales by
    // 24/32 = 0.75 to 36 by 24 and shifts 12 − 18 = −6 pixels left. max(1, …) keeps a zero side
    // from dividing by zero.
    const double scale = kAvatarSide / static_cast<double>(std::max(
                                           1, std::min(avatar_->Width(), avatar_->Height())));
    cairo_translate(cr, r - avatar_->Width() * scale / 2, top + r - avatar_->Height() * scale / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, avatar_->Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
  } else {
    // No picture: a head and shoulders in the text colour, in a ring.
    SetSource(cr, argb);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The stroke used up the ring's path, so the head and the shoulders each start a fresh path
    // and are filled on their own.
    cairo_arc(cr, r, top + r - 3, 4, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_arc(cr, r, top + r + 10, 8, std::numbers::pi * 1.12, std::numbers::pi * 1.88);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  g.Restore();
}

void UIPortrait::Paint(UIGraphics& g) {
  const bool white = GetGlobalSetting().themeclr;
  // colouredFor_ starts at −1, so the first paint always sets the text colour; after that only a
  // change of themeclr does.
  if (colouredFor_ != (white ? 1 : 0)) {
    TextRender()->SetProp("clr", white ? kThemeTextWhite : kThemeTextDark);
    colouredFor_ = white ? 1 : 0;
  }
  UIButton::Paint(g);
  PaintAvatar(g, white ? kWhite : kDark);
}

}  // namespace vr
