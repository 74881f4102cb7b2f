/*
 * Caches a spec's resolved font per host window, asking the host's font cache again only after a
 * spec change or for a different host.
 */
#include "ui/render/WindowFont.h"

#include "ui/core/IUIContainer.h"
#include "ui/render/FontCache.h"

namespace vr {

void WindowFont::SetSpec(const std::string& spec) {
  if (spec == spec_) return;
  spec_ = spec;
  resolved_ = false;
  font_.reset();
}

const UIFont& WindowFont::Resolve(IUIContainer* host) {
  if (!resolved_ || host != host_) {
    font_ = host ? host->Fonts().Share(spec_) : nullptr;
    host_ = host;
    resolved_ = true;
  }
  return font_ ? *font_ : DefaultFont();
}

}  // namespace vr
