#include "platform/ScreenScaleFactors.h"

#include <cmath>
#include <cstdlib>

#include "platform/DisplayScale.h"

namespace vr {

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A factor read and stepped as $QT_SCALE_FACTOR is; nothing when that
// would fall through to another source.
std::optional<int> FactorPercent(const std::string& text) {
  const std::string number = Trimmed(text);
  if (number.empty()) return std::nullopt;
  char* end = nullptr;
  const double factor = std::strtod(number.c_str(), &end);
  if (*end != '\0' || !std::isfinite(factor) || factor * 100.0 < DisplayScale::kMinPercent - 12.5)
    return std::nullopt;
  ScaleSources sources;
  sources.qtScaleFactor = number;
  return ChooseScalePercent(sources);
}

}  // namespace

ScreenScaleFactors ScreenScaleFactors::Parse(const std::string& text) {
  ScreenScaleFactors out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    start = end + 1;
    // A trailing ';' (as KDE writes it) is no entry of its own.
    if (end == text.size() && Trimmed(entry).empty()) break;
    // A name may itself hold '=' only before the last one.
    const size_t equals = entry.rfind('=');
    if (equals == std::string::npos) {
      out.positional_.push_back(FactorPercent(entry));
      continue;
    }
    out.positional_.push_back(std::nullopt);
    const std::string name = Trimmed(entry.substr(0, equals));
    const std::optional<int> percent = FactorPercent(entry.substr(equals + 1));
    if (name.empty() || !percent) continue;
    std::erase_if(out.named_, [&](const Named& n) { return n.name == name; });
    out.named_.push_back({name, *percent});
  }
  return out;
}

std::optional<int> ScreenScaleFactors::PercentFor(const std::string& name, int order) const {
  if (!name.empty()) {
    for (const Named& n : named_)
      if (n.name == name) return n.percent;
  }
  if (order >= 0 && order < static_cast<int>(positional_.size())) return positional_[order];
  return std::nullopt;
}

}  // namespace vr
