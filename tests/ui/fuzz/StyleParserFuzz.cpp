// Parses arbitrary style descriptors and colours and draws the result.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/host/UIHeadlessHost.h"
#include "ui/render/FontSpec.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRender.h"
#include "ui/resources/StyleParser.h"

// The same bytes are parsed as a colour, as a font spec and as a control's "back" attribute. Each
// result is discarded, so only a crash or a sanitizer report counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vr::ParseColor(text);
  vr::FontSpec::Parse(text);
  auto host = vr::UIHeadlessHost::Create(32, 32);
  // Non-ASCII text gives the render pass glyphs to draw over whatever background the fuzzed
  // attribute produced.
  host->SetText("农历 Fuzz");
  host->SetAttribute("back", text);
  host->RenderAll();
  return 0;
}
