/*
 * Implements a copy-on-click label. A click copies Text to the clipboard, sets copied_ and starts
 * a timer whose message clears it again; ShownText then picks the copied notice, a star mask or
 * the text. Paint draws ShownText itself in the normal or the hover font. HitTest uses TextWidth,
 * a cached measurement of ShownText, so only a pointer over the text plus a little slack hits the
 * label.
 */
#include "pages/UILabelCpy.h"

#include "base/Utf8.h"
#include "platform/CairoPtr.h"
#include "platform/Clipboard.h"
#include "ui/core/UIMessages.h"
#include "ui/render/FontSpec.h"
#include "ui/render/TextDraw.h"
#include "ui/render/UIFont.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderText.h"

namespace vr {
namespace {

constexpr const char* kFont = "16";
constexpr const char* kHoverFont = "16U";

}  // namespace

UILabelCpy::UILabelCpy()
    : font_(UIFont::Create(FontSpec::Parse(kFont))),
      hoverFont_(UIFont::Create(FontSpec::Parse(kHoverFont))) {
  SetAttribute("cursor", "hand");
  SetAttribute("font", kFont);
  SetAttribute("font1", kHoverFont);
  SetAttribute("vert", "1");
  // The copy is the click; the keyboard stays where it was.
  SetFlagB(kFlagFocusable, false);
}

UILabelCpy::~UILabelCpy() = default;

bool UILabelCpy::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "pass") {
    // Only "true" and "1" mask, and any other value unmasks; the attribute also goes on to the
    // button.
    masked_ = value == "true" || value == "1";
    Invalidate(nullptr);
  }
  return UIButton::SetAttribute(name, value);
}

std::string UILabelCpy::ShownText() const {
  if (copied_) return kCopiedText;
  // One star per code point rather than per byte, so a multi-byte character counts once.
  if (masked_ && !Hovered()) return std::string(CountCodePoints(Text()), '*');
  return Text();
}

int UILabelCpy::TextWidth() const {
  const std::string shown = ShownText();
  // The cache holds one text, so a new measurement happens only when ShownText changes, for
  // example when a masked label is hovered or while the notice shows.
  if (shown == measured_) return measuredWidth_;
  const UIFont& font = font_ ? *font_ : DefaultFont();
  // A 1 x 1 scratch surface gives a cairo context for measuring outside of any paint.
  CairoSurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  CairoPtr cr(cairo_create(scratch.get()));
  measured_ = shown;
  measuredWidth_ = shown.empty() ? 0 : MeasureTextWidth(cr.get(), font, shown);
  return measuredWidth_;
}

UIControl* UILabelCpy::HitTest(int x, int y) {
  UIControl* hit = UIButton::HitTest(x, y);
  if (hit != this) return hit;
  // Points right of the text plus kHitSlack return null: with text 40 pixels wide, offsets 0..44
  // hit and 45 onward do not.
  return x - Rect().left < TextWidth() + kHitSlack ? hit : nullptr;
}

void UILabelCpy::OnClick() {
  // Empty text copies nothing, shows no notice and skips the button's click.
  if (Text().empty()) return;
  // The clipboard's own failures go unreported, as with any copy.
  // A password is marked so that clipboard managers keep no history of it.
  (void)(masked_ ? ProcessClipboard().SetSecretText(Text()) : ProcessClipboard().SetText(Text()));
  copied_ = true;
  // Killing the timer before setting it restarts the 700 ms when the label is clicked again while
  // the notice shows.
  KillControlTimer(kCopiedTimer);
  SetControlTimer(kCopiedTimer, kCopiedMs);
  Invalidate(nullptr);
  UIButton::OnClick();
}

bool UILabelCpy::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  // Only this timer's message is taken here; it kills the timer, so the notice clears once per
  // click.
  if (msg == uimsg::kTimer && wparam == kCopiedTimer) {
    KillControlTimer(kCopiedTimer);
    copied_ = false;
    Invalidate(nullptr);
    SetHandled(true);
    return true;
  }
  return UIButton::HandleMessage(msg, wparam, lparam, result);
}

void UILabelCpy::Paint(UIGraphics& g) {
  UIControl::Paint(g);  // NOLINT(bugprone-parent-virtual-call): the text is drawn here
  // The hover font is used only for drawing; TextWidth, and so hit testing, always measures in the
  // normal font.
  const UIFont* font = Hovered() ? hoverFont_.get() : font_.get();
  // Without a text render, the fixed fallback colour is used.
  const uint32_t colour = TextRender() ? TextRender()->Colour(UIRender::kNormal) : 0xffffffffu;
  TextFormat format;
  format.vert = 1;
  DrawTextInRect(g.Cairo(), font ? *font : DefaultFont(), ShownText(), colour,
                 UIRect{0, 0, Width(), Height()}, format);
}

}  // namespace vr
