/*
 * Keeps one constant FrameworkLook with the default colours, and Look returns it.
 */
#include "ui/render/FrameworkLook.h"

namespace vr {

namespace {
constexpr FrameworkLook kLook;
}  // namespace

const FrameworkLook& Look() { return kLook; }

}  // namespace vr
