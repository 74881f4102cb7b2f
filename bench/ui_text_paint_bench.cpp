// Repainting what the widget repaints most: a label with highlight markup
// (the countdown line) and an open pop-up menu, headless.
#include <benchmark/benchmark.h>

#include "platform/headless/HeadlessWindowSystem.h"
#include "ui/controls/UILabel.h"
#include "ui/host/UIHeadlessHost.h"
#include "ui/menu/MenuLoader.h"
#include "ui/menu/MenuTracker.h"
#include "ui/menu/SkinMenuWnd.h"
#include "ui/render/FontCache.h"
#include "ui/resources/ResLoaderMgr.h"

namespace {

// Ink pixels of a back buffer: shows the frame really holds drawn text.
int InkPixels(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int ink = 0;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) ink += (row[x] >> 24) > 0x80;
  }
  return ink;
}

void BM_PaintHighlightLabel(benchmark::State& state) {
  auto host = vr::UIHeadlessHost::Create(320, 32);
  auto* label = new vr::UILabel();
  host->AddChild(label);
  label->SetAttribute("pos", "0,0,320,32");
  label->SetAttribute("font", "14");
  label->SetAttribute("keyword", "1");
  label->SetHighlightText("距离 春节 还有 {36天} 假期", "16", "#ff333333");
  host->RenderAll();  // the first render pays for fontconfig start-up
  for (auto _ : state) host->RenderAll();
  state.counters["ink_px"] = InkPixels(host->BackBuffer());
}
BENCHMARK(BM_PaintHighlightLabel)->Unit(benchmark::kMicrosecond);

void BM_PaintPopupMenu(benchmark::State& state) {
  vr::ResLoaderMgr loader(vr::EmbeddedPack());
  vr::SetResLoader(&loader);
  {
    vr::HeadlessWindowSystem system;
    vr::MenuTracker tracker(system, 0);
    vr::FontCache fonts;
    vr::UIRefPtr<vr::SkinMenu> menu = vr::MenuLoader::BuildFromPack("xml\\editmenu.xml");
    vr::SkinMenuWnd wnd(tracker, *menu, fonts);
    if (!wnd.Create(system, 0, vr::WinPoint{100, 100})) {
      state.SkipWithError("no menu window");
    } else {
      wnd.SetHighlight(1);  // one item drawn highlighted, as under the pointer
      wnd.Paint();
      for (auto _ : state) wnd.Paint();
      state.counters["ink_px"] = InkPixels(wnd.Native()->BackBuffer());
    }
  }
  vr::SetResLoader(nullptr);
}
BENCHMARK(BM_PaintPopupMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
