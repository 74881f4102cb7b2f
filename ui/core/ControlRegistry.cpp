/*
 * Implements the process-wide map from serial to control. Each call holds the mutex, so
 * registration, lookup and removal can come from different threads.
 */
#include "ui/core/ControlRegistry.h"

namespace vr {

ControlRegistry& ControlRegistry::Instance() {
  static ControlRegistry registry;
  return registry;
}

int ControlRegistry::Register(UIControl* control) {
  std::lock_guard<std::mutex> hold(lock_);
  // Serials only count up, 1, 2, 3, ..., so an unregistered serial is never handed out again.
  const int serial = nextSerial_++;
  controls_[serial] = control;
  return serial;
}

void ControlRegistry::Unregister(int serial) {
  std::lock_guard<std::mutex> hold(lock_);
  // Erasing an unknown serial does nothing.
  controls_.erase(serial);
}

UIControl* ControlRegistry::Find(int serial) const {
  // The early return needs no lock, because serial 0 is never registered.
  if (serial == 0) return nullptr;
  std::lock_guard<std::mutex> hold(lock_);
  auto it = controls_.find(serial);
  return it == controls_.end() ? nullptr : it->second;
}

size_t ControlRegistry::Count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return controls_.size();
}

}  // namespace vr
