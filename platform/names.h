// Names as people type them: blanks trimmed, and the "." that starts a file name's extension.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvx {

// text without its leading and trailing blanks.
std::string Trim(std::string_view text);
// Trim(text) in upper case (ASCII letters only).
std::string TrimUpper(std::string_view text);

// c in upper case, ASCII letters only: the bytes of a double-byte character stay as they are.
constexpr char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Whether a and b are the same name without regard to letter case, as DOS compares names.
bool EqualNoCase(std::string_view a, std::string_view b);

// Where name's extension starts: its last "." after the last "/", so "a.1.kmd" and
// "a.2.kmd" stay apart and "my.dir/frame" has none; npos for a name without one.
std::size_t ExtensionDot(std::string_view name);

} // namespace kvx
