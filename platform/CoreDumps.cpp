/*
 * Thin prctl wrappers. IsDumpable treats only the value 1 as dumpable.
 */
#include "platform/CoreDumps.h"

#include <sys/prctl.h>

namespace vr {

bool SetDumpable(bool dumpable) { return prctl(PR_SET_DUMPABLE, dumpable ? 1 : 0, 0, 0, 0) == 0; }

bool IsDumpable() { return prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1; }

}  // namespace vr
