#include "platform/keys.h"

#include <cstring>
#include <iterator>

#include "platform/cp932.h"

namespace kvx {

namespace {

// In SpecialKey's order.
constexpr SpecialKeyInfo kSpecialKeys[] = {
    {SpecialKey::kEsc, "ESC", scan::kEsc, 0x1B, 0},
    {SpecialKey::kReturn, "RET", scan::kReturn, 0x0D, 0},
    {SpecialKey::kTab, "TAB", scan::kTab, 0x09, 0},
    {SpecialKey::kBs, "BS", scan::kBs, 0x08, 0},
    {SpecialKey::kDel, "DEL", scan::kDel, 0x15, 83},
    {SpecialKey::kIns, "INS", scan::kIns, 0x14, 82},
    {SpecialKey::kUp, "UP", scan::kUp, 0x0B, 72},
    {SpecialKey::kDown, "DOWN", scan::kDown, 0x0A, 80},
    {SpecialKey::kLeft, "LEFT", scan::kLeft, 0x08, 75},
    {SpecialKey::kRight, "RIGHT", scan::kRight, 0x0C, 77},
    {SpecialKey::kHome, "HOME", scan::kHome, 0x1A, 71},
    {SpecialKey::kHelp, "HELP", scan::kHelp, 0x16, 0},
    {SpecialKey::kRollUp, "ROLLUP", scan::kRollUp, 0x12, 81},
    {SpecialKey::kRollDown, "ROLLDOWN", scan::kRollDown, 0x13, 73},
    {SpecialKey::kF1, "F1", 0x62, 0x10, 59},
    {SpecialKey::kF2, "F2", 0x63, 0x10, 60},
    {SpecialKey::kF3, "F3", 0x64, 0x10, 61},
    {SpecialKey::kF4, "F4", 0x65, 0x10, 62},
    {SpecialKey::kF5, "F5", 0x66, 0x10, 63},
    {SpecialKey::kF6, "F6", 0x67, 0x10, 64},
    {SpecialKey::kF7, "F7", 0x68, 0x10, 65},
    {SpecialKey::kF8, "F8", 0x69, 0x10, 66},
    {SpecialKey::kF9, "F9", 0x6A, 0x10, 67},
    {SpecialKey::kF10, "F10", scan::kF10, 0x10, 68},
};

constexpr bool InKeyOrder() {
    for (std::size_t i = 0; i < std::size(kSpecialKeys); ++i)
        if (static_cast<std::size_t>(kSpecialKeys[i].key) != i) return false;
    return true;
}
static_assert(InKeyOrder() && std::size(kSpecialKeys) == 1 + std::size_t(SpecialKey::kF10));

const SpecialKeyInfo* OfScan(uint8_t s) {
    for (const auto& k : kSpecialKeys)
        if (k.scan == s) return &k;
    return nullptr;
}

// PC-9801 scan codes of the printable ASCII characters (JIS layout); high bit: SHIFT.
struct CharScan {
    uint8_t scan = 0xFF;
    bool shift = false;
};

CharScan ScanOfChar(uint8_t c) {
    static const char* const kRow[] = {
        // unshifted, scan code from 01h
        "1234567890-^\\", // 01h-0Dh
        "qwertyuiop@[",   // 10h-1Bh
        "asdfghjkl;:]",   // 1Dh-28h
        "zxcvbnm,./_",    // 29h-33h
    };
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
            if (kShiftRow[r][i] != 0 && kShiftRow[r][i] == static_cast<char>(c))
                return {static_cast<uint8_t>(kStart[r] + i), true};
        }
    }
    return {};
}

} // namespace

const SpecialKeyInfo& SpecialKeyOf(SpecialKey key) {
    return kSpecialKeys[static_cast<std::size_t>(key)];
}

std::optional<SpecialKey> SpecialKeyNamed(std::string_view name) {
    for (const auto& k : kSpecialKeys)
        if (name == k.name) return k.key;
    return std::nullopt;
}

KeyEvent SpecialKeyEvent(SpecialKey key, uint8_t shift) {
    const SpecialKeyInfo& k = SpecialKeyOf(key);
    return KeyEvent{k.scan, shift, 1, {k.byte, 0}};
}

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

int PcKeyCode(uint8_t s) {
    const SpecialKeyInfo* k = OfScan(s);
    return k ? k->pc_code : 0;
}

std::string ConsoleSpecialBytes(uint8_t s) {
    const int pc = PcKeyCode(s);
    if (pc == 0) return {};
    return std::string{'\0', static_cast<char>(pc)};
}

std::optional<SpecialKey> ConsoleSpecialKey(std::string_view bytes) {
    if (bytes.size() == 2 && bytes[0] == '\0') {
        for (const auto& k : kSpecialKeys)
            if (k.pc_code != 0 && k.pc_code == static_cast<uint8_t>(bytes[1])) return k.key;
        return std::nullopt;
    }
    if (bytes.size() != 1) return std::nullopt;
    for (SpecialKey key :
         {SpecialKey::kEsc, SpecialKey::kReturn, SpecialKey::kTab, SpecialKey::kBs})
        if (SpecialKeyOf(key).byte == static_cast<uint8_t>(bytes[0])) return key;
    return std::nullopt;
}

} // namespace kvx
