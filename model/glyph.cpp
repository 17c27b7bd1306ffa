#include "model/glyph.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "model/format_field.h"
#include "model/text_file.h"
#include "platform/error_stop.h"
#include "platform/names.h"

namespace kvx {

namespace {

// Rows from the top; bit 4 is the leftmost column.
constexpr uint8_t kDots[kGlyphCount][7] = {
    {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}, // 0
    {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}, // 1
    {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}, // 2
    {0b11111, 0b00001, 0b00010, 0b00110, 0b00001, 0b10001, 0b01110}, // 3
    {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}, // 4
    {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}, // 5
    {0b01111, 0b10000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}, // 6
    {0b11111, 0b10001, 0b00001, 0b00010, 0b00100, 0b00100, 0b00100}, // 7
    {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}, // 8
    {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00001, 0b11110}, // 9
    {0, 0, 0, 0, 0, 0b00110, 0b00110},                               // .
    {0, 0, 0, 0b11111, 0, 0, 0},                                     // -
    {0, 0, 0, 0, 0, 0, 0},                                           // blank
};

// Glyph numbers count from 1 so that 0 can mean a character without a glyph: "0" gives 1, "."
// gives 11 and the blank 13.
int GlyphIndex(char ch) {
    const auto at = kGlyphChars.find(ch);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::span<int16_t> Slot(Table<int16_t>& t, int k) {
    (void)t(kGlyphSlot * k); // checks the slot's range
    // The table counts from 1 but data() from 0: glyph 2, elements 21 to 40, starts at data() +
    // 20.
    return {t.data() + kGlyphSlot * (k - 1), static_cast<std::size_t>(kGlyphSlot)};
}

std::span<const int16_t> Slot(const Table<int16_t>& t, int k) {
    (void)t(kGlyphSlot * k);
    return {t.data() + kGlyphSlot * (k - 1), static_cast<std::size_t>(kGlyphSlot)};
}

// One glyph slot as the capture of a w x h image of colour `colour` leaves it: header,
// plane bytes with no bit beyond the width, planes matching the colour, the rest 0.
bool SlotValid(std::span<const int16_t> s, int w, int h, int colour) {
    if (s[0] != w || s[1] != h) return false;
    const int words = GraphicScreen::ImageWords(w, h);
    for (int i = words; i < kGlyphSlot; ++i)
        if (s[i] != 0) return false;
    const int bytes = 3 * h; // one byte a raster line for widths up to 8
    // Plane bytes follow the two header elements, two to an element with the low byte first: byte
    // 0 is the low half of s[2], byte 1 its high half. The unsigned cast keeps the sign of a
    // negative element out of the shift.
    auto byte_at = [&](int i) {
        const auto word = static_cast<uint16_t>(s[2 + i / 2]);
        return static_cast<uint8_t>(i % 2 ? word >> 8 : word & 0xFF);
    };
    // A 6 x 7 image has 21 plane bytes, 0 to 20, so byte 21, the high half of s[12], is padding
    // and must be 0.
    if (bytes % 2 && byte_at(bytes) != 0) return false;
    // Dots fill a byte from its highest bit: width 6 leaves the mask 0x03, width 7 leaves 0x01.
    const uint8_t beyond = static_cast<uint8_t>(0xFF >> w);
    for (int r = 0; r < h; ++r) {
        uint8_t any = 0;
        for (int p = 0; p < 3; ++p)
            any |= byte_at(p * h + r);
        if (any & beyond) return false;
        // The planes of a one-coloured image either repeat the line's dots or are empty. Colour 7
        // needs the same byte in planes 0, 1 and 2; colour 6 (binary 110) needs plane 0 empty and
        // planes 1 and 2 equal.
        for (int p = 0; p < 3; ++p) {
            const uint8_t want = (colour >> p) & 1 ? any : 0;
            if (byte_at(p * h + r) != want) return false;
        }
    }
    return true;
}

// Reads exactly 900 lines of one 16-bit integer each; false for a missing file or any other
// content. Like every input it is read only when it is a regular file of a bounded size
// (else the error stop naming it), so a FIFO, a device or a directory there is refused.
bool ReadCache(const std::string& path, GlyphTables& tables) {
    const std::optional<std::string> read = ReadFileIfPresent(path, kSmallInputLimit);
    if (!read) return false;
    const std::string& data = *read;
    if (data.size() > 900 * 10) return false;
    Table<int16_t>* order[3] = {&tables.upright, &tables.turned, &tables.yellow};
    std::size_t pos = 0;
    for (int i = 0; i < 3 * kGlyphTableSize; ++i) {
        const std::size_t end = data.find('\n', pos);
        if (end == std::string::npos) return false;
        std::size_t stop = end;
        if (stop > pos && data[stop - 1] == '\r') --stop;
        int v = 0;
        const char* first = data.data() + pos;
        const char* last = data.data() + stop;
        auto [p, ec] = std::from_chars(first, last, v);
        if (ec != std::errc{} || p != last || first == last || v < -32768 || v > 32767)
            return false;
        (*order[i / kGlyphTableSize])(i % kGlyphTableSize + 1) = static_cast<int16_t>(v);
        pos = end + 1;
    }
    return pos == data.size();
}

void WriteCache(const std::string& path, const GlyphTables& tables) {
    std::string text;
    const Table<int16_t>* order[3] = {&tables.upright, &tables.turned, &tables.yellow};
    for (const auto* t : order)
        for (int i = 1; i <= kGlyphTableSize; ++i) {
            // Room for every 16-bit value; the longest, "-32768", has 6 characters.
            char buf[8];
            auto [p, ec] = std::to_chars(buf, buf + sizeof buf, int((*t)(i)));
            text.append(buf, p);
            text += "\r\n";
        }
    // Written beside and renamed over, so no half-written cache is ever left.
    ReplaceFile(path, text);
}

// Works with empty tables because (1, 0) and (0, 1) in the default editor form are drawn from
// kDots and never read an image.
void RenderGlyphs(GraphicScreen& screen, GlyphTables& tables) {
    for (auto* t : {&tables.upright, &tables.turned, &tables.yellow})
        t->Clear();
    screen.ClearPage();
    for (int k = 1; k <= kGlyphCount; ++k) {
        const std::string_view ch = kGlyphChars.substr(k - 1, 1);
        float offset = 0;
        // y is the top dot row and rows go down from it, so 6 puts the seventh row at 0 when a
        // pixel is one unit high. The capture from 0 to 5 and 0 to 6 then takes the 6 x 7 cell.
        DrawGlyphText(screen, tables, 0, 6, offset, ch, 1, 0, 7);
        screen.Capture(0, 0, 5, 6, Slot(tables.upright, k));
        // Without clearing, the next capture would also pick up this glyph's dots.
        screen.ClearPage();
        offset = 0;
        // Upwards, dot columns become heights and dot rows go to the right, so the cell is 7 wide
        // and 6 high and starts at y = 0.
        DrawGlyphText(screen, tables, 0, 0, offset, ch, 0, 1, 7);
        screen.Capture(0, 0, 6, 5, Slot(tables.turned, k));
        screen.ClearPage();
        offset = 0;
        DrawGlyphText(screen, tables, 0, 6, offset, ch, 1, 0, 6);
        screen.Capture(0, 0, 5, 6, Slot(tables.yellow, k));
        screen.ClearPage();
    }
}

// The label text: FormatField with "########" without leading and trailing blanks.
std::string LabelText(float value) {
    return Trim(FormatField(value, "########"));
}

} // namespace

bool GlyphTablesValid(const GlyphTables& tables) {
    for (int k = 1; k <= kGlyphCount; ++k) {
        if (!SlotValid(Slot(tables.upright, k), 6, 7, 7)) return false;
        if (!SlotValid(Slot(tables.turned, k), 7, 6, 7)) return false;
        if (!SlotValid(Slot(tables.yellow, k), 6, 7, 6)) return false;
    }
    // The 13 slots end at element 260; the unused elements 261 to 300 must be 0.
    for (const auto* t : {&tables.upright, &tables.turned, &tables.yellow})
        for (int i = kGlyphSlot * kGlyphCount + 1; i <= kGlyphTableSize; ++i)
            if ((*t)(i) != 0) return false;
    return true;
}

void LoadGlyphCache(GraphicScreen& screen, GlyphTables& tables, const std::string& path) {
    // Mode and window are set even when the cache is good, and before rendering, whose drawing and
    // captures use window coordinates.
    screen.SelectMode();
    screen.SetWindow(0, 0, 639, 399);
    if (ReadCache(path, tables) && GlyphTablesValid(tables)) return;
    RenderGlyphs(screen, tables);
    WriteCache(path, tables);
}

void DrawGlyphText(GraphicScreen& screen, const GlyphTables& tables, float x, float y,
                   float& offset, std::string_view text, float c, float s, float colour,
                   GlyphForm form) {
    const bool editor = form == GlyphForm::kEditor;
    if (editor) {
        screen.SetPaletteEntry(15, 7);
        screen.SetPaletteEntry(8, 0);
    }
    double pxd, pyd;
    screen.PixelSize(pxd, pyd);
    const float px = static_cast<float>(pxd), py = static_cast<float>(pyd);
    // The directions drawn dot by dot as they are.
    const float tiny = editor ? 0.0f : 0.00001f;
    // The match is exact. (1, 0) is drawn dot by dot for the editor, but fails here for the
    // plotter and falls to the image branch below.
    const bool exact_across = c == 1 && s == tiny;
    const bool exact_up = c == tiny && s == 1;
    // Directions within about 23 degrees of horizontal use upright images set side by side,
    // whatever the slope or the sign of c.
    if (!exact_across && std::fabs(c) >= 0.92f) {
        for (char ch : text) {
            const int k = GlyphIndex(ch);
            if (k == 0) continue;
            const float cx = x + offset;
            // The skip leaves offset as it is, so the following characters meet the same cx and
            // are dropped too: a label whose first cell lies outside is not drawn at all.
            if (!(cx >= 5 && cx <= 633 && y >= 5 && y <= 393)) continue;
            if (colour == 7)
                screen.Place(cx, y - 8, Slot(tables.upright, k), GraphicScreen::PlaceMode::kCopy);
            else if (colour == 6)
                screen.Place(cx, y - 8, Slot(tables.yellow, k), GraphicScreen::PlaceMode::kCopy);
            else if (colour > 7)
                screen.Place(cx, y - 8, Slot(tables.upright, k), GraphicScreen::PlaceMode::kInvert);
            offset = offset + 6;
        }
        return;
    }
    // Within about 22 degrees of vertical, images are stacked upwards. Here offset advances even
    // when a cell is outside or the colour is not 7, so later characters can still appear.
    if (!exact_up && std::fabs(c) <= 0.38f) {
        for (char ch : text) {
            const int k = GlyphIndex(ch);
            if (k == 0) continue;
            const float cy = y + offset;
            if (x >= 5 && x <= 633 && cy >= 5 && cy <= 393 && colour == 7)
                screen.Place(x, cy, Slot(tables.turned, k), GraphicScreen::PlaceMode::kCopy);
            offset = offset + 6;
        }
        return;
    }
    float cd = c, sd = s;
    // Other slopes snap to a diagonal: (0.8, -0.6) becomes (0.707, -0.707). Exact directions keep
    // their values.
    if (!exact_across && !exact_up) {
        cd = c > 0 ? 0.707f : (c < 0 ? -0.707f : 0.0f);
        sd = s > 0 ? 0.707f : (s < 0 ? -0.707f : 0.0f);
    }
    // The clamp comes first because converting a float beyond the int range is undefined.
    const int dot_colour = static_cast<int>(std::nearbyint(std::clamp(colour, -1e6f, 1e6f)));
    for (char ch : text) {
        const int k = GlyphIndex(ch);
        if (k == 0) continue;
        const float bx = x + offset * cd, by = y + offset * sd;
        for (int r = 0; r < 7; ++r)
            for (int q = 0; q < 5; ++q) {
                if (!((kDots[k - 1][r] >> (4 - q)) & 1)) continue;
                const float fq = static_cast<float>(q), fr = static_cast<float>(r);
                // Columns advance along (cd, sd) and rows along (sd, -cd), to the right of the
                // reading direction, both scaled by the pixel size.
                screen.Point(bx + (fq * cd + fr * sd) * px + 0.1f,
                             by + (fq * sd - fr * cd) * py + 0.1f, dot_colour);
            }
        offset = offset + 6;
    }
}

void PlaceNumberLabel(GraphicScreen& screen, const GlyphTables& tables, LabelHistory& history,
                      float& x, float& y, double value, float c, float s, float colour) {
    // Only the text is rounded; the sign of the full value chooses the side, so 0.3 is still
    // placed as a positive label.
    const std::string label = LabelText(static_cast<float>(value));
    PlaceLabelText(screen, tables, history, x, y, value, label, c, s, colour);
}

void PlaceLabelText(GraphicScreen& screen, const GlyphTables& tables, LabelHistory& history,
                    float& x, float& y, double value, std::string_view label, float c, float s,
                    float colour, GlyphForm form) {
    const int n = static_cast<int>(label.size());
    float shift = 0;
    for (const auto& e : history.entry) {
        const float q = (x - e.x) * s + (e.y - y) * c;
        bool counts = false;
        if (value > 0)
            counts = e.value != 999990.0f && e.value * value >= 0 && q < 8;
        else if (value < 0)
            counts = e.value * value > 0 && q < 8;
        if (!counts) continue;
        shift = shift + static_cast<float>(6 * e.n + 15);
        x = x - (e.x - x) * c;
        y = y + (e.y - y) * s;
    }
    if (value > 0) {
        float offset = static_cast<float>(-6 * n) - shift - 10;
        DrawGlyphText(screen, tables, x, y, offset, label, c, s, colour, form);
    } else if (value < 0) {
        float offset = shift + 25;
        DrawGlyphText(screen, tables, x, y, offset, label, c, s, colour, form);
    }
    history.entry[1] = history.entry[0];
    history.entry[0] = {x, y, static_cast<int16_t>(n), static_cast<float>(value)};
}

} // namespace kvx
