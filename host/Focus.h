#pragma once

#include <functional>

namespace host {

// The desktop window's focus changes: true when it gains keyboard focus, false when it
// loses it. The shell connects this to the application's window-focus entry (which
// pauses and resumes audio); until then focus changes are only counted.
using FocusHandler = std::function<void(bool hasFocus)>;
void setFocusHandler(FocusHandler handler);
// Called by the window on every focus change.
void notifyFocus(bool hasFocus);

// The window was minimised or hidden (false) or shown again (true): on the desktop that
// is a phone app going to the background and coming back. The shell connects this to
// the application's background and foreground hooks. Repeated reports of the same state
// (a window hidden and then minimised) reach the handler once.
using VisibilityHandler = std::function<void(bool visible)>;
void setVisibilityHandler(VisibilityHandler handler);
// Called by the window when it is minimised, hidden, restored or shown.
void notifyVisibility(bool visible);

}  // namespace host
