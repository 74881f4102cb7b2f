#pragma once

namespace vr {

class SingleInstance;

// Runs the widget process: brings the subsystems up in their fixed order,
// runs the UI loop until asked to quit, then shuts down in the fixed order.
// When a start-up step fails, what the earlier steps built is taken down
// again, latest first. Returns the process exit code: 0, or 1 when there is
// no display or the window cannot be made.
int RunWidget(SingleInstance& instance);

}  // namespace vr
