/*
 * Allocates one shared-memory frame: a memfd of width×height×4 bytes, mapped for writing and
 * wrapped as a wl_buffer, with a release listener that clears busy_ so the window may write the
 * pixels again.
 */
#include "platform/wayland/WaylandShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include "platform/UniqueFd.h"

namespace vr {

WaylandShmBuffer* WaylandShmBuffer::Create(wl_shm* shm, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // Each ARGB8888 pixel takes four bytes, so 300×200 gives 240000 bytes.
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  UniqueFd fd(memfd_create("veskorili-frame", MFD_CLOEXEC));
  // UniqueFd closes the fd on return, while the mapping and the compositor's pool keep the memory.
  if (!fd || ftruncate(fd.get(), static_cast<off_t>(size)) != 0) return nullptr;
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
  if (map == MAP_FAILED) return nullptr;
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd.get(), static_cast<int32_t>(size));
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
  // The buffer keeps the memory alive; the pool is no longer needed.
  wl_shm_pool_destroy(pool);
  auto* self = new WaylandShmBuffer();
  self->buffer_ = buffer;
  self->pixels_ = static_cast<uint8_t*>(map);
  self->size_ = size;
  self->width_ = width;
  self->height_ = height;
  // self is the listener data, so the object must outlive the wl_buffer, which the destructor
  // destroys before unmapping.
  static const wl_buffer_listener kListener = {&WaylandShmBuffer::OnRelease};
  wl_buffer_add_listener(buffer, &kListener, self);
  return self;
}

WaylandShmBuffer::~WaylandShmBuffer() {
  if (buffer_) wl_buffer_destroy(buffer_);
  if (pixels_) munmap(pixels_, size_);
}

void WaylandShmBuffer::OnRelease(void* data, wl_buffer*) {
  static_cast<WaylandShmBuffer*>(data)->busy_ = false;
}

}  // namespace vr
