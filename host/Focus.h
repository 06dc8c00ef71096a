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

}  // namespace host
