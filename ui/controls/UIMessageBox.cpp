/*
 * Builds and runs the framework's modal message box. ShowMessageBox makes a UIMessageBox, sizes
 * the window with ComputeSize from the measured message, the icon and the number of captions, and
 * creates the native dialog; OnCreated then lays out the control tree inside that size. Buttons
 * are kept in caption order and the close button apart, so OnNotify can turn a click into the
 * result DoModal returns. MsgBox, MsgBoxWarn and MsgBoxQuest differ only in the icon path they
 * pass.
 */
#include "ui/controls/UIMessageBox.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/CairoPtr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UILabel.h"
#include "ui/render/FontSpec.h"
#include "ui/render/FrameworkLook.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/TextEngine.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIFont.h"
#include "ui/resources/UIResLoader.h"

namespace vr {
namespace {

constexpr const char* kTitle = "Vesko日历";
constexpr const char* kWarnIcon = "img\\msgbox\\war.png";
constexpr const char* kQuestIcon = "img\\msgbox\\quest.png";
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 40;
constexpr int kButtonPitch = 140;

// Size of the message set in the default face at 16 pixels, without wrapping.
UISize MeasureMessage(const std::string& text) {
  std::unique_ptr<UIFont> font = UIFont::Create(FontSpec::Parse("16"));
  if (!font) return {};
  // The 1x1 surface only gives the layout a context to measure in; nothing is drawn on it. Without
  // a font or a layout the size stays zero.
  CairoSurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  CairoPtr cr(cairo_create(scratch.get()));
  UISize size;
  if (PangoLayoutPtr layout = TextEngine::Instance().NewLayout(cr.get(), *font, text))
    pango_layout_get_pixel_size(layout.get(), &size.cx, &size.cy);
  return size;
}

// An empty path, a missing loader or an image that fails to load all give a zero size, which
// callers read as no icon.
UISize IconSize(const std::string& path) {
  UIResLoader* loader = GetResLoader();
  SkinBitmap* image = (!path.empty() && loader) ? loader->GetImage(path) : nullptr;
  if (!image || !image->Ok()) return {};
  return UISize{image->Width(), image->Height()};
}

// Adds before positioning and returns the child typed as passed, so callers go on setting its
// attributes.
template <typename T>
T* AddAt(UIControl* parent, T* child, int x, int y, int w, int h) {
  parent->AddChild(child);
  child->SetPos(x, y, w, h);
  return child;
}

}  // namespace

UIMessageBox::UIMessageBox(WindowSystem& system, std::string title, std::string text,
                           std::string iconPath, std::vector<std::string> captions)
    : UIHostWnd(system, ""),
      title_(std::move(title)),
      text_(std::move(text)),
      iconPath_(std::move(iconPath)),
      captions_(std::move(captions)) {}

// Example: a 200x20 message, no icon and two captions give w = 241 and h = 120; two buttons need
// 160 * 2 + 50 = 370, so w becomes 370, inside 300..600, and h rises to the minimum 220.
UISize UIMessageBox::ComputeSize() const {
  const UISize text = MeasureMessage(text_);
  int w = text.cx + 1 + 40;
  int h = text.cy + (text.cy <= 100 ? 100 : 130);
  const UISize icon = IconSize(iconPath_);
  if (icon.cx > 0) w += icon.cx + 10;
  const int n = static_cast<int>(captions_.size());
  w = std::max(w, 160 * n + 50);
  w = std::max(std::min(w, 600), 300);
  h = std::max(std::min(h, 400), 220);
  return UISize{w, h};
}

// Runs once the native window exists, so Width and Height already hold the ComputeSize result.
void UIMessageBox::OnCreated() {
  const int w = Width(), h = Height();
  auto* root = AddAt(this, new UIControl(), 0, 0, w, h);
  root->SetAttribute("back", "img:file=img\\msgbox\\bg.png|type=3");
  auto* appIcon = AddAt(root, new UIControl(), 10, 8, 20, 20);
  appIcon->SetAttribute("back", "img:file=img\\ico24.png");
  appIcon->SetAttribute("hit", "false");
  auto* title = AddAt(root, new UILabel(), 35, 5, w - 80, 30);
  title->SetAttribute("clr", FormatColor(Look().messageBox.text));
  title->SetAttribute("font", "16");
  title->SetAttribute("hit", "false");
  title->SetText(title_);
  auto* close = AddAt(root, new UIButton(), w - 30, 10, 20, 20);
  close->SetAttribute("btn", "img\\btn\\btn_close.png");
  close->SetAttribute("id", "msgbox_close");
  close_ = close;
  // Starts under the title row and ends where the button row begins at h - 60.
  auto* message = AddAt(root, new UILabel(), 20, 40, w - 40, h - 100);
  message->SetAttribute("clr", FormatColor(Look().messageBox.text));
  message->SetAttribute("font", "16");
  message->SetAttribute("multi", "1");
  message->SetAttribute("vert", "1");
  message->SetAttribute("hit", "false");
  message->SetAttribute("id", "msgbox_text");
  message->SetText(text_);
  const UISize icon = IconSize(iconPath_);
  // With an icon the message moves right of it; without one it is centred horizontally.
  if (icon.cx > 0) {
    auto* iconCtrl = AddAt(root, new UIControl(), 20, h / 2 - icon.cy / 2 - 10, icon.cx, icon.cy);
    iconCtrl->SetAttribute("back", "img:file=" + iconPath_);
    iconCtrl->SetAttribute("hit", "false");
    iconCtrl->SetAttribute("id", "msgbox_icon");
    message->SetPos(icon.cx + 30, 40, w - icon.cx - 50, h - 100);
  } else {
    message->SetAttribute("horz", "1");
  }
  const int n = static_cast<int>(captions_.size());
  // Centres the row: with w = 370 and n = 2, x0 = (370 - 280 - 20) / 2 + 20 = 55, so the buttons
  // sit at 55 and 195.
  const int x0 = (w - kButtonPitch * n - 20) / 2 + 20;
  for (int i = 0; i < n; ++i) {
    auto* button =
        AddAt(root, new UIButton(), x0 + kButtonPitch * i, h - 60, kButtonWidth, kButtonHeight);
    const bool last = i == n - 1;
    button->SetAttribute("btn", last ? "img\\msgbox\\btnb.png" : "img\\msgbox\\btnw.png");
    button->SetAttribute(
        "clr", FormatColor(last ? Look().messageBox.defaultButtonText : Look().messageBox.text));
    button->SetAttribute("font", "16");
    button->SetAttribute("horz", "1");
    button->SetText(captions_[i]);
    buttons_.push_back(button);
  }
  // Enter presses the last, coloured button; Escape the first of several
  // ("取消" in "取消|删除"), or closes a box that has only one.
  if (!buttons_.empty()) SetDefaultButton(buttons_.back());
  // With a single button Escape maps to close_, so it returns -1 like the close button.
  SetCancelButton(buttons_.size() > 1 ? buttons_.front() : close_);
}

int UIMessageBox::OnNotify(const UIEvent& event) {
  if (event.name == "click") {
    // A click without a sender never counts as the close button, even before close_ is set.
    if (event.sender && event.sender == close_) {
      EndModal(-1);
      return 1;
    }
    const auto it = std::find(buttons_.begin(), buttons_.end(), event.sender);
    if (it != buttons_.end()) {
      // Caption buttons answer with their 1-based position.
      EndModal(static_cast<int>(it - buttons_.begin()) + 1);
      return 1;
    }
  }
  return UIHostWnd::OnNotify(event);
}

// Without a parent there is no window system to create on, so -1 returns and nothing is shown.
int ShowMessageBox(UIWindowImp* parent, const std::string& title, const std::string& text,
                   const std::string& iconPath, const std::vector<std::string>& captions) {
  WindowSystem* system = parent ? &parent->System() : nullptr;
  if (!system) return -1;
  // The reference keeps the box alive through DoModal and releases it when this function returns.
  UIRefPtr<UIMessageBox> box(new UIMessageBox(*system, title, text, iconPath, captions));
  const UISize size = box->ComputeSize();
  WindowParams params;
  params.bounds = WinRect::FromXYWH(0, 0, size.cx, size.cy);
  params.kind = WindowKind::kDialog;
  params.owner = parent->Native() ? parent->Native()->Id() : 0;
  params.title = title.c_str();
  if (!box->CreateNative(params)) return -1;
  box->SetOwner(parent);
  box->CenterWindow(parent);
  box->ShowHost(true);
  // A box closed by the window manager ends its loop with the initial result.
  const int result = box->DoModal(parent);
  // Button results start at 1, so 0 can only be the initial result and is reported like the close
  // button.
  return result == 0 ? -1 : result;
}

// Each bar ends one caption, so "OK|" yields "OK" and an empty last caption; an empty string
// leaves a box with only the close button.
std::vector<std::string> SplitCaptions(const std::string& captions) {
  std::vector<std::string> out;
  if (captions.empty()) return out;
  size_t start = 0;
  while (true) {
    const size_t bar = captions.find('|', start);
    out.push_back(
        captions.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

// The empty icon path makes IconSize return zero, so the message is centred.
int MsgBox(UIWindowImp* parent, const std::string& text, const std::string& captions) {
  return ShowMessageBox(parent, kTitle, text, "", SplitCaptions(captions));
}

int MsgBoxWarn(UIWindowImp* parent, const std::string& text, const std::string& captions) {
  return ShowMessageBox(parent, kTitle, text, kWarnIcon, SplitCaptions(captions));
}

int MsgBoxQuest(UIWindowImp* parent, const std::string& text, const std::string& captions) {
  return ShowMessageBox(parent, kTitle, text, kQuestIcon, SplitCaptions(captions));
}

}  // namespace vr
