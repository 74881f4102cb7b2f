/*
 * Holds the single process-wide hook set, created on first use.
 */
#include "ui/core/AccessHooks.h"

namespace vr {

AccessHooks& GetAccessHooks() {
  static AccessHooks hooks;
  return hooks;
}

}  // namespace vr
