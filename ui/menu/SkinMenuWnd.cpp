/*
 * Lays out, hit-tests and paints one open level of a skinned pop-up menu, and hands every input
 * event except expose and shown to the MenuTracker. Create runs Layout first, which fills items_
 * and labels_ in step with the menu's items and fixes width_ and height_. ItemAt, ItemScreenRect,
 * SetHighlight and Paint all rely on those client rectangles and on the native window existing.
 * Paint redraws the whole back buffer on each call, and SetHighlight calls it only when the
 * highlight actually changes.
 */
#include "ui/menu/SkinMenuWnd.h"

#include <algorithm>

#include "base/Utf8.h"
#include "platform/CairoPtr.h"
#include "ui/core/TextScript.h"
#include "ui/core/UIControl.h"
#include "ui/menu/MenuTracker.h"
#include "ui/render/FontCache.h"
#include "ui/render/FrameworkLook.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/TextDraw.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRender.h"
#include "ui/render/UIRenderImg.h"
#include "ui/resources/StyleParser.h"
#include "ui/resources/UIResLoader.h"

namespace vr {
namespace {

constexpr const char* kFontSpec = "13";
constexpr const char* kBackground = "img:file=img\\menu\\bg.png|type=3";
constexpr const char* kCheckImage = "img\\menu\\check.png";

// A detached control of the menu's size, so style renderers can draw over it.
class Canvas final : public UIControl {
 public:
  // Placed at the origin with the menu's full size, so the background renderer covers the whole
  // client area.
  Canvas(int w, int h) { SetPosDirect(0, 0, w, h); }

 private:
  ~Canvas() override = default;
};

}  // namespace

SkinMenuWnd::SkinMenuWnd(MenuTracker& tracker, SkinMenu& menu, FontCache& fonts)
    : tracker_(tracker), menu_(&menu), fonts_(fonts) {}

SkinMenuWnd::~SkinMenuWnd() = default;

// Separators and disabled items give 0 through Selectable; the bound check on labels_ also gives 0
// for every item before Layout has run.
std::vector<char32_t> SkinMenuWnd::MnemonicLetters() const {
  std::vector<char32_t> letters;
  const auto& items = Menu().Items();
  for (size_t i = 0; i < items.size(); ++i)
    letters.push_back(items[i].Selectable() && i < labels_.size() ? labels_[i].letter : 0);
  return letters;
}

void SkinMenuWnd::Layout() {
  font_ = fonts_.Get(kFontSpec);
  // The 1x1 surface is never drawn on; it only supplies a cairo context for measuring text.
  CairoSurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  CairoPtr cr(cairo_create(scratch.get()));
  int itemWidth = kMinItemWidth;
  int y = kTop;
  items_.clear();
  labels_.clear();
  for (const SkinMenuItem& item : Menu().Items()) {
    if (item.type == SkinMenuItem::Type::kSeparator) {
      labels_.emplace_back();
      // The right edge stays 0 until the widest item is known; the empty label keeps labels_ in
      // step with the menu's items.
      items_.push_back(WinRect{kInset, y, 0, y + kSeparatorHeight});
      y += kSeparatorHeight;
      continue;
    }
    // Once, not per paint; the script leaves the ASCII markers as they are.
    labels_.push_back(ParseMenuLabel(ToDisplayScript(item.text)));
    // Example: text measuring 60 px gives 60 + 47 = 107, and a sub-menu item gets 107 + 22 = 129.
    // Without a font every item is 47, so the width falls back to kMinItemWidth, 100.
    int w = (font_ ? MeasureTextWidth(cr.get(), *font_, labels_.back().text) : 0) + kTextExtra;
    if (item.type == SkinMenuItem::Type::kSubMenu) w += kSubExtra;
    itemWidth = std::max(itemWidth, w);
    items_.push_back(WinRect{kInset, y, 0, y + kItemHeight});
    y += kItemHeight;
  }
  // Every row, separators included, shares one right edge, so the highlight spans the full width.
  for (WinRect& r : items_) r.right = kInset + itemWidth;
  // Example: one string item and one separator give y = 10 + 24 + 9 = 43, so the height is 43 + 10
  // = 53; an itemWidth of 100 gives a width of 116.
  width_ = itemWidth + 2 * kInset;
  height_ = y + kTop;
}

// Layout must come first because the canvas and the window bounds use width_ and height_. A
// background that fails to parse leaves background_ null, and Paint then uses a plain fill.
bool SkinMenuWnd::Create(WindowSystem& system, uint64_t owner, WinPoint origin) {
  Layout();
  background_.reset(ParseStyleDescriptor(kBackground));
  canvas_.reset(new Canvas(width_, height_));
  WindowParams params;
  params.bounds = WinRect::FromXYWH(origin.x, origin.y, width_, height_);
  params.kind = WindowKind::kPopupMenu;
  params.layer = WindowLayer::kAbove;
  params.owner = owner;
  params.skipTaskbar = true;
  params.skipPager = true;
  params.title = "VeskoSkinMenuWnd";
  // The window reports its events to this object, which makes OnWindowEvent the entry point for
  // all of its input.
  native_ = system.CreateWindow(params, *this);
  return native_ != nullptr;
}

// Screen points become client points by subtracting the window's top-left. Separators have
// rectangles too, so a separator's index can be returned; the first matching rectangle wins.
int SkinMenuWnd::ItemAt(WinPoint screen) const {
  if (!native_) return -1;
  const WinRect b = native_->Bounds();
  const WinPoint p{screen.x - b.left, screen.y - b.top};
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].Contains(p)) return static_cast<int>(i);
  }
  return -1;
}

