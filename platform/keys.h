// The PC-9801 keys the programs read: one table of the special keys (name, scan code,
// console byte, PC key code of the console's two-byte form) that every front end and program
// goes through, and the key events of typed characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace kvx {

// PC-9801 scan codes of the keys the programs look at.
namespace scan {
inline constexpr uint8_t kEsc = 0x00, kBs = 0x0E, kTab = 0x0F, kReturn = 0x1C, kSpace = 0x34;
inline constexpr uint8_t kRollUp = 0x36, kRollDown = 0x37, kIns = 0x38, kDel = 0x39;
inline constexpr uint8_t kUp = 0x3A, kLeft = 0x3B, kRight = 0x3C, kDown = 0x3D;
inline constexpr uint8_t kHome = 0x3E, kHelp = 0x3F, kF1 = 0x62, kF10 = 0x6B;
inline constexpr uint8_t kUnknown = 0xFF;
// The shift state's SHIFT and CTRL bits as they stand in a scan word's high byte.
inline constexpr int kShiftWord = kShiftBit << 8, kCtrlWord = kCtrlBit << 8;
} // namespace scan

// Special keys by name (the names of the key script without braces and prefixes).
enum class SpecialKey {
    kEsc,
    kReturn,
    kTab,
    kBs,
    kDel,
    kIns,
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kHelp,
    kRollUp,
    kRollDown,
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10
};

struct SpecialKeyInfo {
    SpecialKey key;
    const char* name; // as the key script names it
    uint8_t scan;
    uint8_t byte;    // console byte; keys without a character of their own get one below 1Ch
    uint8_t pc_code; // the console's two-byte form "\0" + code; 0: the key delivers its byte
};

const SpecialKeyInfo& SpecialKeyOf(SpecialKey key);
std::optional<SpecialKey> SpecialKeyNamed(std::string_view name);

// The key event of a special key: its scan code and its console byte.
KeyEvent SpecialKeyEvent(SpecialKey key, uint8_t shift = 0);
// The key event of a single console byte (a typed character or control code): its scan
// code on the PC-9801 keyboard (FFh when none), SHIFT for shifted characters, CTRL for
// control codes typed as CTRL + letter.
KeyEvent CharKeyEvent(uint8_t byte);
// A Shift-JIS double-byte character typed through the input method (scan code FFh).
KeyEvent DoubleByteKeyEvent(uint8_t lead, uint8_t trail);
// The keys that type CP932 text: one key per double-byte character, one per other byte.
void AppendCp932Keys(std::string_view cp932, std::vector<KeyEvent>& keys);

// The PC keyboard code of the console's two-byte form for the key of a scan code (0 when the
// key delivers a character of its own, as ESC, BS, TAB and RETURN do).
int PcKeyCode(uint8_t scan);
// What the console reads for the key of a scan code when it has the two-byte form
// ("\0" + PC key code); empty when the key delivers its own bytes.
std::string ConsoleSpecialBytes(uint8_t scan);
// The special key a console read names: the two-byte form, or the single byte of ESC,
// RETURN, TAB or BS; none for other text.
std::optional<SpecialKey> ConsoleSpecialKey(std::string_view bytes);

} // namespace kvx
