/*
 * Holds one picture decode in a process-wide slot: PrefetchPictureFile starts it on a worker, and
 * TakePrefetchedPicture hands it once to a caller naming the same path.
 */
#include "app/theme/PicturePrefetch.h"

#include <future>
#include <mutex>

#include "app/theme/ThemePicture.h"
#include "ui/render/SkinBitmap.h"

namespace vr {
namespace {

struct Prefetch {
  std::mutex mutex;
  std::string path;
  std::future<std::unique_ptr<SkinBitmap>> picture;
};

Prefetch& Slot() {
  static Prefetch slot;
  return slot;
}

}  // namespace

void PrefetchPictureFile(const std::string& path) {
  Prefetch& slot = Slot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  slot.path = path;
  // Replacing a future from std::async that was never taken waits for its worker to end, with the
  // lock held.
  slot.picture = std::async(std::launch::async, [path] { return LoadPictureFile(path); });
}

std::optional<std::unique_ptr<SkinBitmap>> TakePrefetchedPicture(const std::string& path) {
  Prefetch& slot = Slot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  if (!slot.picture.valid() || slot.path != path) return std::nullopt;
  slot.path.clear();
  // get() waits for the worker if needed and leaves the future empty.
  return slot.picture.get();
}

}  // namespace vr
