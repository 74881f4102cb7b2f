#pragma once
#include <wayland-client.h>

#include <cstddef>
#include <cstdint>

namespace vr {

// One wl_buffer in shared memory (an anonymous memfd) holding ARGB8888
// pixels, premultiplied as Cairo keeps them. The compositor reads it after a
// commit until it sends release; Busy() says so, and the pixels must not be
// written meanwhile.
class WaylandShmBuffer {
 public:
  // Null when the memory or the buffer cannot be made.
  static WaylandShmBuffer* Create(wl_shm* shm, int width, int height);
  ~WaylandShmBuffer();
  WaylandShmBuffer(const WaylandShmBuffer&) = delete;
  WaylandShmBuffer& operator=(const WaylandShmBuffer&) = delete;

  wl_buffer* Buffer() const { return buffer_; }
  uint8_t* Pixels() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_ * 4; }
  bool Busy() const { return busy_; }
  void MarkBusy() { busy_ = true; }

 private:
  WaylandShmBuffer() = default;
  static void OnRelease(void* data, wl_buffer* buffer);

  wl_buffer* buffer_ = nullptr;
  uint8_t* pixels_ = nullptr;
  size_t size_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool busy_ = false;
};

}  // namespace vr
