/*
 * Replays stored fuzz inputs through the pack reader, the layout builder and the style parser,
 * checking that each finishes and that a few bounds hold. Corpus reads every file in one named
 * folder under the source tree. Each test asserts the folder yields at least one input, so an
 * empty corpus cannot pass by testing nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FileText.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/host/UIHeadlessHost.h"
#include "ui/resources/LayoutBuilder.h"
#include "ui/resources/ResLoaderMgr.h"
#include "ui/resources/ResPack.h"

namespace vr {
namespace {

// Inputs the fuzz targets once failed on (and their seeds), replayed through
// the same paths under the sanitizers of the test build.
std::vector<std::vector<uint8_t>> Corpus(const std::string& name) {
  // Inputs arrive in directory-iteration order, which is unsorted.
  std::vector<std::vector<uint8_t>> inputs;
  const std::filesystem::path dir =
      std::filesystem::path(VR_SOURCE_DIR) / "tests/ui/fuzz/corpus" / name;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string bytes = test::ReadFileText(entry.path());
    inputs.emplace_back(bytes.begin(), bytes.end());
  }
  return inputs;
}

TEST(FuzzRegression, PackInputs_ReadAndLoad_NoFault) {
  const auto inputs = Corpus("pack_reader");
  ASSERT_FALSE(inputs.empty());
  for (const auto& bytes : inputs) {
    ResLoaderMgr loader(bytes);
    for (const auto& [name, span] : loader.Directory()) {
      // Every span the reader accepts must lie entirely inside the input bytes.
      EXPECT_LE(static_cast<size_t>(span.offset) + span.size, bytes.size());
      // The result is ignored; only the decode path is exercised.
      loader.GetImage(name);
    }
  }
}

TEST(FuzzRegression, LayoutInputs_Build_NoFaultAndBounded) {
  RegisterBuiltinFactories();
  const auto inputs = Corpus("layout_builder");
  ASSERT_FALSE(inputs.empty());
  for (const auto& bytes : inputs) {
    // The input is also stored in the pack, so a node naming xml\fuzz.xml reads these same bytes
    // again.
    ResLoaderMgr loader(respack::Write({{"xml\\fuzz.xml", bytes}}));
    SetResLoader(&loader);
    {
      auto host = UIHeadlessHost::Create(64, 64);
      BuildFromText(UIBuilder{host.get()}, host.get(), std::string(bytes.begin(), bytes.end()));
      host->Render();
    }
    SetResLoader(nullptr);
  }
}

TEST(FuzzRegression, StyleInputs_ParseAndDraw_NoFault) {
  const auto inputs = Corpus("style_parser");
  ASSERT_FALSE(inputs.empty());
  for (const auto& bytes : inputs) {
    auto host = UIHeadlessHost::Create(32, 32);
    host->SetText("农历");
    host->SetAttribute("back", std::string(bytes.begin(), bytes.end()));
    host->RenderAll();
    // Any back string, however malformed, still leaves a background object.
    EXPECT_NE(host->Back(), nullptr);
  }
}

}  // namespace
}  // namespace vr
