/*
 * Decodes a native timer id into the control it belongs to and hands the tick to that control, to
 * the root's callback, or to the host for killing.
 */
#include "ui/host/ControlTimerRoute.h"

#include "ui/core/ControlRegistry.h"
#include "ui/core/IUIContainer.h"
#include "ui/core/UIControl.h"
#include "ui/core/UIMessages.h"

namespace vr {

ControlTimerTick ResolveControlTimer(uint32_t id, const UIControl* root) {
  ControlTimerTick tick;
  // Without the top bit the tick stays kNotControl, with index 0 and no control.
  if ((id & 0x80000000u) == 0) return tick;
  // Example: id 0x83000042 gives index 3 and serial 0x42.
  tick.index = static_cast<int>((id >> 24) & 0x7Fu);
  // Looked up by serial, so a control destroyed after setting its timer comes back null.
  tick.control = ControlRegistry::Instance().Find(static_cast<int>(id & 0xFFFFFFu));
  if (!tick.control) {
    tick.kind = ControlTimerTick::Kind::kVanished;
  } else {
    tick.kind =
        tick.control == root ? ControlTimerTick::Kind::kRoot : ControlTimerTick::Kind::kControl;
  }
  return tick;
}

void DeliverControlTimer(uint32_t id, const UIControl* root, IUIContainer& host,
                         const std::function<void(int index)>& onRoot) {
  const ControlTimerTick tick = ResolveControlTimer(id, root);
  switch (tick.kind) {
    case ControlTimerTick::Kind::kNotControl:
      break;
    case ControlTimerTick::Kind::kVanished:
      // A gone control's timer would keep firing with nobody to receive it, so it is killed.
      host.KillHostTimer(id);
      break;
    case ControlTimerTick::Kind::kRoot:
      onRoot(tick.index);
      break;
    case ControlTimerTick::Kind::kControl:
      tick.control->SendMsg(uimsg::kTimer, static_cast<uintptr_t>(tick.index), 0);
      break;
  }
}

}  // namespace vr
