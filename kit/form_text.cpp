#include "kit/form_text.h"

#include <algorithm>

#include "kit/kit.h"

namespace kvx {
namespace {

// Size in bytes of the character starting at byte index i.
std::size_t CharSize(std::span<const std::uint8_t> text, std::size_t i) {
    return (SjisIsLead(text[i]) && i + 1 < text.size()) ? 2 : 1;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

int TextCharCount(std::span<std::uint8_t> text) {
    int n = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (SjisIsLead(text[i]) && i + 1 == text.size()) text[i] = ' ';
        i += CharSize(text, i);
        ++n;
    }
    return n;
}

int TextCharOffset(std::span<const std::uint8_t> text, int n) {
    if (n <= 0) return 0;
    std::size_t i = 0;
    for (int k = 1; i < text.size(); ++k) {
        if (k == n) return static_cast<int>(i) + 1;
        i += CharSize(text, i);
    }
    return 0;
}

void TextEditChar(std::span<std::uint8_t> text, int n, TextEditOp op, std::uint16_t ch) {
    int pos1 = TextCharOffset(text, n);
    if (pos1 == 0) return;
    std::size_t pos = static_cast<std::size_t>(pos1 - 1);
    std::size_t len = text.size();
    // Replace runs both steps, delete and then insert: putting a one-byte character over a
    // two-byte one moves the tail left by 2 and right by 1, leaving one blank at the end.
    if (op == TextEditOp::kDelete || op == TextEditOp::kReplace) {
        std::size_t s = CharSize(text, pos);
        std::copy(text.begin() + pos + s, text.end(), text.begin() + pos);
        std::fill(text.end() - s, text.end(), std::uint8_t{' '});
    }
    if (op == TextEditOp::kInsert || op == TextEditOp::kReplace) {
        std::uint8_t b1 = static_cast<std::uint8_t>(ch & 0xFF);
        std::uint8_t b2 = static_cast<std::uint8_t>(ch >> 8);
        bool dbl = SjisIsLead(b1);
        if (dbl && len - pos < 2) {
            dbl = false;
            b1 = ' ';
        }
        std::size_t s = dbl ? 2 : 1;
        // The shift may push out only the second half of the last character; TextCharCount blanks
        // a lead byte left alone there.
        std::copy_backward(text.begin() + pos, text.end() - s, text.end());
        text[pos] = b1;
        if (dbl) text[pos + 1] = b2;
    }
}

std::string_view TextKeepStart(std::string_view text, std::size_t max) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + CharSize(Bytes(text), end);
        if (next > max) break;
        end = next;
    }
    return text.substr(0, end);
}

std::string_view TextKeepEnd(std::string_view text, std::size_t max) {
    std::size_t start = 0;
    while (text.size() - start > max)
        start += CharSize(Bytes(text), start);
    return text.substr(start);
}

} // namespace kvx
