#pragma once
#include <memory>
#include <optional>
#include <string>

namespace vr {

class SkinBitmap;

// The skin, a picture of a megapixel or more, is the longest decode before the
// first frame. Started on a worker while the display connection opens, it is
// ready by the time the main window asks for it.

// Starts decoding the picture file at `path` on a worker; a prefetch started
// earlier and not taken is dropped.
void PrefetchPictureFile(const std::string& path);
// What the prefetch of `path` decoded (null when the file gave no picture),
// waiting for the worker if it is still busy; nullopt when no prefetch of
// that path waits to be taken. A prefetch is taken once.
std::optional<std::unique_ptr<SkinBitmap>> TakePrefetchedPicture(const std::string& path);

}  // namespace vr
