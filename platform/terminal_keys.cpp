#include "platform/terminal_keys.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/cp932.h"

namespace kvx {

namespace {

// Terminal key sequences: ESC, an introducer ("[" CSI, "O" SS3, "[[" the Linux console's
// function keys), optional parameters and a final byte. A "~" sequence names its key by
// its first parameter; the second parameter of a CSI sequence is the modifier (SHIFT,
// CTRL).
enum class Intro { kCsi, kSs3, kLinux };
struct Sequence {
    Intro intro;
    char final;
    int number; // the first parameter of a "~" sequence, else 0
    SpecialKey key;
    uint8_t shift = 0; // always given with the key (Shift + Tab)
};
constexpr Sequence kSequences[] = {
    {Intro::kCsi, 'A', 0, SpecialKey::kUp},
    {Intro::kCsi, 'B', 0, SpecialKey::kDown},
    {Intro::kCsi, 'C', 0, SpecialKey::kRight},
    {Intro::kCsi, 'D', 0, SpecialKey::kLeft},
    {Intro::kCsi, 'H', 0, SpecialKey::kHome},
    {Intro::kCsi, 'P', 0, SpecialKey::kF1},
    {Intro::kCsi, 'Q', 0, SpecialKey::kF2},
    {Intro::kCsi, 'R', 0, SpecialKey::kF3},
    {Intro::kCsi, 'S', 0, SpecialKey::kF4},
    {Intro::kCsi, 'Z', 0, SpecialKey::kTab, kShiftBit},
    {Intro::kCsi, '~', 1, SpecialKey::kHome},
    {Intro::kCsi, '~', 7, SpecialKey::kHome},
    {Intro::kCsi, '~', 2, SpecialKey::kIns},
    {Intro::kCsi, '~', 3, SpecialKey::kDel},
    {Intro::kCsi, '~', 5, SpecialKey::kRollDown},
    {Intro::kCsi, '~', 6, SpecialKey::kRollUp},
    {Intro::kCsi, '~', 11, SpecialKey::kF1},
    {Intro::kCsi, '~', 12, SpecialKey::kF2},
    {Intro::kCsi, '~', 13, SpecialKey::kF3},
    {Intro::kCsi, '~', 14, SpecialKey::kF4},
    {Intro::kCsi, '~', 15, SpecialKey::kF5},
    {Intro::kCsi, '~', 17, SpecialKey::kF6},
    {Intro::kCsi, '~', 18, SpecialKey::kF7},
    {Intro::kCsi, '~', 19, SpecialKey::kF8},
    {Intro::kCsi, '~', 20, SpecialKey::kF9},
    {Intro::kCsi, '~', 21, SpecialKey::kF10},
    {Intro::kSs3, 'A', 0, SpecialKey::kUp},
    {Intro::kSs3, 'B', 0, SpecialKey::kDown},
    {Intro::kSs3, 'C', 0, SpecialKey::kRight},
    {Intro::kSs3, 'D', 0, SpecialKey::kLeft},
    {Intro::kSs3, 'H', 0, SpecialKey::kHome},
    {Intro::kSs3, 'M', 0, SpecialKey::kReturn},
    {Intro::kSs3, 'P', 0, SpecialKey::kF1},
    {Intro::kSs3, 'Q', 0, SpecialKey::kF2},
    {Intro::kSs3, 'R', 0, SpecialKey::kF3},
    {Intro::kSs3, 'S', 0, SpecialKey::kF4},
    {Intro::kLinux, 'A', 0, SpecialKey::kF1},
    {Intro::kLinux, 'B', 0, SpecialKey::kF2},
    {Intro::kLinux, 'C', 0, SpecialKey::kF3},
    {Intro::kLinux, 'D', 0, SpecialKey::kF4},
    {Intro::kLinux, 'E', 0, SpecialKey::kF5},
};

// The shift state of a CSI modifier parameter (1 + bits: 1 SHIFT, 4 CTRL).
uint8_t ModifierShift(int mod) {
    if (mod < 2) return 0;
    uint8_t s = 0;
    if ((mod - 1) & 1) s |= kShiftBit;
    if ((mod - 1) & 4) s |= kCtrlBit;
    return s;
}

// One escape sequence at the start of in (which starts with ESC): its length, or 0 when it
// is not finished yet; key is set when it names one of ours.
std::size_t ParseSequence(std::string_view in, const Sequence*& key, uint8_t& shift) {
    key = nullptr;
    shift = 0;
    if (in.size() < 3) return 0;
    Intro intro = Intro::kCsi;
    std::size_t j = 2;
    if (in[1] == 'O') {
        intro = Intro::kSs3;
    } else if (in[2] == '[') {
        intro = Intro::kLinux;
        j = 3;
        if (in.size() < 4) return 0;
    }
    int params[2] = {0, 0};
    int n = 0;
    if (intro == Intro::kCsi)
        for (; j < in.size() && !(in[j] >= 0x40 && in[j] <= 0x7E); ++j) {
            if (in[j] == ';')
                ++n;
            else if (std::isdigit(static_cast<unsigned char>(in[j])) && n < 2)
                params[n] = std::min(params[n] * 10 + (in[j] - '0'), 9999);
        }
    if (j >= in.size()) return 0;
    const char final = in[j];
    const int number = final == '~' ? params[0] : 0;
    for (const Sequence& s : kSequences)
        if (s.intro == intro && s.final == final && s.number == number) {
            key = &s;
            shift = s.shift ? s.shift : ModifierShift(params[1]);
        }
    return j + 1;
}

} // namespace

std::vector<KeyEvent> DecodeTerminalKeys(std::string& input, bool timed_out) {
    std::vector<KeyEvent> keys;
    std::size_t i = 0;
    while (i < input.size()) {
        const uint8_t b = static_cast<uint8_t>(input[i]);
        if (b == 0x1B) {
            const std::string_view rest = std::string_view(input).substr(i);
            if (rest.size() >= 2 && rest[1] != '[' && rest[1] != 'O') {
                // ESC followed by something else: the ESC key, then that.
                keys.push_back(SpecialKeyEvent(SpecialKey::kEsc));
                ++i;
                continue;
            }
            const Sequence* key = nullptr;
            uint8_t shift = 0;
            const std::size_t n = ParseSequence(rest, key, shift);
            if (n == 0) {
                if (!timed_out) break;
                // Cut short: a lone ESC (or ESC O) is the ESC key, other leftovers no key.
                const bool lone = rest.size() == 1 || (rest.size() == 2 && rest[1] == 'O');
                if (lone) keys.push_back(SpecialKeyEvent(SpecialKey::kEsc));
                i = lone ? i + rest.size() : input.size();
                continue;
            }
            if (key) keys.push_back(SpecialKeyEvent(key->key, shift));
            i += n;
            continue;
        }
        if (b < 0x80) {
            // NUL is no key of the console; a line feed is RETURN.
            if (b == 0x0A)
                keys.push_back(SpecialKeyEvent(SpecialKey::kReturn));
            else if (b != 0x00)
                keys.push_back(CharKeyEvent(b));
            ++i;
            continue;
        }
        if (b < 0xC0 || b > 0xF7) {
            ++i; // stray byte
            continue;
        }
        const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        if (i + n > input.size()) {
            if (!timed_out) break;
            i = input.size();
            continue;
        }
        AppendCp932Keys(Utf8ToCp932(std::string_view(input).substr(i, n)), keys);
        i += n;
    }
    input.erase(0, i);
    return keys;
}

} // namespace kvx
