// The emulated PC-9801 of one program run: text screen, keyboard, expanded memory and the
// few MS-DOS services the programs use (exit list, time of day, free memory, console).
// A front end (platform/front_end.h) shows the machine to a person and feeds its keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/front_end.h"
#include "platform/graphic_screen.h"

namespace kvx {

class HeadlessFrontEnd;

// Text memory: 80 x 25 cells, a 16-bit code plane and an 8-bit attribute plane, both
// addressed by the byte offset 160 r + 2 c of cell (column c, row r). Offsets outside the
// screen read as 0 and are not written: no write ever leaves the two planes.
class TextScreen {
  public:
    static constexpr int kCols = 80;
    static constexpr int kRows = 25;
    static constexpr int kCells = kCols * kRows;
    static constexpr int kBytes = 2 * kCells; // offsets 0..3999

    static bool OnScreen(long offset) { return offset >= 0 && offset < kBytes; }
    uint16_t Code(long offset) const { return OnScreen(offset) ? code_[offset >> 1] : 0; }
    uint8_t Attr(long offset) const { return OnScreen(offset) ? attr_[offset >> 1] : 0; }
    void SetCode(long offset, uint16_t code) {
        if (OnScreen(offset)) code_[offset >> 1] = code;
    }
    void SetAttr(long offset, uint8_t attr) {
        if (OnScreen(offset)) attr_[offset >> 1] = attr;
    }
    void SetCell(long offset, uint16_t code, uint8_t attr) {
        SetCode(offset, code);
        SetAttr(offset, attr);
    }
    // By column and row (0-based); outside the screen as above.
    uint16_t CodeAt(int col, int row) const { return Code(Offset(col, row)); }
    uint8_t AttrAt(int col, int row) const { return Attr(Offset(col, row)); }
    static long Offset(int col, int row) {
        if (col < 0 || col >= kCols || row < 0 || row >= kRows) return -1;
        return 160L * row + 2L * col;
    }

    // Display controller state: cursor word address (CSRW) and the three form bytes
    // (CSRFORM); bit 7 of the first form byte shows the cursor.
    uint16_t cursor_address() const { return cursor_address_; }
    const std::array<uint8_t, 3>& cursor_form() const { return cursor_form_; }
    bool cursor_shown() const { return (cursor_form_[0] & 0x80) != 0; }
    void set_cursor_address(uint16_t a) { cursor_address_ = a; }
    void set_cursor_form(uint8_t b0, uint8_t b1, uint8_t b2) { cursor_form_ = {b0, b1, b2}; }

  private:
    std::array<uint16_t, kCells> code_{};
    std::array<uint8_t, kCells> attr_{};
    uint16_t cursor_address_ = 0;
    std::array<uint8_t, 3> cursor_form_{0x0F, 0x00, 0x7A};
};

// Colour code <-> text attribute.
inline uint8_t ColourToAttr(int colour) {
    const uint8_t c = static_cast<uint8_t>(colour);
    return static_cast<uint8_t>(((c >> 3) | (c << 5)) | 1);
}
inline int AttrToColour(uint8_t attr) {
    const uint8_t a = attr & 0xFE;
    return static_cast<uint8_t>((a << 3) | (a >> 5));
}

// One key as the keyboard delivers it: the PC-9801 scan code (FFh when the key has none),
// the shift-state byte while it was pressed (bit 0 SHIFT, bit 4 CTRL) and the one or two
// bytes the console gives for it (a Shift-JIS double-byte character gives lead and trail).
struct KeyEvent {
    uint8_t scan = 0xFF;
    uint8_t shift = 0;
    uint8_t count = 1;
    std::array<uint8_t, 2> bytes{0, 0};
};

// Shift-state bits of the BIOS shift byte.
inline constexpr uint8_t kShiftBit = 0x01;
inline constexpr uint8_t kCtrlBit = 0x10;

// Expanded memory: the named-handle services of a LIM 4.0 driver, in process. Handles
// hold 16 KB logical pages; four physical pages form the page frame. A Machine owns one;
// tests may share one between two machines to play two program starts in a row.
class ExpandedMemory {
  public:
    static constexpr int kPageBytes = 16384;
    static constexpr uint16_t kFrameSegment = 0xD000;

    // Status 0 means success (as the driver's AH = 0).
    bool present = true;    // the driver signature is there
    uint8_t version = 0x40; // 4.0
    uint16_t frame_segment = kFrameSegment;
    int total_pages = 64; // pages the driver has

    int Allocate(int pages, uint16_t& handle);                         // 43h
    int Reallocate(uint16_t handle, int pages);                        // 51h
    int Deallocate(uint16_t handle);                                   // 45h
    int SetName(uint16_t handle, const std::array<char, 8>& name);     // 5301h
    int SearchName(const std::array<char, 8>& name, uint16_t& handle); // 5401h
    int Map(int physical, int logical, uint16_t handle);               // 44h
    // The bytes of physical page 0..3 as currently mapped, or nullptr when unmapped.
    uint8_t* PhysicalPage(int physical);

    bool HandleExists(uint16_t handle) const;
    int HandlePages(uint16_t handle) const;
    int FreePages() const;
    int HandleCount() const;

