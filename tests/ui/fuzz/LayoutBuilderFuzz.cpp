// Builds arbitrary text as a layout document under a headless window. The
// input may include itself through `node`: it is installed as xml\fuzz.xml.
// One window serves every input (its fonts and text engine stay warm, as in
// the program): a fresh window per input spent most of its time loading
// fonts, at 8 inputs a second.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/FactoryRegistry.h"
#include "ui/host/UIHeadlessHost.h"
#include "ui/resources/LayoutBuilder.h"
#include "ui/resources/ResLoaderMgr.h"
#include "ui/resources/ResPack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (vr::RegisterBuiltinFactories(), true);
  (void)registered;
  // Kept to the end of the process (reachable, so no leak): its fonts would
  // otherwise be released after the text engine at exit.
  static vr::UIHeadlessHost* const host = vr::UIHeadlessHost::Create(64, 64).release();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vr::ResLoaderMgr loader(
      vr::respack::Write({{"xml\\fuzz.xml", std::vector<uint8_t>(data, data + size)}}));
  vr::SetResLoader(&loader);
  host->RemoveAllChildren();
  host->Resize(64, 64);
  vr::BuildFromText(vr::UIBuilder{host}, host, text);
  host->Render();
  host->RemoveAllChildren();  // nothing built from this input outlives its loader
  vr::SetResLoader(nullptr);
  return 0;
}
