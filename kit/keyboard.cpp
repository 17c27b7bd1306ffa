// Keys with their scan words, and the Shift-JIS character codes.
#include "kit/kit.h"

namespace kvx {

bool SjisIsLead(int b) {
    b &= 0xFF;
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

int SjisCharClass(int b1, int b2) {
    if (!SjisIsLead(b1)) return kSjisSingle;
    const int pair = (b1 & 0xFF) * 256 + (b2 & 0xFF);
    if (pair >= 0x8540 && pair <= 0x869E) return kSjisOneCell;
    return kSjisTwoCell;
}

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

uint16_t SjisCellCode(int b1, int b2) {
    if (!SjisIsLead(b1)) return static_cast<uint16_t>(b1 & 0xFF);
    int j1 = 0, j2 = 0;
    SjisToJis(b1, b2, j1, j2);
    return static_cast<uint16_t>(((j2 & 0xFF) << 8) | ((j1 - 0x20) & 0xFF));
}

int16_t SjisToCompact(uint16_t raw) {
    const int b1 = raw & 0xFF, b2 = raw >> 8;
    if (!SjisIsLead(b1)) return static_cast<int16_t>(raw);
    int t = b2 - 0x40;
    if (t > 0x3E) --t;
    int l = b1 - 0x81;
    if (l > 0x1E) l -= 0x40;
    return static_cast<int16_t>(0x100 + 188 * l + t);
}

uint16_t CompactToSjis(int16_t code) {
    const uint16_t c = static_cast<uint16_t>(code);
    if ((c >> 8) == 0) return c;
    if (c > 0x2D0F) return 0xFFFF;
    const int l = (c - 0x100) / 188, t = (c - 0x100) % 188;
    int b1 = l + 0x81;
    if (b1 >= 0xA0) b1 += 0x40;
    int b2 = t + 0x40;
    if (b2 >= 0x7F) ++b2;
    return static_cast<uint16_t>(b1 | (b2 << 8));
}

void Kit::KeyReadRaw(uint16_t& raw, int16_t& scan) {
    Machine& m = machine_;
    uint8_t b = m.DosDirectConsoleInput();
    if (b == 0x80) b = 0xFF;
    uint8_t code = 0xFF;
    if (b != 0) {
        uint16_t p = static_cast<uint16_t>(m.PeekWord(0x524) - 2);
        if (p < 0x502) p = 0x520;
        if (p != m.PeekWord(0x526)) code = m.PeekByte(static_cast<uint16_t>(p + 1));
    }
    const uint8_t shift = m.PeekByte(0x53A);
    uint16_t word = b;
    if (SjisIsLead(b) || b == 0xFF) {
        uint8_t second = m.DosDirectConsoleInput();
        if (b == 0xFF) second = 0xFF;
        word = static_cast<uint16_t>(b | (second << 8));
    }
    raw = word;
    scan = static_cast<int16_t>(code | (shift << 8));
}

void Kit::KeyPoll(int16_t& key, int16_t& scan) {
    uint16_t raw = 0;
    int16_t s = 0;
    KeyReadRaw(raw, s);
    key = SjisToCompact(raw);
    if (key != 0) {
        if (machine_.BiosKeySense()) s = static_cast<int16_t>(static_cast<uint16_t>(s) | 0x8000);
        scan = s;
    } else {
        scan = static_cast<int16_t>((machine_.PeekByte(0x53A) << 8) | 0xFF);
    }
}

void Kit::KeyWait(int16_t& key, int16_t& scan) {
    for (;;) {
        KeyPoll(key, scan);
        if (key != 0) return;
        machine_.WaitForKey(); // sleeps in the front end until a key is typed
    }
}

void Kit::KeyWaitRaw(uint16_t& raw, int16_t& scan) {
    for (;;) {
        KeyReadRaw(raw, scan);
        if (raw != 0) return;
        machine_.WaitForKey();
    }
}

} // namespace kvx
