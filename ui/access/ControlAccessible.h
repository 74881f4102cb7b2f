#pragma once
#include <atk/atk.h>

namespace vr {

class UIControl;

// The ATK object that stands for one control: it keeps the control's serial
// only, so a control that is gone answers as defunct instead of crashing.
// One object per control, made on first request and kept until the control
// goes; buttons add the action interface, edits the text interfaces, windows
// the window interface.

// The control's object (a new reference is NOT taken); null for null.
AtkObject* AccessibleFor(UIControl* control);
// The application object at the top: its children are the shown windows.
AtkObject* AccessibleApplication();
// Remembers a window shown to the user, so the application lists it.
void NoteWindowShown(UIControl* root);
// Forgets the objects of controls that are gone.
void DropVanishedAccessibles();
// Releases every object (the bridge is going).
void ReleaseAllAccessibles();

}  // namespace vr