WinRect SkinMenuWnd::ItemScreenRect(int index) const {
  if (!native_ || index < 0 || index >= static_cast<int>(items_.size())) return {};
  const WinRect b = native_->Bounds();
  return items_[index].Offset(b.left, b.top);
}

void SkinMenuWnd::SetHighlight(int index) {
  // Any out-of-range index, above or below, is treated as -1 and clears the highlight instead of
  // being rejected.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == highlight_) return;
  highlight_ = index;
  Paint();
}

void SkinMenuWnd::Paint() {
  if (!native_) return;
  cairo_surface_t* back = native_->BackBuffer();
  if (!back) return;
  {
    UIGraphics g(back);
    // The menu is laid out in layout pixels, like every window's tree.
    const DisplayScale scale = native_->Scale();
    if (!scale.IsIdentity()) g.ScaleToDevice(scale.Factor());
    cairo_t* cr = g.Cairo();
    // The back buffer is cleared to transparent first so nothing from the previous frame shows
    // through, then OVER is restored for normal compositing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (background_) {
      background_->Draw(canvas_.get(), g);
    } else {
      SetSourceArgb(cr, Look().menu.background);
      cairo_paint(cr);
    }
    for (size_t i = 0; i < items_.size(); ++i) PaintItem(cr, static_cast<int>(i));
  }
  cairo_surface_flush(back);
  native_->Present(WinRect{0, 0, width_, height_});
}

// The index must be valid for both the menu's items and items_; Paint passes only indices of
// items_.
void SkinMenuWnd::PaintItem(cairo_t* cr, int index) {
  const SkinMenuItem& item = Menu().Items()[index];
  const WinRect& r = items_[index];
  if (item.type == SkinMenuItem::Type::kSeparator) {
    SetSourceArgb(cr, Look().menu.separator);
    // Example: a separator row at top 100 with height 9 draws its line at y = 104, inset 5 pixels
    // on each side.
    const int y = r.top + r.Height() / 2;  // a whole pixel, so the 1-pixel line stays sharp
    AddDeviceLine(cr, r.left + 5, y, r.Width() - 10, 1);
    cairo_fill(cr);
    return;
  }
  if (index == highlight_) {
    SetSourceArgb(cr, Look().menu.highlight);
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cr);
  }
  std::string imagePath = item.image;
  // An item's own image takes precedence; a checked item without one shows the check image.
  if (imagePath.empty() && (item.state & SkinMenuItem::kChecked)) imagePath = kCheckImage;
  UIResLoader* loader = GetResLoader();
  if (SkinBitmap* image = (!imagePath.empty() && loader) ? loader->GetImage(imagePath) : nullptr;
      image && image->Ok()) {
    const int w = image->Width(), h = image->Height();
    const UIRect dst =
        UIRect::FromXYWH(r.left + (kImageColumn - w) / 2, r.top + (r.Height() - h) / 2, w, h);
    DrawImagePart(cr, image->Surface(), UIRect::FromXYWH(0, 0, w, h), dst);
  }
  const bool disabled = (item.state & SkinMenuItem::kDisabled) != 0;
  const uint32_t colour = disabled ? Look().menu.disabledText : Look().menu.text;
  const bool sub = item.type == SkinMenuItem::Type::kSubMenu;
  if (font_) {
    const MenuLabel& label = labels_[index];
    TextFormat format;
    format.vert = 1;
    if (label.underlineAt >= 0) {  // the mnemonic, always shown: a menu is opened to be read
      format.underlineFrom = label.underlineAt;
      format.underlineTo = label.underlineAt + 1;  // an ASCII character
    }
    // The text starts 4 pixels past the image column and stops kSubExtra short of the right edge
    // for a sub-menu item, leaving room for the chevron, or 4 short otherwise.
    const UIRect text{r.left + kImageColumn + 4, r.top, r.right - (sub ? kSubExtra : 4), r.bottom};
    DrawTextInRect(cr, *font_, label.text, colour, text, format);
  }
  if (sub) {  // a small chevron pointing right
    // The tip sits 12 pixels from the right edge at mid-height; the stroke spans 4 pixels across
    // and 8 down.
    const double cx = r.right - 12, cy = r.top + r.Height() / 2.0;
    SetSourceArgb(cr, colour);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, cx - 2, cy - 4);
    cairo_line_to(cr, cx + 2, cy);
    cairo_line_to(cr, cx - 2, cy + 4);
    cairo_stroke(cr);
  }
}

// Only repainting is handled here; mouse, key and focus events go to the tracker, which drives
// every open level.
void SkinMenuWnd::OnWindowEvent(const WindowEvent& event) {
  if (event.type == WindowEventType::kExpose || event.type == WindowEventType::kShown) {
    Paint();
    return;
  }
  tracker_.OnEvent(*this, event);
}

}  // namespace vr
