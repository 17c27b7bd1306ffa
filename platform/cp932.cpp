/*
 * Converts characters between Shift-JIS, JIS rows and columns, screen cell codes, compact key
 * codes and Unicode. The first functions are pure arithmetic on byte pairs; the way to and from
 * Unicode leads through iconv, whose tables decide what is mapped. A two-cell screen code is first
 * turned back into its Shift-JIS pair, which the single-character lookup then converts. That
 * lookup keeps one iconv descriptor per thread, while whole strings open and close their own.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kvx {

bool SjisIsLead(int b) {
    b &= 0xFF;
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// One lead byte covers two JIS rows: the first 94 trail positions belong to the odd row, the rest
// to the next one. Trail bytes skip 7Fh, hence the two offsets. For 82h A0h, j1 starts at 23h and
// t is 5Fh; that is past the first row, so t becomes 1 and the result is row 24h, column 22h.
void SjisToJis(int b1, int b2, int& j1, int& j2) {
    b1 &= 0xFF;
    b2 &= 0xFF;
    if (!SjisIsLead(b1)) {
        j1 = b1;
        j2 = b2;
        return;
    }
    j1 = 2 * (b1 >= 0xE0 ? b1 - 0xC1 : b1 - 0x81) + 0x21;
    int t = b2 >= 0x80 ? b2 - 0x41 : b2 - 0x40;
    if (t >= 0x5E) {
        t -= 0x5E;
        ++j1;
    }
    j2 = t + 0x21;
}

bool JisToSjis(int j1, int j2, int& b1, int& b2) {
    if (j1 < 0x21 || j2 < 0x21 || j2 > 0x7E) return false;
    b1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    // Odd rows take the lower trail bytes, one step further from column 60h on so that 7Fh is
    // never produced; even rows start at 9Fh. Row 24h, column 22h gives 82h A0h again.
    b2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
    return b1 <= 0xFC;
}

uint16_t SjisCellCode(int b1, int b2) {
    if (!SjisIsLead(b1)) return static_cast<uint16_t>(b1 & 0xFF);
    int j1 = 0, j2 = 0;
    SjisToJis(b1, b2, j1, j2);
    return static_cast<uint16_t>(((j2 & 0xFF) << 8) | ((j1 - 0x20) & 0xFF));
}

int SjisCharClass(int b1, int b2) {
    if (!SjisIsLead(b1)) return kSjisSingle;
    const int pair = (b1 & 0xFF) * 256 + (b2 & 0xFF);
    if (pair >= 0x8540 && pair <= 0x869E) return kSjisOneCell;
    return kSjisTwoCell;
}

int16_t SjisToCompact(uint16_t raw) {
    const int b1 = raw & 0xFF, b2 = raw >> 8;
    if (!SjisIsLead(b1)) return static_cast<int16_t>(raw);
    // The gaps at trail 7Fh and at leads A0h-DFh are closed, which leaves 188 trails per lead. Raw
    // A082h has l = 1 and t = 95, so its code is 100h + 188 + 95 = 21Bh.
    int t = b2 - 0x40;
    if (t > 0x3E) --t;
    int l = b1 - 0x81;
    if (l > 0x1E) l -= 0x40;
    return static_cast<int16_t>(0x100 + 188 * l + t);
}

uint16_t CompactToSjis(int16_t code) {
    const uint16_t c = static_cast<uint16_t>(code);
    if ((c >> 8) == 0) return c;
    // 2D0Fh is the pair FCh FCh: 100h + 188 x 59 + 187. Negative codes are 8000h or more as
    // unsigned and end here too.
    if (c > 0x2D0F) return 0xFFFF;
    const int l = (c - 0x100) / 188, t = (c - 0x100) % 188;
    int b1 = l + 0x81;
    if (b1 >= 0xA0) b1 += 0x40;
    int b2 = t + 0x40;
    if (b2 >= 0x7F) ++b2;
    return static_cast<uint16_t>(b1 | (b2 << 8));
}

namespace {

std::string Convert(const char* to, const char* from, std::string_view in, bool mark_bad) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out;
    char buf[256];
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    while (left > 0) {
        char* dst = buf;
        std::size_t room = sizeof buf;
        const std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r == static_cast<std::size_t>(-1)) {
            // A full buffer is no failure: its bytes are already appended, and the loop goes on
            // with an empty one.
            if (errno == E2BIG) continue;
            // Skip one unconvertible character (a whole UTF-8 sequence, or one byte).
            std::size_t skip = 1;
            const auto b = static_cast<uint8_t>(*src);
            if (std::strcmp(from, "UTF-8") == 0)
                skip = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            else if (left >= 2 && SjisIsLead(b))
                skip = 2;
            // A sequence cut off at the end of the text is shorter than its lead byte promises;
            // without this limit left would wrap around.
            skip = std::min(skip, left);
            if (mark_bad) out.push_back('?');
            src += skip;
            left -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string Utf8ToCp932(std::string_view utf8) {
    return Convert("CP932", "UTF-8", utf8, false);
}

std::string Cp932ToUtf8(std::string_view cp932) {
    return Convert("UTF-8", "CP932", cp932, true);
}

char32_t Cp932CodePoint(uint8_t b1, uint8_t b2) {
    thread_local iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char in[2] = {static_cast<char>(b1), static_cast<char>(b2)};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    std::size_t il = b2 ? 2 : 1, ol = sizeof out;
    // Resets the kept descriptor, so that no state of an earlier call carries over.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) return 0;
    if (sizeof out - ol < 4) return 0;
    const auto* u = reinterpret_cast<const unsigned char*>(out);
    return static_cast<char32_t>(u[0] | (u[1] << 8) | (u[2] << 16) | (u[3] << 24));
}

char32_t CellCodePoint(uint16_t code, bool& wide, bool& right) {
    wide = right = false;
    const uint8_t low = code & 0xFF, high = code >> 8;
    if (high == 0) {
        if (low >= 0x20 && low < 0x7F) return low;
        if (low >= 0xA1 && low <= 0xDF) return 0xFF61 + (low - 0xA1); // half-width katakana
        return 0;
    }
    // Bit 7 of the low byte marks the right half, so both halves give the same row. Cell 2204h
    // gives row 24h, column 22h, then 82h A0h and U+3042.
    const uint8_t row = static_cast<uint8_t>((low & 0x7F) + 0x20);
    // One-cell rows: 9 the ASCII set, 10 half-width katakana, 11 the ruled lines.
    if (row == 0x29) return high >= 0x21 && high < 0x7F ? high : 0;
    if (row == 0x2A) return high >= 0x21 && high <= 0x5F ? 0xFF61 + (high - 0x21) : 0;
    if (row == 0x2B) return high >= 0x24 && high <= 0x6F ? 0x2500 + (high - 0x24) : 0;
    // Set before the range test, so a code without a character still reports its width and half.
    wide = true;
    right = (low & 0x80) != 0;
    if (row < 0x21 || row > 0x7E || high < 0x21 || high > 0x7E) return 0;
    int s1 = 0, s2 = 0;
    if (!JisToSjis(row, high, s1, s2)) return 0;
    return Cp932CodePoint(static_cast<uint8_t>(s1), static_cast<uint8_t>(s2));
}

std::string Utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return s;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<uint8_t>(s[i]);
        const std::size_t n = b < 0x80           ? 1
                              : (b >> 5) == 0x6  ? 2
                              : (b >> 4) == 0xE  ? 3
                              : (b >> 3) == 0x1E ? 4
                                                 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

namespace {
bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}
} // namespace

std::string HostToScreen(std::string_view host) {
    if (IsAscii(host) || !IsValidUtf8(host)) return std::string(host);
    return Utf8ToCp932(host);
}

std::string ScreenToHost(std::string_view screen) {
    if (IsAscii(screen)) return std::string(screen);
    return Cp932ToUtf8(screen);
}

} // namespace kvx
