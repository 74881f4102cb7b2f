/*
 * Declares the headless NativeWindow. Most overrides just store their argument in a field, and
 * getters expose those fields, the presented surface and counters to tests and to
 * HeadlessWindowSystem. The window holds references to its system and its handler, so both must
 * outlive it. Its id is how the system knows it, and the out-of-line methods update the system's
 * queue and focus state through that id.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/CairoPtr.h"
#include "platform/NativeWindow.h"
#include "platform/WindowEvent.h"

namespace vr {

class HeadlessWindowSystem;

// A window that exists only in memory: the back buffer, and a second surface
// holding what was last pushed "to the screen", which tests read.
class HeadlessWindow final : public NativeWindow {
 public:
  HeadlessWindow(HeadlessWindowSystem& system, uint64_t id, const WindowParams& params,
                 WindowHandler& handler);
  ~HeadlessWindow() override;

  // --- NativeWindow ---
  uint64_t Id() const override { return id_; }
  bool HasAlpha() const override { return perPixelAlpha_; }
  // The icons are copied, and they are only read back through Icons().
  void SetIcons(const std::vector<IconImage>& icons) override { icons_ = icons; }
  WinRect Bounds() const override { return bounds_; }
  void SetBounds(const WinRect& bounds) override;
  void Show(bool activate) override;
  void Hide() override;
  bool IsVisible() const override { return visible_; }
  void SetTitle(const std::string& utf8) override { title_ = utf8; }
  // Sets only the field; SetDesktopWidget also overwrites it.
  void SetLayer(WindowLayer layer) override { layer_ = layer; }
  void BringToFront() override;
  // Always fails, so a caller has to move the window itself.
  [[nodiscard]] bool BeginMoveDrag(WinPoint, MouseButton) override {
    return false;
  }  // no window manager
  void SetBlurBehind(bool enable) override { blurBehind_ = enable; }
  void SetDesktopWidget(bool on) override;
  void TakeKeyboardFocus() override;
  bool HasKeyboardFocus() const override;
  void SetCapture() override;
  void ReleaseCapture() override;
  bool HasCapture() const override;
  void SetCursor(PointerShape shape) override { cursor_ = shape; }
  // No input method here: the rect is only kept for tests.
  void SetTextInputRect(const WinRect& caret) override { textInputRect_ = caret; }
  cairo_surface_t* BackBuffer() override;
  void Present(const WinRect& rect) override;
  // The top byte is masked off, so 0xFF112233 is kept as 0x112233.
  void SetOpaqueBackdrop(uint32_t rgb) override { backdrop_ = rgb & 0xFFFFFF; }

  // --- Seen by the system and by tests ---
  WindowHandler& Handler() { return handler_; }
  const std::string& Title() const { return title_; }
  const std::string& ResourceName() const { return resourceName_; }
  const std::string& ResourceClass() const { return resourceClass_; }
  const std::vector<IconImage>& Icons() const { return icons_; }
  uint32_t OpaqueBackdrop() const { return backdrop_; }
  WindowLayer Layer() const { return layer_; }
  WindowKind Kind() const { return kind_; }
  uint64_t Owner() const { return owner_; }
  bool AcceptsFocus() const { return acceptsFocus_; }
  bool BlurBehind() const { return blurBehind_; }
  bool IsDesktopWidget() const { return desktopWidget_; }
  bool Sticky() const { return sticky_; }
  bool SkipsTaskbar() const { return skipTaskbar_; }
  PointerShape Cursor() const { return cursor_; }
  WinRect TextInputRect() const { return textInputRect_; }
  cairo_surface_t* Screen() const { return screen_.get(); }  // null before the first push
  int PresentCount() const { return presentCount_; }
  // How often SetBounds changed the window's place.
  int MoveCount() const { return moveCount_; }
  WinRect LastPresented() const { return lastPresented_; }

 private:
  HeadlessWindowSystem& system_;
  WindowHandler& handler_;
  uint64_t id_;
  WinRect bounds_;
  bool perPixelAlpha_;
  WindowKind kind_;
  WindowLayer layer_;
  uint64_t owner_;
  bool acceptsFocus_;
  // Starts false, so a new window queues no events until Show or SetBounds.
  bool visible_ = false;
  bool blurBehind_ = false;
  bool desktopWidget_ = false;
  // sticky_ and skipTaskbar_ start from WindowParams; SetDesktopWidget overwrites both.
  bool sticky_;
  bool skipTaskbar_;
  std::string title_;
  std::string resourceName_;
  std::string resourceClass_;
  std::vector<IconImage> icons_;
  uint32_t backdrop_ = kDefaultOpaqueBackdrop;
  PointerShape cursor_ = PointerShape::kArrow;
  // back_ is what the UI paints into, and screen_ is what Present last copied. Each is sized to
  // the client area when it is next needed.
  CairoSurfacePtr back_;
  CairoSurfacePtr screen_;
  int presentCount_ = 0;
  int moveCount_ = 0;
  // The clipped rectangle of the latest present that counted.
  WinRect lastPresented_;
  WinRect textInputRect_;
};

}  // namespace vr
