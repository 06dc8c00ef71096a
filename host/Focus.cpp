/*
 * Keeps one focus and one visibility handler in function-local statics and passes window reports
 * to them, after offering each report to the active input tape.
 */
#include "host/Focus.h"

#include <utility>

#include "host/InputTape.h"

namespace host {

namespace {
FocusHandler& handler() {
    static FocusHandler h;
    return h;
}

VisibilityHandler& visibilityHandler() {
    static VisibilityHandler h;
    return h;
}

// A window starts out shown.
bool& shown() {
    static bool s = true;
    return s;
}
}  // namespace

void setFocusHandler(FocusHandler h) {
    handler() = std::move(h);
}

void notifyFocus(bool hasFocus) {
    InputTape::noteFocus(hasFocus);
    if (handler()) handler()(hasFocus);
}

void setVisibilityHandler(VisibilityHandler h) {
    visibilityHandler() = std::move(h);
}

void notifyVisibility(bool visible) {
    InputTape::noteVisible(visible);
    if (visible == shown()) return;
    // Updated even with no handler set, so one installed later hears only the next change.
    shown() = visible;
    if (visibilityHandler()) visibilityHandler()(visible);
}

}  // namespace host
