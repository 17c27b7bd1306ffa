// The keys in the bytes a terminal sends: characters (UTF-8) and the escape sequences of
// the special keys (xterm, VT100 and Linux console forms).
#pragma once

#include <string>
#include <vector>

#include "platform/keys.h"

namespace kvx {

// Decodes the keys at the start of input and removes their bytes; the bytes of an unfinished
// escape sequence or UTF-8 character stay for the next call. With timed_out (nothing more
// came for a while) what is left is finished: a lone ESC (or ESC O) is the ESC key, other
// leftovers are no key.
std::vector<KeyEvent> DecodeTerminalKeys(std::string& input, bool timed_out);

} // namespace kvx
