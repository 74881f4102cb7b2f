/*
 * Keeps the process-wide loader pointer in an atomic, so it can be read and replaced without a
 * lock; the pointer is not owned here.
 */
#include "ui/resources/UIResLoader.h"

#include <atomic>

namespace vr {

namespace {
std::atomic<UIResLoader*> gLoader{nullptr};
}  // namespace

UIResLoader* GetResLoader() { return gLoader.load(); }
void SetResLoader(UIResLoader* loader) { gLoader.store(loader); }

}  // namespace vr
