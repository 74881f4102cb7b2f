/*
 * Builds the icon and label children, registers the strip with the weather manager and asks for a
 * refresh, so that manager callbacks redraw it. Pointer movement restarts a hover timer. When the
 * timer fires while the pointer is still over the strip, the forecast window is created once, then
 * placed and shown. Leaving the strip starts the same timer on the forecast window. The destructor
 * unregisters, then detaches, closes and releases the forecast window.
 */
#include "weather/UIRiliWeather.h"

#include <algorithm>

#include "ui/controls/UIImage.h"
#include "ui/controls/UILabel.h"
#include "ui/core/UIMessages.h"
#include "ui/host/UIHostWnd.h"
#include "ui/host/WindowPlacement.h"
#include "ui/render/SkinBitmap.h"
#include "ui/resources/UIResLoader.h"
#include "weather/FutureWeatherWnd.h"
#include "weather/WeatherTexts.h"

namespace vr {
namespace {

constexpr int kIconX = 0, kIconY = 2, kIconSide = 36;
constexpr int kLabelX = 45;

}  // namespace

UIRiliWeather::UIRiliWeather() {
  icon_ = new UIImage();
  // Neither child takes the pointer; HitTest below decides by position.
  icon_->SetAttribute("hit", "false");
  AddChild(icon_);
  label_ = new UILabel();
  label_->SetAttribute("hit", "false");
  label_->SetAttribute("font", "20");
  label_->SetAttribute("theme", "true");
  label_->SetAttribute("clr", "#ffffffff");
  label_->SetAttribute("vert", "1");
  AddChild(label_);
  WeatherMgr& mgr = WeatherMgr::Instance();
  mgr.AddDelegate(this);
  mgr.RequestRefresh();
  // Fills the strip at once from whatever the manager already holds.
  UpdateWeatherStrip();
  Relayout();
}

UIRiliWeather::~UIRiliWeather() {
  WeatherMgr::Instance().RemoveDelegate(this);
  if (forecast_) {
    forecast_->DetachStrip();
    forecast_->CloseHost();
    forecast_->Release();
    forecast_ = nullptr;
  }
}

void UIRiliWeather::UpdateWeatherStrip() {
  const WeatherMgr& mgr = WeatherMgr::Instance();
  const LiveWeather live = mgr.GetLive();
  std::string path = StripIconPath(live.weather, mgr.LiveFailed());
  UIResLoader* loader = GetResLoader();
  SkinBitmap* image = loader ? loader->GetImage(path) : nullptr;
  // A missing or unusable icon falls back to the default path; if that fails too, the icon is
  // cleared.
  if (!image || !image->Ok()) {
    path = StripIconPath("", false);
    image = loader ? loader->GetImage(path) : nullptr;
  }
  iconPath_ = path;
  icon_->SetImage(image && image->Ok() ? image : nullptr, false);
  label_->SetText(StripLabel(live));
  Invalidate(nullptr);
}

void UIRiliWeather::Relayout() {
  UIControl::Relayout();
  icon_->SetPos(kIconX, kIconY, kIconSide, kIconSide);
  // The label width is clamped at 0 for strips narrower than 45 pixels.
  label_->SetPos(kLabelX, 0, std::max(0, Width() - kLabelX), Height());
}

UIControl* UIRiliWeather::HitTest(int x, int y) {
  UIControl* hit = UIControl::HitTest(x, y);
  if (!hit) return nullptr;
  // Only the icon takes the pointer: the line beside it stays part of the bar.
  const int lx = x - Rect().left, ly = y - Rect().top;
  const bool onIcon =
      lx >= kIconX && lx < kIconX + kIconSide && ly >= kIconY && ly < kIconY + kIconSide;
  return onIcon ? hit : nullptr;
}

bool UIRiliWeather::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                  intptr_t* result) {
  switch (msg) {
    case uimsg::kMouseMove:
    case uimsg::kMouseHover:
      hovering_ = true;
      // Killing and then setting the timer measures 300 ms from the latest movement.
      KillControlTimer(kHoverTimer);
      SetControlTimer(kHoverTimer, kHoverMs);
      break;
    case uimsg::kMouseLeave:
      hovering_ = false;
      KillControlTimer(kHoverTimer);
      if (forecast_) forecast_->SetControlTimer(kHoverTimer, kHoverMs);
      break;
    case uimsg::kTimer:
      // Other timers go on to the base class; the hover timer is consumed and killed, so it fires
      // once.
      if (wparam != kHoverTimer) break;
      if (hovering_) ShowForecast();
      KillControlTimer(kHoverTimer);
      return true;
    default:
      break;
  }
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

void UIRiliWeather::ShowForecast() {
  auto* host = dynamic_cast<UIHostWnd*>(Host());
  if (!host || !host->Native()) return;
  // Created on first use and kept for later hovers.
  if (!forecast_) {
    forecast_ = FutureWeatherWnd::Create(host->System(), host, this);
    if (!forecast_) return;
  }
  // Right edges lined up, the window's top at the strip's bottom (its
  // bottom at the strip's top when the widget sits low on the screen).
  const WinRect strip = ScreenRectOf(*this);
  const WinRect b = forecast_->Native()->Bounds();
  const WinRect below =
      WinRect::FromXYWH(strip.right - b.Width(), strip.bottom, b.Width(), b.Height());
  forecast_->Native()->SetBounds(
      DropDownRect(strip, below.left, b.Width(), b.Height(), forecast_->WorkAreaFor(below)));
  if (!forecast_->Native()->IsVisible()) forecast_->ShowHost(false);
  forecast_->OnForecastChanged();
  forecast_->Invalidate(nullptr);
}

}  // namespace vr
