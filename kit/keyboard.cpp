// Keys with their scan words, and the Shift-JIS character codes.
#include "kit/kit.h"

namespace kvx {

void Kit::KeyReadRaw(uint16_t& raw, int16_t& scan) {
    Machine& m = machine_;
    uint8_t b = m.DosDirectConsoleInput();
    if (b == 0x80) b = 0xFF;
    uint8_t code = 0xFF;
    if (b != 0) {
        // Steps back one two-byte entry in the ring from 0x502 to 0x521: 0x502 - 2 = 0x500 wraps
        // to 0x520. If that entry is where the word at 0x526 points, code stays 0xFF.
        uint16_t p = static_cast<uint16_t>(m.PeekWord(0x524) - 2);
        if (p < 0x502) p = 0x520;
        if (p != m.PeekWord(0x526)) code = m.PeekByte(static_cast<uint16_t>(p + 1));
    }
    const uint8_t shift = m.PeekByte(0x53A);
    uint16_t word = b;
    // Both bytes are fetched in one call, so the next read starts at a new key. After 0xFF the
    // second byte is read but dropped, giving 0xFFFF.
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
        // Bit 15 tells that BiosKeySense reported a key once this one had been read.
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
