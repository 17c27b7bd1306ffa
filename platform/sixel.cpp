/*
 * Writes pictures of colour numbers 0-7 as sixel strings, and picks a terminal's feature reply out
 * of its input. The GraphicScreen overload joins the three bit planes of the shown page into
 * colour numbers, maps them through the palette and hands the result to the general encoder. That
 * encoder works in bands of six rows: it gathers which rows are lit for each column and colour,
 * then writes one pass over the band for each colour used.
 */
#include "platform/sixel.h"

#include <array>
#include <vector>

namespace kvx {

namespace {

constexpr int kColours = 8;
constexpr int kBand = 6; // pixel rows of one sixel

void AppendNumber(std::string& out, int v) {
    out += std::to_string(v);
}

// One run of a sixel character: repeated with "!" when that is shorter.
void AppendRun(std::string& out, char ch, int count) {
    // "!4x" is shorter than "xxxx", while "!3x" would save nothing over "xxx".
    if (count > 3) {
        out += '!';
        AppendNumber(out, count);
        out += ch;
    } else {
        out.append(static_cast<std::size_t>(count), ch);
    }
}

} // namespace

// The span must hold width * height entries; the size is not checked here.
std::string EncodeSixel(std::span<const uint8_t> colours, int width, int height) {
    std::string out = "\x1bP0;1;0q\"1;1;";
    AppendNumber(out, width);
    out += ';';
    AppendNumber(out, height);
    // Registers 0-7: colour number n has blue in bit 0, red in bit 1, green in bit 2.
    for (int c = 0; c < kColours; ++c) {
        out += '#';
        AppendNumber(out, c);
        out += ";2;";
        // Components are percentages in the order red, green, blue: colour 6 has bits 1 and 2 set
        // and becomes 100;100;0, yellow.
        AppendNumber(out, c & 2 ? 100 : 0);
        out += ';';
        AppendNumber(out, c & 4 ? 100 : 0);
        out += ';';
        AppendNumber(out, c & 1 ? 100 : 0);
    }
    // One entry a column, holding a six-bit row pattern for each colour; reused and cleared for
    // every band.
    std::vector<std::array<uint8_t, kColours>> bits(static_cast<std::size_t>(width));
    for (int top = 0; top < height; top += kBand) {
        for (auto& b : bits)
            b.fill(0);
        std::array<bool, kColours> used{};
        // The last band may be short: 400 rows make 66 full bands and one of 4 rows.
        for (int r = 0; r < kBand && top + r < height; ++r) {
            const uint8_t* row = colours.data() + static_cast<std::size_t>(top + r) * width;
            for (int x = 0; x < width; ++x) {
                const int c = row[x] & 7;
                bits[static_cast<std::size_t>(x)][static_cast<std::size_t>(c)] |=
                    static_cast<uint8_t>(1 << r);
                used[static_cast<std::size_t>(c)] = true;
            }
        }
        bool first = true;
        for (int c = 0; c < kColours; ++c) {
            if (!used[static_cast<std::size_t>(c)]) continue;
            if (!first) out += '$'; // back to the band's first column
            first = false;
            out += '#';
            AppendNumber(out, c);
            // Runs of equal sixels; the empty run at the end of the band is left out.
            int x = 0;
            while (x < width) {
                const uint8_t v = bits[static_cast<std::size_t>(x)][static_cast<std::size_t>(c)];
                int end = x + 1;
                while (end < width &&
                       bits[static_cast<std::size_t>(end)][static_cast<std::size_t>(c)] == v)
                    ++end;
                // The pattern 0-63 is sent as '?' to '~': rows 0 and 2 lit give 5, sent as 'D'. An
                // empty run before a lit one must be written, since it moves the position along.
                if (v != 0 || end < width) AppendRun(out, static_cast<char>('?' + v), end - x);
                x = end;
            }
        }
        // None after the last band, where it would move the position below the picture.
        if (top + kBand < height) out += '-'; // next band
    }
    out += "\x1b\\";
    return out;
}

std::string EncodeSixel(const GraphicScreen& screen) {
    constexpr int W = GraphicScreen::kWidth, H = GraphicScreen::kHeight;
    std::array<uint8_t, kColours> shows{};
    for (int n = 0; n < kColours; ++n)
        shows[static_cast<std::size_t>(n)] = static_cast<uint8_t>(screen.palette(n) & 7);
    const int page = screen.shown_page();
    const auto blue = screen.plane(page, GraphicScreen::kBlue);
    const auto red = screen.plane(page, GraphicScreen::kRed);
    const auto green = screen.plane(page, GraphicScreen::kGreen);
    std::vector<uint8_t> colours(static_cast<std::size_t>(W) * H);
    for (int i = 0; i < GraphicScreen::kPlaneBytes; ++i) {
        const uint8_t b = blue[static_cast<std::size_t>(i)], r = red[static_cast<std::size_t>(i)],
                      g = green[static_cast<std::size_t>(i)];
        for (int bit = 0; bit < 8; ++bit) {
            // The leftmost pixel of a byte is its highest bit. With that bit set in blue and green
            // only, n is 1 + 4 = 5, and the pixel gets shows[5].
            const int mask = 0x80 >> bit;
            const int n = (b & mask ? 1 : 0) | (r & mask ? 2 : 0) | (g & mask ? 4 : 0);
            colours[static_cast<std::size_t>(i) * 8 + static_cast<std::size_t>(bit)] =
                shows[static_cast<std::size_t>(n)];
        }
    }
    return EncodeSixel(colours, W, H);
}

// On false both arguments are untouched, so a reply that is only partly there can be completed by
// appending more input and calling again.
bool TakeDeviceAttributes(std::string& input, bool& sixel) {
    for (std::size_t start = input.find("\x1b[?"); start != std::string::npos;
         start = input.find("\x1b[?", start + 1)) {
        std::size_t end = start + 3;
        while (end < input.size() &&
               ((input[end] >= '0' && input[end] <= '9') || input[end] == ';'))
            ++end;
        // Either the input ends inside the sequence or it is some other "ESC [ ?" sequence; the
        // search goes on behind it.
        if (end >= input.size() || input[end] != 'c') continue;
        // The first number is the terminal's class (a VT132 answers "?4;6c"); the features
        // follow it.
        std::string_view params(input.data() + start + 3, end - start - 3);
        sixel = false;
        // Each round drops the field in front: "62;4;22" is compared as "4", then "22". With no
        // semicolon left, substr takes the whole rest.
        for (auto semi = params.find(';'); semi != std::string_view::npos;) {
            params.remove_prefix(semi + 1);
            semi = params.find(';');
            if (params.substr(0, semi) == "4") sixel = true;
        }
        // Must follow the loop, because params points into input.
        input.erase(start, end + 1 - start);
        return true;
    }
    return false;
}

} // namespace kvx
