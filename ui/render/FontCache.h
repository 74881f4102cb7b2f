#pragma once
#include <map>
#include <memory>
#include <string>

#include "ui/render/UIFont.h"

namespace vr {

// A window's fonts by spec, made on first use. The cache shares each font
// with those that keep it (WindowFont), so a font stays valid for a holder
// that outlives the window.
class FontCache {
 public:
  // Null when the spec gives no usable font (remembered, not retried).
  UIFont* Get(const std::string& spec) { return Share(spec).get(); }
  const std::shared_ptr<UIFont>& Share(const std::string& spec);
  size_t Size() const { return fonts_.size(); }

 private:
  std::map<std::string, std::shared_ptr<UIFont>> fonts_;
};

}  // namespace vr
