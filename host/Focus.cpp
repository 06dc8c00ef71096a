#include "host/Focus.h"

#include <utility>

namespace host {

namespace {
FocusHandler& handler() {
    static FocusHandler h;
    return h;
}
}  // namespace

void setFocusHandler(FocusHandler h) {
    handler() = std::move(h);
}

void notifyFocus(bool hasFocus) {
    if (handler()) handler()(hasFocus);
}

}  // namespace host
