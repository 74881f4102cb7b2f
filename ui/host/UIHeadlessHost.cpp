/*
 * Hosts a control tree without a native window, painting it into an in-memory ARGB32 Cairo
 * surface. One invalid rectangle is widened by Resize, Invalidate and RenderAll and is painted and
 * emptied by Render. Focus and capture are kept as control serials resolved through the
 * ControlRegistry, so a destroyed control simply stops being found. Raised events are recorded in
 * events_ and passed to notify_ when one is set, and timers arrive only through FireTimer.
 */
#include "ui/host/UIHeadlessHost.h"

#include <algorithm>

#include "ui/core/ControlRegistry.h"
#include "ui/host/ControlTimerRoute.h"
#include "ui/host/HostPaint.h"
#include "ui/render/UIGraphics.h"
#include "ui/resources/LayoutBuilder.h"

namespace vr {

namespace {
// A document asking for a larger window gets this much: the back buffer of
// 8192 x 8192 pixels is already 256 MB.
constexpr int kMaxSide = 8192;
}  // namespace

UIRefPtr<UIHeadlessHost> UIHeadlessHost::Create(int width, int height) {
  return UIRefPtr<UIHeadlessHost>(new UIHeadlessHost(width, height));
}

UIHeadlessHost::UIHeadlessHost(int width, int height) {
  UIControl::SetHost(this);
  Resize(width, height);
}

UIHeadlessHost::~UIHeadlessHost() {
  // The tree goes while this object is still whole: children's destroy
  // handlers may still ask the host for focus or capture.
  RemoveAllChildren();
}

void UIHeadlessHost::MakeBackBuffer(int width, int height) {
  back_.reset();  // before its successor: never two full-size copies at once
  back_.reset(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scale_.Length(width), scale_.Length(height)));
}

void UIHeadlessHost::SetScale(DisplayScale scale) {
  scale_ = scale;
  // Resizing at the same size rebuilds the back buffer at the new scale and marks the whole host
  // invalid.
  Resize(Width(), Height());
}

void UIHeadlessHost::Resize(int width, int height) {
  // A width of 0 or less becomes 1, and 10000 becomes 8192.
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  MakeBackBuffer(width, height);
  SetPos(0, 0, width, height);
  invalid_ = UIRect{0, 0, width, height};
}

void UIHeadlessHost::SetFocusId(int serial) {
  // While the old control handles kKillFocus (wparam is the new serial) focus_ is 0, so the host
  // reports no focus. The new control gets focus only when it is found, enabled and focusable;
  // otherwise focus stays 0.
  if (serial == focus_) return;
  const int old = focus_;
  focus_ = 0;
  if (UIControl* previous = ControlRegistry::Instance().Find(old)) {
    previous->SendMsg(uimsg::kKillFocus, static_cast<uintptr_t>(serial), 0);
  }
  UIControl* next = ControlRegistry::Instance().Find(serial);
  if (next && !next->IsDisabled() && next->IsFocusable()) {
    focus_ = serial;
    next->SendMsg(uimsg::kSetFocus, 0, 0);
  }
}

int UIHeadlessHost::SetCaptureId(int serial) {
  // Returns 0 both for the same serial and for a refused one, and otherwise the previous capture's
  // serial, which may itself be 0.
  if (serial == capture_) return 0;
  UIControl* c = ControlRegistry::Instance().Find(serial);
  if (!c || c->IsDisabled()) return 0;
  const int previous = capture_;
  capture_ = serial;
  return previous;
}

int UIHeadlessHost::RaiseEvent(UIControl* sender, const std::string& name, int value1, int value2) {
  UIEvent event{sender, name, sender ? sender->Id() : std::string(), value1, value2};
  events_.push_back(event);
  // Without a notify callback the result is 1.
  return notify_ ? notify_(event) : 1;
}

void UIHeadlessHost::Invalidate(const UIRect* rect) {
  // Does nothing while hwnd_ is unset; otherwise the clipped rectangle joins invalid_:
  // (-10,-10,20,20) on a 100 x 100 host adds (0,0,20,20).
  if (!hwnd_) return;
  const UIRect whole{0, 0, Width(), Height()};
  invalid_ = UIRect::Union(invalid_, UIRect::Intersect(rect ? *rect : whole, whole));
}

UIRect UIHeadlessHost::Render() {
  const UIRect area = invalid_;
  // Emptied before painting, so anything invalidated during the paint waits for the next Render.
  invalid_ = UIRect{};
  // The area is returned even when there is no buffer to paint into.
  if (area.IsEmpty() || !back_) return area;
  {
    UIGraphics g(back_.get());
    if (!scale_.IsIdentity()) g.ScaleToDevice(scale_.Factor());
    BeginHostPaint(g, area);
    PaintWholeTree(this, g);
  }
  // Flushed so PixelAt and SavePng read the finished pixels.
  cairo_surface_flush(back_.get());
  return area;
}

void UIHeadlessHost::RenderAll() {
  invalid_ = UIRect{0, 0, Width(), Height()};
  Render();
}

uint32_t UIHeadlessHost::PixelAt(int x, int y) const {
  if (!back_ || x < 0 || y < 0 || x >= cairo_image_surface_get_width(back_.get()) ||
      y >= cairo_image_surface_get_height(back_.get())) {
    return 0;
  }
  const unsigned char* data = cairo_image_surface_get_data(back_.get());
  const int stride = cairo_image_surface_get_stride(back_.get());
  // The raw ARGB32 word at device pixel (x, y), with premultiplied alpha in native byte order, or
  // 0 outside the buffer.
  return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
}

bool UIHeadlessHost::SavePng(const std::string& path) const {
  return back_ && cairo_surface_write_to_png(back_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void UIHeadlessHost::FireTimer(uint32_t id) {
  // Ticks belonging to the host itself go to OnTimer, which does nothing here.
  DeliverControlTimer(id, this, *this, [this](int index) { OnTimer(index); });
}

void UIHeadlessHost::OnTimer(int) {}

UIControl* UIHeadlessHost::LoadDocument(const std::string& path) {
  UIControl* root = BuildFromDocument(UIBuilder{this}, this, path);
  if (!root) return nullptr;
  // The host takes the root's size, clamped by Resize, and its first child is stretched to fill
  // it.
  Resize(root->Width(), root->Height());
  if (UIControl* first = GetRelative(kFirstChild)) first->SetPos(0, 0, Width(), Height());
  return root;
}

}  // namespace vr
