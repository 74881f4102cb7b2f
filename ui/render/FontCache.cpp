/*
 * Returns the font for a spec, creating it and storing it on first request, null results included.
 */
#include "ui/render/FontCache.h"

namespace vr {

const std::shared_ptr<UIFont>& FontCache::Share(const std::string& spec) {
  auto it = fonts_.find(spec);
  if (it == fonts_.end()) it = fonts_.emplace(spec, UIFont::Create(FontSpec::Parse(spec))).first;
  return it->second;
}

}  // namespace vr
