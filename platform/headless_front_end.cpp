#include "platform/headless_front_end.h"

#include <iconv.h>

#include "platform/key_script.h"

namespace kvx {

void HeadlessFrontEnd::AddKeys(std::string_view script) {
    for (const KeyEvent& k : ParseKeyScript(script))
        script_.push_back(k);
}

void HeadlessFrontEnd::PollKeys(Machine& m) {
    if (!type_ahead_) return;
    while (!script_.empty()) {
        m.FeedKey(script_.front());
        script_.pop_front();
    }
}

void HeadlessFrontEnd::WaitForKeys(Machine& m) {
    ++waits_;
    if (script_.empty() && on_wait_) on_wait_(m);
    if (script_.empty()) throw InputEnded("key script ended");
    m.FeedKey(script_.front());
    script_.pop_front();
    if (type_ahead_) PollKeys(m);
}

namespace {

std::string Utf8Of(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return s;
}

// CP932 bytes of one character to UTF-8; empty when it has no mapping.
std::string GlyphOfCp932(const char* bytes, std::size_t n) {
    thread_local iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* src = const_cast<char*>(bytes);
    char* dst = out;
    std::size_t left = n, room = sizeof out;
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1)) return {};
    return std::string(out, static_cast<std::size_t>(dst - out));
}

// JIS row j1 and column j2 back to Shift-JIS, then to UTF-8.
std::string GlyphOfJis(int j1, int j2) {
    if (j1 < 0x21 || j2 < 0x21 || j2 > 0x7E) return {};
    const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    const int s2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
    if (s1 > 0xFC) return {};
    const char b[2] = {static_cast<char>(s1), static_cast<char>(s2)};
    return GlyphOfCp932(b, 2);
}

} // namespace

CellGlyph CellGlyphAt(const TextScreen& screen, int col, int row) {
    const uint16_t code = screen.CodeAt(col, row);
    const uint8_t attr = screen.AttrAt(col, row);
    const int hi = code >> 8;
    const int lo = code & 0xFF;
    const CellGlyph blank{" ", 1};
    if (hi == 0) {
        if ((attr & 1) == 0) return blank;
        if (lo >= 0x20 && lo <= 0x7E) return {std::string(1, static_cast<char>(lo)), 1};
        if (lo >= 0xA1 && lo <= 0xDF) {
            const char b = static_cast<char>(lo);
            std::string g = GlyphOfCp932(&b, 1);
            return g.empty() ? blank : CellGlyph{g, 1};
        }
        return blank;
    }
    if (lo >= 0x09 && lo <= 0x0B) {
        // One-cell double-byte characters: half-width signs (row 9) and ruled lines (row 11).
        if ((attr & 1) == 0) return blank;
        if (lo == 0x0B && hi >= 0x24 && hi <= 0x6F) return {Utf8Of(0x2500u + (hi - 0x24)), 1};
        if (lo == 0x09 && hi >= 0x21 && hi <= 0x7E)
            return {std::string(1, static_cast<char>(hi)), 1};
        return blank;
    }
    if (lo & 0x80) {
        // Right half: covered by its left half when that stands beside it.
        const uint16_t left = col > 0 ? screen.CodeAt(col - 1, row) : 0;
        if (col > 0 && left == static_cast<uint16_t>((hi << 8) | (lo - 0x80)) &&
            (screen.AttrAt(col - 1, row) & 1))
            return {"", 0};
        return blank;
    }
    // Left half: shown as one glyph over two cells when its right half follows.
    const uint16_t right = col + 1 < TextScreen::kCols ? screen.CodeAt(col + 1, row) : 0;
    if ((attr & 1) == 0 || col + 1 >= TextScreen::kCols ||
        right != static_cast<uint16_t>((hi << 8) | (lo + 0x80)))
        return blank;
    std::string g = GlyphOfJis(lo + 0x20, hi);
    if (g.empty()) return {"  ", 2};
    return {g, 2};
}

std::string ScreenRowText(const TextScreen& screen, int row) {
    std::string s;
    for (int c = 0; c < TextScreen::kCols; ++c) {
        const CellGlyph g = CellGlyphAt(screen, c, row);
        if (g.width == 0) continue;
        s += g.utf8;
    }
    return s;
}

std::vector<std::string> ScreenText(const TextScreen& screen) {
    std::vector<std::string> rows;
    for (int r = 0; r < TextScreen::kRows; ++r)
        rows.push_back(ScreenRowText(screen, r));
    return rows;
}

std::string ScreenDump(const TextScreen& screen) {
    std::string out;
    for (int r = 0; r < TextScreen::kRows; ++r) {
        std::string row = ScreenRowText(screen, r);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        out += row;
        out += '\n';
    }
    return out;
}

} // namespace kvx
