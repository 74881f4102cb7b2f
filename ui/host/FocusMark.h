#pragma once

#include "ui/core/UIGeometry.h"

namespace vr {

class UIControl;
class UIGraphics;

// The keyboard focus mark: a ring just inside the focused control's
// FocusMarkRect, so repainting the control also repaints its mark.

// The ring's rectangle in window coordinates.
UIRect FocusMarkBounds(const UIControl& control);

// Draws the mark of `control` on `g` (window coordinates, already clipped).
void PaintFocusMark(UIGraphics& g, const UIControl& control);

}  // namespace vr
