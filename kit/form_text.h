// Fixed-length Shift-JIS texts as the form fields hold them (blank-padded, no terminator):
// a lead byte and the byte after it count as one character.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kvx {

enum class TextEditOp { kDelete, kInsert, kReplace };

// Number of characters; a lead byte that is the text's last byte becomes a blank.
int TextCharCount(std::span<std::uint8_t> text);

// 1-based byte position of the n-th character; 0 when n is 0 or the text has fewer.
int TextCharOffset(std::span<const std::uint8_t> text, int n);

// Deletes, inserts or replaces the n-th character; nothing when it does not exist.
// ch is a byte pair, first byte in the low byte (a single byte has high byte 0). Bytes
// pushed past the end are lost; freed bytes at the end become blanks; a double-byte
// character with only one byte of room is written as a blank.
void TextEditChar(std::span<std::uint8_t> text, int n, TextEditOp op, std::uint16_t ch);

// The first bytes of text, at most max of them, ending on a character (a lead byte that is
// the text's last byte is one character of its own).
std::string_view TextKeepStart(std::string_view text, std::size_t max);
// The last bytes of text, at most max of them, starting on a character.
std::string_view TextKeepEnd(std::string_view text, std::size_t max);

} // namespace kvx
