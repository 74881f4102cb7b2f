#pragma once
#include <optional>
#include <string>

#include "platform/WindowTypes.h"

namespace vr {

// How many device pixels one layout pixel (a 96-dpi pixel) covers, as a whole
// percentage: 100, 125, 150, 200... All arithmetic is in integers, so a value
// maps the same way every time and both directions agree.
//
// A layout edge L lands on device edge ceil(L * s - 1/2) (nearest, halves
// down), and a device pixel d belongs to layout pixel floor((d + 1/2) / s)
// (the layout pixel under its centre). Together: device pixel d lies inside
// the layout span [a, b) exactly when it lies inside the device span
// [Edge(a), Edge(b)), so what is hit is what is drawn there, also at 125 %
// and 150 %, and neighbouring controls share their edge pixels without gap
// or overlap. For percentages of 100 and more, Logical(Edge(L)) == L.
class DisplayScale {
 public:
  static constexpr int kMinPercent = 100;
  static constexpr int kMaxPercent = 400;

  DisplayScale() = default;
  // Clamped to [kMinPercent, kMaxPercent].
  explicit DisplayScale(int percent);

  int Percent() const { return percent_; }
  double Factor() const { return percent_ / 100.0; }
  bool IsIdentity() const { return percent_ == 100; }

  // --- Layout to device ---
  int Edge(int layout) const;
  // A length starting at layout 0.
  int Length(int layout) const { return Edge(layout); }
  WinRect ToDevice(const WinRect& layout) const;

  // --- Device to layout ---
  int Logical(int device) const;
  WinPoint ToLogical(WinPoint device) const;
  WinRect ToLogical(const WinRect& device) const;

  bool operator==(const DisplayScale&) const = default;

 private:
  int percent_ = 100;
};

// Where the program's scale comes from, in the order users expect.
struct ScaleSources {
  int setting = 0;               // `uiscale`: 0 follows the desktop, else a percentage
  std::string gdkScale;          // $GDK_SCALE, whole factors ("2")
  std::string qtScaleFactor;     // $QT_SCALE_FACTOR ("1.5")
  std::optional<double> xftDpi;  // Xft.dpi of the X resources
};

// The setting when it names a percentage; else GDK_SCALE, else
// QT_SCALE_FACTOR, else Xft.dpi (96 dpi is 100 %), each rounded to the
// nearest 25 %; else 100. Values that cannot be read, or lie below 100 %,
// fall through to the next source.
int ChooseScalePercent(const ScaleSources& sources);

// Xft.dpi from the text of the X resource database (the RESOURCE_MANAGER
// property, as `xrdb -query` prints it); nothing when absent or unreadable.
std::optional<double> XftDpiFromResources(const std::string& resources);

}  // namespace vr
