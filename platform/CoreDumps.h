#pragma once

namespace vr {

// Whether the process may be dumped (a core file, a debugger attaching as
// the same user, /proc/PID/mem). Switched off while a secret is open in
// memory, on again afterwards. Each call answers whether it took effect.
bool SetDumpable(bool dumpable);
bool IsDumpable();

}  // namespace vr
