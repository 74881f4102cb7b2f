#pragma once

namespace vr {

// Puts the windows' control trees on the desktop's accessibility bus
// (AT-SPI2) through ATK and its bridge, the way toolkits other than GTK do:
// ATK gives the objects, roles, states and interfaces a screen reader knows,
// and libatk-bridge speaks the AT-SPI D-Bus protocol for them, so none of it
// is ours to get wrong. Objects are made only when an assistive program asks
// for them. The bridge starts only when the desktop's accessibility is on
// (the accessibility bus's launcher runs and says IsEnabled, as it does once
// a screen reader runs); otherwise, with no session bus, or with
// NO_AT_BRIDGE=1, nothing is installed and nothing runs.
// The bridge talks over GLib's default main context, which the window
// system's loop already runs.
//
// True when the bridge is up. Call once, on the UI thread, after the window
// system exists.
bool StartAccessBridge();
// Takes the bridge down again (before the window system goes).
void StopAccessBridge();

}  // namespace vr
