/*
 * Serves entries of a resource pack through the directory read once at construction. GetData
 * copies an entry's bytes, and GetImage decodes an entry at most once into a cached SkinBitmap,
 * attaching a denser variant when the pack holds one. Both lower-case the path before looking it
 * up.
 */
#include "ui/resources/ResLoaderMgr.h"

#include "ui/core/UIAttr.h"
#include "ui/render/SkinBitmap.h"

namespace vr {

ResLoaderMgr::ResLoaderMgr(std::span<const uint8_t> pack)
    : pack_(pack), directory_(respack::ReadDirectory(pack)) {}

// owned_ is declared before pack_, so the vector has been moved in before pack_ views it and the
// directory is read from those kept bytes.
ResLoaderMgr::ResLoaderMgr(std::vector<uint8_t> ownedPack)
    : owned_(std::move(ownedPack)), pack_(owned_), directory_(respack::ReadDirectory(pack_)) {}

ResLoaderMgr::~ResLoaderMgr() = default;

std::vector<uint8_t> ResLoaderMgr::GetData(const std::string& path) {
  auto it = directory_.find(LowerAscii(path));
  if (it == directory_.end()) return {};
  // ReadDirectory keeps only entries whose data lies inside the pack, so this subspan stays in
  // range.
  const auto bytes = pack_.subspan(it->second.offset, it->second.size);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

namespace {

// img\a\b.png -> img\a\b@2x.png; img\w\1x\b.png -> img\w\3x\b.png.
std::string DenserName(const std::string& key) {
  // Each folder literal is four characters, so at + 4 resumes right after it: img\w\1x\b.png
  // becomes img\w\3x\b.png.
  for (const char* folder : {"\\1x\\", "\\2x\\"}) {
    const size_t at = key.find(folder);
    if (at != std::string::npos) return key.substr(0, at) + "\\3x\\" + key.substr(at + 4);
  }
  const size_t dot = key.rfind('.');
  // A name without a dot has no @2x form.
  if (dot == std::string::npos) return std::string();
  return key.substr(0, dot) + "@2x" + key.substr(dot);
}

}  // namespace

SkinBitmap* ResLoaderMgr::GetImage(const std::string& path) {
  const std::string key = LowerAscii(path);
  auto cached = images_.find(key);
  // A cached image returns before the directory is searched, so each key is decoded at most once.
  if (cached != images_.end()) return cached->second.get();
  auto it = directory_.find(key);
  if (it == directory_.end()) return nullptr;
  auto image = std::make_unique<SkinBitmap>(pack_.subspan(it->second.offset, it->second.size));
  // High-density screens draw NAME@2x.png where the pack has one, or the
  // same name in the largest of the scale folders (weather icons).
  auto denser = directory_.find(DenserName(key));
  if (denser != directory_.end() && denser->first != key)
    image->SetDenserSource(pack_.subspan(denser->second.offset, denser->second.size));
  SkinBitmap* result = image.get();
  // The map owns the bitmap; the returned pointer stays valid for as long as the loader keeps the
  // map.
  images_.emplace(key, std::move(image));
  return result;
}

}  // namespace vr
