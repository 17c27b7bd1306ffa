/*
 * Turns a key report into console bytes, trying the special keys by scan code before it looks at
 * the character.
 */
#include "platform/graphic_keys.h"

namespace kvx {

namespace {

// PC-98 scan code of a special key -> its PC code; 0 for the others.
int SpecialCode(int scan_code) {
    switch (scan_code) {
    case 0x36:
        return kConsoleRollUp;
    case 0x37:
        return kConsoleRollDown;
    case 0x38:
        return kConsoleIns;
    case 0x39:
        return kConsoleDel;
    case 0x3A:
        return kConsoleUp;
    case 0x3B:
        return kConsoleLeft;
    case 0x3C:
        return kConsoleRight;
    case 0x3D:
        return kConsoleDown;
    case 0x3E:
        return kConsoleHome;
    default:
        break;
    }
    // The function keys are consecutive in both codes: 0x62 gives 59 and 0x6B gives 68.
    if (scan_code >= 0x62 && scan_code <= 0x6B) return kConsoleF1 + (scan_code - 0x62);
    return 0;
}

} // namespace

std::string ConsoleKeyBytes(int key, int scan) {
    if (key == 0) return {};
    if (const int code = SpecialCode(scan & 0xFF)) return std::string(1, '\0') + char(code);
    if (key == -1) return std::string(1, char(0xFF));
    if (key >= 1 && key <= 255) return std::string(1, char(key));
    if (key >= 0x100 && key <= 0x2D0F) {
        // Each lead byte covers 188 codes, so 0x100 gives the bytes 81 40 (hex) and 0x2D0F gives
        // FC FC. The two corrections jump over the lead bytes A0 to DF and the second byte 7F,
        // which Shift-JIS does not use in these places.
        const int l = (key - 0x100) / 188, t = (key - 0x100) % 188;
        int b1 = l + 0x81;
        if (b1 >= 0xA0) b1 += 0x40;
        int b2 = t + 0x40;
        if (b2 >= 0x7F) ++b2;
        return {char(b1), char(b2)};
    }
    return {};
}

} // namespace kvx
