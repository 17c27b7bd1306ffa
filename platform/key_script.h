// The key script notation of the headless front end (the keys themselves: platform/keys.h).
//
// Key script: plain characters are typed as they are (UTF-8, or CP932 where a byte sequence
// is no UTF-8; a Japanese character arrives as one double-byte key); names in braces are special
// keys:
//   {RET} {ESC} {TAB} {BS} {DEL} {INS} {UP} {DOWN} {LEFT} {RIGHT} {HOME} {HELP}
//   {PGDN} = {ROLLUP}, {PGUP} = {ROLLDOWN}, {F1} .. {F10}, {SPACE}, {LBRACE} for "{",
//   a prefix S- for SHIFT (e.g. {S-TAB}, {S-UP}, {S-RET}) and C- for CTRL ({C-C}).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace kvx {

// Parses a key script; an unknown name in braces is an error (std::invalid_argument).
std::vector<KeyEvent> ParseKeyScript(std::string_view script);

} // namespace kvx
