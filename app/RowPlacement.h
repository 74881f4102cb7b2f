#pragma once

namespace vr {

class UIControl;

// Places the visible children of `row` side by side at their own sizes,
// right-aligned against the row's right edge with `gap` pixels between them,
// each centred vertically. Hidden children take no room.
void PlaceRowRightAligned(UIControl* row, int gap);

}  // namespace vr