  private:
    struct Handle {
        uint16_t id = 0;
        std::array<char, 8> name{};
        std::vector<std::vector<uint8_t>> pages;
    };
    Handle* Find(uint16_t handle);
    const Handle* Find(uint16_t handle) const;
    std::vector<Handle> handles_;
    struct Mapping {
        uint16_t handle = 0;
        int logical = -1;
    };
    std::array<Mapping, 4> map_{};
};

class Machine {
  public:
    // A machine shown by the given front end; without one a headless front end with no
    // keys (tests add keys through headless()).
    explicit Machine(std::unique_ptr<FrontEnd> front_end = nullptr,
                     std::shared_ptr<ExpandedMemory> ems = nullptr);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    TextScreen& text() { return text_; }
    const TextScreen& text() const { return text_; }
    FrontEnd& front_end() { return *front_end_; }
    // The graphic screen (both pages); the window front end shows its shown page under the
    // text screen. A program that draws asks RunProgram for Display::kGraphics.
    GraphicScreen& graphics() { return *graphics_; }
    const GraphicScreen& graphics() const { return *graphics_; }
    // The headless front end when this machine runs one, else nullptr.
    HeadlessFrontEnd* headless();

    // Display controller commands: CSRW (cursor word address) and CSRFORM + START.
    void Csrw(uint16_t word_address);
    void CsrForm(uint8_t b0, uint8_t b1, uint8_t b2);

    // Keyboard. The front end calls FeedKey; keys wait in the BIOS key buffer until the
    // console reads them. The key just read is the newest entry of the buffer, so its scan
    // code is found at the put pointer less 2.
    void FeedKey(const KeyEvent& key);
    // DOS direct console input (function 06h with DL = FFh): the next console byte, 0 when
    // nothing is waiting. Never blocks.
    uint8_t DosDirectConsoleInput();
    // INT 18h function 01h: a key is waiting (console bytes or keys in the buffer).
    bool BiosKeySense();
    // Blocks (in the front end) until a key is waiting; returns at once when one is.
    void WaitForKey();
    // The BIOS work area 0000:0500h-05FFh (key buffer 0502h-0521h, put pointer 0524h, get
    // pointer 0526h, shift state 053Ah); other addresses read 0.
    uint8_t PeekByte(uint16_t address) const;
    uint16_t PeekWord(uint16_t address) const;
    // Console key input with two-byte codes for special keys (0 then the PC keyboard key
    // code, e.g. 0,72 for up): one key's text, empty when none is waiting. Never blocks.
    std::string Inkey();

    // Console output (DOS console): ESC "[>1h" switches the function-key line off, ESC
    // "[>1l" on; other bytes are written at the console cursor in the console's colour.
    void ConsoleWrite(std::string_view bytes);
    // The screen foreground colour of console output (colour code 0-7; white at start).
    void ConsoleColour(int colour);
    void ConsoleLocate(int col, int row);
    bool function_key_line() const { return function_key_line_; }

    // Expanded memory (INT 67h driver).
    ExpandedMemory& ems() { return *ems_; }

    // Exit list: routines run once at program end, also after a failure stop, newest first.
    void AddExitRoutine(std::function<void()> routine);
    void RunExitList();

    // Time of day as "HH:MM:SS" (local time); tests may fix it.
    std::string TimeOfDay() const;
    void SetTimeOfDay(std::function<std::string()> clock) { clock_ = std::move(clock); }

    // Size of the largest free memory block in bytes; tests may set it.
    long FreeMemory() const { return free_memory_; }
    void SetFreeMemory(long bytes) { free_memory_ = bytes; }
    static constexpr long kDefaultFreeMemory = 409600;

    // Show the current screen now (front ends also refresh on every cursor command).
    void Refresh();

    // How the program wants its end told (RunProgram): its exit status (platform/program.h)
    // and one closing line (UTF-8, without the program's name) printed after its last
    // screen; a normal return of the program's body without it is status 0, no line.
    void SetEnd(int status, std::string closing_line);
    int end_status() const { return end_status_; }
    const std::string& closing_line() const { return closing_line_; }
    // Keeps the text screen as it is now as the program's last screen, the one the terminal
    // leaves on the normal screen at the end (for a program that closes its window before
    // it ends); without it the last screen is the screen at the end.
    void KeepLastScreen() { kept_screen_ = std::make_unique<TextScreen>(text_); }
    const TextScreen& last_screen() const { return kept_screen_ ? *kept_screen_ : text_; }

  private:
    void PokeWord(uint16_t address, uint16_t value);
    bool TakeKey(KeyEvent& key);

    TextScreen text_;
    std::unique_ptr<TextScreen> kept_screen_;
    int end_status_ = 0;
    std::string closing_line_;
    std::unique_ptr<GraphicScreen> graphics_ = std::make_unique<GraphicScreen>();
    std::unique_ptr<FrontEnd> front_end_;
    std::shared_ptr<ExpandedMemory> ems_;
    std::array<uint8_t, 0x100> bios_{};
    std::deque<KeyEvent> keys_;   // keys in the buffer, not yet read
    std::deque<uint8_t> console_; // bytes of the key being read
    std::vector<std::function<void()>> exit_list_;
    bool exit_list_run_ = false;
    std::function<std::string()> clock_;
    long free_memory_ = kDefaultFreeMemory;
    bool function_key_line_ = true;
    int console_col_ = 0;
    uint8_t console_attribute_ = 0xE1; // white
    int console_row_ = 0;
    std::string console_pending_;
};

} // namespace kvx
