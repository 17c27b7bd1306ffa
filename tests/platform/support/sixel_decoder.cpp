/*
 * Reads sixel images back out of captured terminal output: one function counts them, the other
 * paints the first into a grid of colour numbers. The decoder cuts out the bytes between
 * introducer and terminator and steps through them with a cursor shared by the number parser and
 * the command loop. Colour commands fill a table of registers in which later sixels look up their
 * colour. Raster attributes must precede the first painted pixel, since they size the grid.
 */
#include "platform/support/sixel_decoder.h"

#include <map>

namespace kvx::test {

namespace {

struct Reader {
    std::string_view s;
    std::size_t i = 0;
    bool More() const { return i < s.size(); }
    char Peek() const { return s[i]; }
    // Numbers separated by ";" (an empty number is 0).
    std::vector<int> Numbers() {
        // Starts with one open number, so ";5" gives {0, 5}. If nothing was read the list is
        // emptied, which lets callers tell a missing number from a 0.
        std::vector<int> v{0};
        bool any = false;
        while (More() && ((Peek() >= '0' && Peek() <= '9') || Peek() == ';')) {
            if (Peek() == ';')
                v.push_back(0);
            else
                v.back() = v.back() * 10 + (Peek() - '0');
            any = true;
            ++i;
        }
        if (!any) v.clear();
        return v;
    }
};

} // namespace

int CountSixelImages(std::string_view text) {
    int n = 0;
    for (std::size_t at = text.find("\x1bP"); at != std::string_view::npos;
         at = text.find("\x1bP", at + 2)) {
        // Only digits and semicolons may stand before the q; other control strings are not
        // counted.
        std::size_t q = at + 2;
        while (q < text.size() && ((text[q] >= '0' && text[q] <= '9') || text[q] == ';'))
            ++q;
        if (q < text.size() && text[q] == 'q') ++n;
    }
    return n;
}

bool DecodeSixel(std::string_view text, SixelPicture& pic, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const std::size_t at = text.find("\x1bP");
    if (at == std::string_view::npos) return fail("no DCS");
    const std::size_t end = text.find("\x1b\\", at);
    if (end == std::string_view::npos) return fail("no ST");
    Reader r{text.substr(at + 2, end - at - 2)};
    r.Numbers();
    if (!r.More() || r.Peek() != 'q') return fail("not a sixel DCS");
    ++r.i;
    std::map<int, int> registers; // register -> colour number
    // -1 means no colour selected yet; a band is six pixel rows high.
    int current = -1, x = 0, band = 0;
    pic = {};
    auto paint = [&](int v, int count) {
        if (current < 0) return fail("sixel before a colour");
        const auto reg = registers.find(current);
        if (reg == registers.end()) return fail("register without a colour");
        // Bit 0 is the top row: '@' has value 1 and paints only y = band * 6. x also advances over
        // clear bits, which are never checked against the raster.
        for (int k = 0; k < count; ++k, ++x)
            for (int bit = 0; bit < 6; ++bit) {
                if (!((v >> bit) & 1)) continue;
                const int y = band * 6 + bit;
                if (x >= pic.width || y >= pic.height) return fail("pixel beyond the raster");
                pic.colour[static_cast<std::size_t>(y) * pic.width + x] = reg->second;
            }
        return true;
    };
    while (r.More()) {
        const char c = r.Peek();
        ++r.i;
        if (c == '"') {
            const auto v = r.Numbers();
            if (v.size() != 4) return fail("raster attributes");
            pic.width = v[2];
            pic.height = v[3];
            pic.colour.assign(static_cast<std::size_t>(pic.width) * pic.height, -1);
        } else if (c == '#') {
            const auto v = r.Numbers();
            if (v.empty()) return fail("empty colour command");
            current = v[0];
            if (v.size() == 5) {
                if (v[1] != 2) return fail("colour not in RGB");
                // Components are percentages, cut at 50: "#3;2;0;100;100" has green and blue on,
                // giving 4 | 1 = 5.
                registers[v[0]] =
                    (v[4] >= 50 ? 1 : 0) | (v[2] >= 50 ? 2 : 0) | (v[3] >= 50 ? 4 : 0);
            } else if (v.size() != 1) {
                return fail("colour command");
            }
        } else if (c == '!') {
            const auto v = r.Numbers();
            // Exactly one count and a following sixel are required: "!5~" paints five full
            // columns.
            if (v.size() != 1 || !r.More()) return fail("repeat");
            const char ch = r.Peek();
            ++r.i;
            if (ch < '?' || ch > '~') return fail("repeat of no sixel");
            if (!paint(ch - '?', v[0])) return false;
        } else if (c == '$') {
            // Back to the left edge of the same band, so another colour can fill in its pixels.
            x = 0;
        } else if (c == '-') {
            x = 0;
            ++band;
        } else if (c >= '?' && c <= '~') {
            if (!paint(c - '?', 1)) return false;
        } else {
            return fail(std::string("unknown byte ") +
                        std::to_string(static_cast<unsigned char>(c)));
        }
    }
    return true;
}

} // namespace kvx::test
