#include "kit/file_select_list.h"

#include <algorithm>
#include <cstring>

#include "kit/form_text.h"
#include "platform/cp932.h"
#include "platform/names.h"

namespace kvx {
namespace {

// Copies Shift-JIS text into a blank-padded column range; a text too long keeps what fits
// in width - 1 bytes without splitting a character, and ends in "~".
void PutColumns(std::uint8_t* dst, int width, std::string_view text) {
    std::memset(dst, ' ', static_cast<std::size_t>(width));
    if (static_cast<int>(text.size()) <= width) {
        std::copy(text.begin(), text.end(), dst);
        return;
    }
    const std::string_view keep = TextKeepStart(text, static_cast<std::size_t>(width - 1));
    std::copy(keep.begin(), keep.end(), dst);
    dst[width - 1] = '~';
}

void TwoDigits(std::uint8_t* dst, int v) {
    v %= 100;
    dst[0] = static_cast<std::uint8_t>('0' + v / 10);
    dst[1] = static_cast<std::uint8_t>('0' + v % 10);
}

// memcmp compares bytes as unsigned, so Shift-JIS lead bytes (0x81 and up) sort after ASCII.
int CompareBytes(const std::uint8_t* a, const std::uint8_t* b, int n) {
    return std::memcmp(a, b, n);
}

} // namespace

void DirLineFormat(const DosFindEntry& entry, std::span<std::uint8_t, kDirLineLength> line) {
    std::uint8_t* p = line.data();
    // Host names are UTF-8, the screen Shift-JIS.
    const std::string shown = HostToScreen(entry.name);
    std::string_view name = shown;
    const std::size_t dot = ExtensionDot(name);
    std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    PutColumns(p, 8, base);
    p[8] = dot == std::string_view::npos ? ' ' : '.';
    PutColumns(p + 9, 4, ext);
    // Size, right-aligned in 7 columns.
    std::string size;
    if (entry.size >= 10000000u)
        size = std::to_string(entry.size / 1024u) + "K";
    else
        size = std::to_string(entry.size);
    std::memset(p + 13, ' ', 8);
    if (size.size() > 7) size = size.substr(size.size() - 7);
    std::memcpy(p + 13 + 7 - size.size(), size.data(), size.size());
    // Date YY/MM/DD.
    int year = (entry.date >> 9) + 80;
    if (year >= 100) year -= 100;
    TwoDigits(p + 21, year);
    p[23] = '/';
    TwoDigits(p + 24, (entry.date >> 5) & 0x0F);
    p[26] = '/';
    TwoDigits(p + 27, entry.date & 0x1F);
}

int SqueezeBlanks(std::span<std::uint8_t> text) {
    // Working byte by byte is enough for Shift-JIS, as 0x20 does not occur as a trail byte.
    auto end = std::remove(text.begin(), text.end(), std::uint8_t{' '});
    std::fill(end, text.end(), std::uint8_t{' '});
    return static_cast<int>(end - text.begin());
}

const std::string& DirList::Name(int i) const {
    const std::uint8_t* s = slots.data() + static_cast<std::size_t>(i) * kDirSlotBytes;
    return names[static_cast<std::size_t>(s[29] | (s[30] << 8))];
}

bool DirList::Add(const DosFindEntry& entry) {
    // Refusing before anything is written keeps names and count in step.
    if (count >= capacity()) return false;
    std::uint8_t* s = Line(count);
    DirLineFormat(entry, std::span<std::uint8_t, kDirLineLength>(s, kDirLineLength));
    std::size_t index = names.size();
    names.push_back(entry.name);
    s[29] = static_cast<std::uint8_t>(index & 0xFF);
    s[30] = static_cast<std::uint8_t>(index >> 8);
    s[31] = 0;
    ++count;
    return true;
}

void DirList::Sort(int sort_mode) {
    auto less = [&](int a, int b) {
        if (sort_mode == 1) {
            int c = CompareBytes(Line(a), Line(b), 13);
            if (c != 0) return c < 0;
            return Name(a) < Name(b);
        }
        return CompareBytes(Line(a) + 21, Line(b) + 21, 8) < 0;
    };
    // Slots before i are final. In date order equal lines have no tie-break, and a swap can change
    // their relative order.
    for (int i = 0; i < count; ++i) {
        int best = i;
        for (int j = i + 1; j < count; ++j)
            if (less(j, best)) best = j;
        if (best != i) std::swap_ranges(Line(i), Line(i) + kDirSlotBytes, Line(best));
    }
}

} // namespace kvx
