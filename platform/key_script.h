// PC-9801 key values of the PC keys, and the key script notation of the headless front end.
//
// Key script: plain characters are typed as they are (UTF-8, or CP932 where a byte sequence
// is no UTF-8; a Japanese character arrives as one double-byte key); names in braces are special
// keys:
//   {RET} {ESC} {TAB} {BS} {DEL} {INS} {UP} {DOWN} {LEFT} {RIGHT} {HOME} {HELP}
//   {PGDN} = {ROLLUP}, {PGUP} = {ROLLDOWN}, {F1} .. {F10}, {SPACE}, {LBRACE} for "{",
//   a prefix S- for SHIFT (e.g. {S-TAB}, {S-UP}, {S-RET}) and C- for CTRL ({C-C}).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"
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

// The key event of a special key: its scan code and the console byte it delivers (a key
// without a character of its own delivers a control code below 1Ch).
KeyEvent SpecialKeyEvent(SpecialKey key, uint8_t shift = 0);
// The key event of a single console byte (a typed character or control code): its scan
// code on the PC-9801 keyboard (FFh when none), SHIFT for shifted characters, CTRL for
// control codes typed as CTRL + letter.
KeyEvent CharKeyEvent(uint8_t byte);
// A Shift-JIS double-byte character typed through the input method (scan code FFh).
KeyEvent DoubleByteKeyEvent(uint8_t lead, uint8_t trail);

// The keys that type CP932 text: one key per double-byte character, one per other byte.
void AppendCp932Keys(std::string_view cp932, std::vector<KeyEvent>& keys);

// Parses a key script; an unknown name in braces is an error (std::invalid_argument).
std::vector<KeyEvent> ParseKeyScript(std::string_view script);

// The PC keyboard code of the console's two-byte form for a special key (0 when the key
// has none): up 72, down 80, left 75, right 77, ROLL UP 81, ROLL DOWN 73, INS 82, DEL 83,
// HOME 71, f1-f10 59-68.
int PcKeyCode(uint8_t scan);

} // namespace kvx
