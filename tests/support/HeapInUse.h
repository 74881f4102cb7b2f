#pragma once
#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator replaces malloc's; it counts what is in use.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vr::test {

// Bytes the heap has handed out and not had back.
inline size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace vr::test
