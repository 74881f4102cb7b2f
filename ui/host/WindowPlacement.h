#pragma once
#include "platform/WindowTypes.h"

namespace vr {

class UIControl;

// Where dialogs and pop-ups go on the screen, as pure arithmetic over screen
// rectangles, so that every window that opens beside, below or over another
// ends inside the work area the same way. UIWindowImp applies them.

// `window` moved (its size kept) inside `area`: left and up until its right
// and bottom edges are inside, then right and down until its left and top
// edges are, so a window larger than the area shows its top-left part. An
// empty area (no monitor known) leaves it where it is.
WinRect KeepInside(const WinRect& window, const WinRect& area);

// A window of `width` x `height` beside `owner`: left of it with `gap`
// pixels between, or right of it when the left side would begin left of the
// area (of 0 when no area is known); its top `top` pixels below the owner's.
// Then kept inside `area`: with room on neither side it overlaps the owner
// rather than reaching off the screen.
WinRect BesideRect(const WinRect& owner, int gap, int top, int width, int height,
                   const WinRect& area);

// A pop-up of `width` x `height` for the field `anchor` (screen pixels), its
// left edge at `left`: below the anchor, or above it when it would pass the
// bottom of `area` and the room above is larger; then kept inside `area`.
WinRect DropDownRect(const WinRect& anchor, int left, int width, int height, const WinRect& area);

// The control's rectangle in screen pixels (the anchor of its pop-ups).
WinRect ScreenRectOf(const UIControl& control);

}  // namespace vr
