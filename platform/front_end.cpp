#include "platform/front_end.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/headless_front_end.h"
#include "platform/terminal_front_end.h"
#include "platform/window_front_end.h"

namespace kvx {

// A front end that shows nothing in a terminal leaves it to the outside program as it is.
bool FrontEnd::ReleaseTerminal(std::string&) {
    return true;
}
void FrontEnd::TakeTerminal(Machine& m) {
    Refresh(m);
}

std::unique_ptr<FrontEnd> MakeFrontEnd(Display display) {
    const char* forced = std::getenv("KVX_FRONTEND");
    const std::string kind = forced ? forced : "";
    const bool may_window = kind == "window" || (kind.empty() && display == Display::kGraphics);
    if (may_window && WindowDisplayAvailable()) {
        auto w = std::make_unique<WindowFrontEnd>();
        if (w->Open()) return w;
    }
    const char* keys = std::getenv("KVX_KEYS");
    if (kind == "headless" || (kind != "terminal" && !(isatty(0) && isatty(1))))
        return std::make_unique<HeadlessFrontEnd>(keys ? keys : "");
    return std::make_unique<TerminalFrontEnd>();
}

} // namespace kvx
