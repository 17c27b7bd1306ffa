/*
 * Turns key script text into the key events a PC-9801 keyboard would deliver, and scan codes into
 * PC key codes. ParseKeyScript walks the bytes: names in braces are looked up in a table, ASCII
 * goes through CharKeyEvent, and higher bytes are cut into whole characters, converted to CP932 if
 * they are UTF-8, and split into keys by AppendCp932Keys. Scan codes of characters come from
 * ScanOfChar. No state is kept between calls, so they may come in any order.
 */
#include "platform/key_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kvx {

namespace {

struct SpecialInfo {
    const char* name;
    SpecialKey key;
    uint8_t scan;
    uint8_t byte; // console byte; keys without a character of their own get one below 1Ch
};

// The bytes are not unique: BS and LEFT both deliver 08h and the ten function keys all deliver
// 10h, so such keys differ only in their scan codes.
constexpr SpecialInfo kSpecials[] = {
    {"ESC", SpecialKey::kEsc, scan::kEsc, 0x1B},
    {"RET", SpecialKey::kReturn, scan::kReturn, 0x0D},
    {"TAB", SpecialKey::kTab, scan::kTab, 0x09},
    {"BS", SpecialKey::kBs, scan::kBs, 0x08},
    {"DEL", SpecialKey::kDel, scan::kDel, 0x15},
    {"INS", SpecialKey::kIns, scan::kIns, 0x14},
    {"UP", SpecialKey::kUp, scan::kUp, 0x0B},
    {"DOWN", SpecialKey::kDown, scan::kDown, 0x0A},
    {"LEFT", SpecialKey::kLeft, scan::kLeft, 0x08},
    {"RIGHT", SpecialKey::kRight, scan::kRight, 0x0C},
    {"HOME", SpecialKey::kHome, scan::kHome, 0x1A},
    {"HELP", SpecialKey::kHelp, scan::kHelp, 0x16},
    {"ROLLUP", SpecialKey::kRollUp, scan::kRollUp, 0x12},
    {"ROLLDOWN", SpecialKey::kRollDown, scan::kRollDown, 0x13},
    {"F1", SpecialKey::kF1, 0x62, 0x10},
    {"F2", SpecialKey::kF2, 0x63, 0x10},
    {"F3", SpecialKey::kF3, 0x64, 0x10},
    {"F4", SpecialKey::kF4, 0x65, 0x10},
    {"F5", SpecialKey::kF5, 0x66, 0x10},
    {"F6", SpecialKey::kF6, 0x67, 0x10},
    {"F7", SpecialKey::kF7, 0x68, 0x10},
    {"F8", SpecialKey::kF8, 0x69, 0x10},
    {"F9", SpecialKey::kF9, 0x6A, 0x10},
    {"F10", SpecialKey::kF10, 0x6B, 0x10},
};

// PC-9801 scan codes of the printable ASCII characters (JIS layout); high bit: SHIFT.
struct CharScan {
    uint8_t scan = 0xFF;
    bool shift = false;
};

// A character's index in its row is added to the row's first scan code: 'e' is at index 2 of the
// row from 10h and gives 12h, 'E' the same with SHIFT. Characters in no row give FFh.
CharScan ScanOfChar(uint8_t c) {
    static const char* const kRow[] = {
        // unshifted, scan code from 01h
        "1234567890-^\\", // 01h-0Dh
        "qwertyuiop@[",   // 10h-1Bh
        "asdfghjkl;:]",   // 1Dh-28h
        "zxcvbnm,./_",    // 29h-33h
    };
    // Each string lines up with the unshifted row above. The \0 fills the place of SHIFT+0, so
    // that = still falls on the key of the minus sign.
    static const char* const kShiftRow[] = {
        "!\"#$%&'()\0=~|",
        "QWERTYUIOP`{",
        "ASDFGHJKL+*}",
        "ZXCVBNM<>?",
    };
    static const uint8_t kStart[] = {0x01, 0x10, 0x1D, 0x29};
    if (c == ' ') return {scan::kSpace, false};
    for (int r = 0; r < 4; ++r) {
        const std::size_t n = r == 0 ? 13 : std::strlen(kRow[r]);
        for (std::size_t i = 0; i < n; ++i) {
            if (kRow[r][i] == static_cast<char>(c))
                return {static_cast<uint8_t>(kStart[r] + i), false};
            // Skipping 0 passes over that gap and, in the last row, over the string's end at index
            // 10, where the unshifted row has one character more.
            if (kShiftRow[r][i] != 0 && kShiftRow[r][i] == static_cast<char>(c))
                return {static_cast<uint8_t>(kStart[r] + i), true};
        }
    }
    return {};
}

} // namespace

KeyEvent SpecialKeyEvent(SpecialKey key, uint8_t shift) {
    for (const auto& s : kSpecials)
        if (s.key == key) return KeyEvent{s.scan, shift, 1, {s.byte, 0}};
    return KeyEvent{};
}

