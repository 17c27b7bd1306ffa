// CP932 (Shift-JIS) and JIS: the one place where the programs' text meets Unicode and the
// text screen's JIS cell codes. The key script, the front ends, the font and the kit all
// convert through here (glibc's "CP932" tables, not strict Shift-JIS).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

// A Shift-JIS lead byte (81h-9Fh, E0h-FCh).
bool SjisIsLead(int b);
// SjisCharClass results: a single byte, a double-byte character of one cell (8540h-869Eh,
// half-width signs and ruled lines), a double-byte character of two cells.
inline constexpr int kSjisSingle = 0;
inline constexpr int kSjisOneCell = 1;
inline constexpr int kSjisTwoCell = 2;
int SjisCharClass(int b1, int b2);
// JIS row byte j1 and column byte j2 of a Shift-JIS pair; a single byte comes back
// unchanged in j1 (j2 = b2).
void SjisToJis(int b1, int b2, int& j1, int& j2);
// The Shift-JIS pair of JIS row j1 and column j2; false when they name no pair.
bool JisToSjis(int j1, int j2, int& b1, int& b2);
// The text screen's cell code of a character (a single byte, or the left half of the pair
// b1, b2: low byte JIS row - 20h, high byte JIS column).
uint16_t SjisCellCode(int b1, int b2);
// The compact character code of a key (raw: lead byte low, trail byte high): a single byte
// as it is, a double-byte character 100h + 188 x lead row + trail column; and back
// (FFFFh for a code that names no character).
int16_t SjisToCompact(uint16_t raw);
uint16_t CompactToSjis(int16_t code);

// UTF-8 text to CP932 bytes (characters without a CP932 code are dropped).
std::string Utf8ToCp932(std::string_view utf8);
// CP932 bytes to UTF-8 (bytes without a mapping become "?").
std::string Cp932ToUtf8(std::string_view cp932);
// The Unicode code point of one CP932 character (b2 = 0 for a single byte); 0 without one.
char32_t Cp932CodePoint(uint8_t b1, uint8_t b2);
// The Unicode code point of a text screen cell code (0 for a blank or control cell); wide
// for a two-cell character, right for its right half.
char32_t CellCodePoint(uint16_t code, bool& wide, bool& right);
// UTF-8 of one code point.
std::string Utf8Of(char32_t cp);
bool IsValidUtf8(std::string_view s);

// Host names (file and directory names on the disk) are UTF-8, the screen and the keys
// CP932. A host text as the screen shows it: UTF-8 becomes CP932, anything else (ASCII,
// bytes that are no UTF-8) stays as it is.
std::string HostToScreen(std::string_view host);
// Text typed on the screen as a host name: CP932 with double-byte characters becomes
// UTF-8; plain ASCII stays as it is.
std::string ScreenToHost(std::string_view screen);

} // namespace kvx
