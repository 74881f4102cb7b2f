#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/CairoPtr.h"

namespace vr {

class SkinBitmap;

// Pictures that live as files rather than in the resource pack: the shipped
// skins and thumbnails beside the program and the user's own picture in the
// data folder. A file is read whole and closed before it is decoded, so the
// user may replace or delete it at any time. Decoding goes through SkinBitmap,
// which refuses pictures larger than 8192 pixels on a side.

// Files above this size are not read: no usable picture comes near it, and a
// stray multi-gigabyte file must not be pulled into memory.
inline constexpr size_t kMaxPictureFileBytes = 128u << 20;

// The whole file; nullopt when it is missing, unreadable, not a regular file
// or larger than kMaxPictureFileBytes.
[[nodiscard]] std::optional<std::string> ReadPictureFile(const std::string& path);
// The decoded picture; null when the bytes are no PNG/JPEG/GIF picture or it
// is too large.
[[nodiscard]] std::unique_ptr<SkinBitmap> DecodePicture(const std::string& bytes);
// Both steps at once; null when either fails.
[[nodiscard]] std::unique_ptr<SkinBitmap> LoadPictureFile(const std::string& path);
// The picture stretched to width x height (a thumbnail); null when the file
// gives no picture or the size is empty.
CairoSurfacePtr LoadScaledPicture(const std::string& path, int width, int height);

}  // namespace vr
