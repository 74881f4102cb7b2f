#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vr {

// Per-monitor scale factors as KDE writes them for Qt programs into
// $QT_SCREEN_SCALE_FACTORS: entries separated by ';', each either
// "name=factor" (a monitor by its XRandR output name, "HDMI-1=2") or a bare
// "factor", which applies to the monitor at the same place in the desktop's
// own list of monitors (the n-th entry to the n-th monitor). Both forms may
// be mixed; a name given twice keeps its last factor. Factors are stepped
// to whole 25 % as every other scale source is; an entry whose factor is not
// a number or lies below 100 % is left out, so that monitor follows the
// program's other sources.
class ScreenScaleFactors {
 public:
  static ScreenScaleFactors Parse(const std::string& text);

  // The percentage for the monitor called `name` at place `order` in the
  // desktop's list: its named entry first, else its positional one; nothing
  // when the variable says nothing usable about it.
  std::optional<int> PercentFor(const std::string& name, int order) const;
  bool Empty() const { return named_.empty() && positional_.empty(); }

 private:
  struct Named {
    std::string name;
    int percent;
  };
  std::vector<Named> named_;
  // By place; nothing where that place's entry was named or unusable.
  std::vector<std::optional<int>> positional_;
};

}  // namespace vr
