/*
 * Runs the tooltip host window. MeasureTip sizes the text on a throwaway 1x1 Cairo surface;
 * ShowTip pads that size, creates the native tooltip window and its one label on the first call
 * only, and on every call restyles, resizes and places them. HideTip only hides the native window,
 * so IsShown and the next ShowTip see the same window again.
 */
#include "ui/host/ToolTipWnd.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/CairoPtr.h"
#include "platform/NativeWindow.h"
#include "ui/controls/UILabel.h"
#include "ui/core/UIMessages.h"
#include "ui/host/WindowPlacement.h"
#include "ui/render/FontSpec.h"
#include "ui/render/FrameworkLook.h"
#include "ui/render/TextEngine.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIFont.h"

namespace vr {
namespace {

constexpr const char* kFont = "13";
constexpr int kPadX = 6;
constexpr int kPadY = 4;
constexpr int kMaxWidth = 400;

UISize MeasureTip(const std::string& text) {
  std::unique_ptr<UIFont> font = UIFont::Create(FontSpec::Parse(kFont));
  // Without a font, and when no layout is made, the size falls back to 100 x 16.
  if (!font) return UISize{100, 16};
  // The surface only provides a context to measure on, so one pixel is enough.
  CairoSurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  CairoPtr cr(cairo_create(scratch.get()));
  UISize size{100, 16};
  if (PangoLayoutPtr layout = TextEngine::Instance().NewLayout(cr.get(), *font, text))
    pango_layout_get_pixel_size(layout.get(), &size.cx, &size.cy);
  return size;
}

}  // namespace

ToolTipWnd::ToolTipWnd(WindowSystem& system) : UIHostWnd(system, "") { SetCaptionDrag(false); }

bool ToolTipWnd::IsShown() const { return Native() && Native()->IsVisible(); }

void ToolTipWnd::ShowTip(UIWindowImp* owner, const std::string& text, WinPoint at, bool dark) {
  const UISize textSize = MeasureTip(text);
  // Width is capped before padding: text 520 wide gives 400 + 12 = 412; text 16 high gives 16 + 8
  // = 24.
  const int w = std::min(textSize.cx, kMaxWidth) + 2 * kPadX;
  const int h = textSize.cy + 2 * kPadY;
  // Made once; later calls reuse the window and label, so these bounds count only for the first
  // show.
  if (!Native()) {
    WindowParams params;
    params.bounds = WinRect::FromXYWH(at.x, at.y, w, h);
    params.kind = WindowKind::kTooltip;
    params.owner = owner && owner->Native() ? owner->Native()->Id() : 0;
    params.skipTaskbar = true;
    params.skipPager = true;
    params.acceptsFocus = false;
    if (!CreateNative(params)) return;
    SetOwner(owner);
    label_ = new UILabel();
    AddChild(label_);
    label_->SetAttribute("font", kFont);
    label_->SetAttribute("vert", "1");
    // With hit off, the label doesn't take the pointer.
    label_->SetAttribute("hit", "false");
  }
  text_ = text;
  const FrameworkLook::ToolTip& look = Look().toolTip;
  const uint32_t back = dark ? look.darkBackground : look.background;
  const uint32_t border = dark ? look.darkBorder : look.border;
  // The background attribute reads "clr:clr=<back>|border=<border>", in the dark or light pair.
  SetAttribute("back", "clr:clr=" + FormatColor(back) + "|border=" + FormatColor(border));
  label_->SetAttribute("clr", FormatColor(dark ? look.darkText : look.text));
  label_->SetText(text);
  // Inside the work area, below the pointer unless that runs off the screen.
  const WinRect area = WorkAreaFor(WinRect::FromXYWH(at.x, at.y, 1, 1));
  // KeepInside moves the w x h rectangle into the work area of the screen holding `at`.
  const WinRect placed = KeepInside(WinRect::FromXYWH(at.x, at.y, w, h), area);
  Native()->SetBounds(placed);
  // Passes the new w x h on to the host as a size message, then lays out the root and the label
  // inside the padding to match.
  SendWindowMessage(uimsg::kSize, 0, MakeLParam(w, h));
  SetPos(0, 0, w, h);
  label_->SetPos(kPadX, kPadY, w - 2 * kPadX, h - 2 * kPadY);
  ShowHost(false);
  Invalidate(nullptr);
}

void ToolTipWnd::HideTip() {
  // Only hides; the window and label stay for the next ShowTip.
  if (IsShown()) Native()->Hide();
}

}  // namespace vr
