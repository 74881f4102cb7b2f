/*
 * Reads picture files whole under a size cap, decodes them into SkinBitmap, and can stretch the
 * result onto a new ARGB surface for thumbnails; each loader returns null when any step fails.
 */
#include "app/theme/ThemePicture.h"

#include <span>

#include "platform/ReadFile.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/UIRenderImg.h"

namespace vr {

std::optional<std::string> ReadPictureFile(const std::string& path) {
  return ReadWholeFile(path, kMaxPictureFileBytes);
}

std::unique_ptr<SkinBitmap> DecodePicture(const std::string& bytes) {
  auto bitmap = std::make_unique<SkinBitmap>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  // A bitmap that failed to decode is dropped here, so callers see only null or a usable picture.
  if (!bitmap->Ok()) return nullptr;
  return bitmap;
}

std::unique_ptr<SkinBitmap> LoadPictureFile(const std::string& path) {
  std::optional<std::string> bytes = ReadPictureFile(path);
  return bytes ? DecodePicture(*bytes) : nullptr;
}

CairoSurfacePtr LoadScaledPicture(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<SkinBitmap> picture = LoadPictureFile(path);
  if (!picture) return nullptr;
  CairoSurfacePtr scaled = MakeArgbSurface(width, height);
  if (!scaled) return nullptr;
  {
    // The inner scope destroys the Cairo context before the surface is flushed and returned.
    CairoPtr cr(cairo_create(scaled.get()));
    DrawImagePart(cr.get(), picture->Surface(), UIRect{0, 0, picture->Width(), picture->Height()},
                  UIRect{0, 0, width, height});
  }
  cairo_surface_flush(scaled.get());
  return scaled;
}

}  // namespace vr