// Codes with a key of their own are settled first, so 0Dh is RETURN and not CTRL + M; 7Fh is typed
// as BS and so delivers 08h.
KeyEvent CharKeyEvent(uint8_t byte) {
    KeyEvent k;
    k.bytes = {byte, 0};
    k.count = 1;
    switch (byte) {
    case 0x1B:
        return SpecialKeyEvent(SpecialKey::kEsc);
    case 0x0D:
        return SpecialKeyEvent(SpecialKey::kReturn);
    case 0x09:
        return SpecialKeyEvent(SpecialKey::kTab);
    case 0x08:
    case 0x7F:
        return SpecialKeyEvent(SpecialKey::kBs);
    default:
        break;
    }
    if (byte >= 0x01 && byte <= 0x1A) {
        // CTRL + letter.
        const CharScan cs = ScanOfChar(static_cast<uint8_t>('a' + byte - 1));
        k.scan = cs.scan;
        k.shift = kCtrlBit;
        return k;
    }
    // Bytes from 80h up keep the default scan code FFh.
    if (byte < 0x80) {
        const CharScan cs = ScanOfChar(byte);
        k.scan = cs.scan;
        k.shift = cs.shift ? kShiftBit : 0;
    }
    return k;
}

KeyEvent DoubleByteKeyEvent(uint8_t lead, uint8_t trail) {
    return KeyEvent{scan::kUnknown, 0, 2, {lead, trail}};
}

// A result of 0 makes Machine::Inkey deliver the key's console bytes instead.
int PcKeyCode(uint8_t s) {
    switch (s) {
    case scan::kUp:
        return 72;
    case scan::kDown:
        return 80;
    case scan::kLeft:
        return 75;
    case scan::kRight:
        return 77;
    case scan::kRollUp:
        return 81;
    case scan::kRollDown:
        return 73;
    case scan::kIns:
        return 82;
    case scan::kDel:
        return 83;
    case scan::kHome:
        return 71;
    default:
        break;
    }
    // The function keys have consecutive scan codes: f3, 64h, gives 59 + 2 = 61.
    if (s >= scan::kF1 && s <= scan::kF10) return 59 + (s - scan::kF1);
    return 0;
}

std::vector<KeyEvent> ParseKeyScript(std::string_view script) {
    std::vector<KeyEvent> keys;
    std::size_t i = 0;
    while (i < script.size()) {
        const uint8_t b = static_cast<uint8_t>(script[i]);
        if (b == '{') {
            const std::size_t close = script.find('}', i + 1);
            if (close == std::string_view::npos)
                throw std::invalid_argument("key script: unclosed {");
            std::string name(script.substr(i + 1, close - i - 1));
            i = close + 1;
            uint8_t shift = 0;
            bool ctrl = false;
            // Prefixes may be combined in either order, as in {S-C-UP}. Asking for more than two
            // characters leaves at least one for the name.
            while (name.size() > 2 && name[1] == '-' && (name[0] == 'S' || name[0] == 'C')) {
                if (name[0] == 'S')
                    shift |= kShiftBit;
                else
                    ctrl = true;
                name.erase(0, 2);
            }
            if (name == "PGDN") name = "ROLLUP";
            if (name == "PGUP") name = "ROLLDOWN";
            if (name == "ENTER") name = "RET";
            if (name == "LBRACE" || name == "SPACE") {
                KeyEvent k = CharKeyEvent(name == "LBRACE" ? '{' : ' ');
                // Added to the shift byte, not assigned, since '{' already carries SHIFT.
                k.shift |= shift;
                keys.push_back(k);
                continue;
            }
            if (ctrl && name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
                // 'C' - '@' is 3, the control code of CTRL + C; a small letter gives the same.
                KeyEvent k = CharKeyEvent(static_cast<uint8_t>(std::toupper(name[0]) - '@'));
                k.shift |= shift;
                keys.push_back(k);
                continue;
            }
            bool found = false;
            for (const auto& s : kSpecials)
                if (name == s.name) {
                    keys.push_back(SpecialKeyEvent(
                        s.key, static_cast<uint8_t>(shift | (ctrl ? kCtrlBit : 0))));
                    found = true;
                    break;
                }
            if (!found) throw std::invalid_argument("key script: unknown key {" + name + "}");
            continue;
        }
        if (b == '\n' || b == '\r') {
            keys.push_back(SpecialKeyEvent(SpecialKey::kReturn));
            ++i;
            continue;
        }
        if (b < 0x80) {
            keys.push_back(CharKeyEvent(b));
            ++i;
            continue;
        }
        // A UTF-8 character, or else a CP932 character (scripts written as narrow literals
        // in this build's sources are CP932).
        std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        // Bytes 80h-BFh cannot start a UTF-8 character, so n is 0 and they are read as CP932.
        bool utf8 = n > 0 && i + n <= script.size();
        for (std::size_t k = 1; utf8 && k < n; ++k)
            utf8 = (static_cast<uint8_t>(script[i + k]) & 0xC0) == 0x80;
        // UTF-8 wins where both readings fit. At least one byte is taken, so the loop ends even on
        // a lead byte with nothing after it.
        std::size_t take = utf8 ? n : SjisIsLead(b) && i + 1 < script.size() ? 2 : 1;
        const std::string_view text = script.substr(i, take);
        AppendCp932Keys(utf8 ? std::string_view(Utf8ToCp932(text)) : text, keys);
        i += take;
    }
    return keys;
}

// The byte after a lead byte is taken as its trail whatever its value; a lead byte at the very end
// becomes a single-byte key.
void AppendCp932Keys(std::string_view cp932, std::vector<KeyEvent>& keys) {
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto b = static_cast<uint8_t>(cp932[i]);
        if (SjisIsLead(b) && i + 1 < cp932.size()) {
            keys.push_back(DoubleByteKeyEvent(b, static_cast<uint8_t>(cp932[i + 1])));
            ++i;
        } else {
            keys.push_back(CharKeyEvent(b));
        }
    }
}

} // namespace kvx
